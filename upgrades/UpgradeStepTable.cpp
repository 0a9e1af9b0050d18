#include "upgrades/UpgradeStepTable.h"

#include <array>
#include <cstddef>

namespace rr {

namespace {

constexpr std::size_t kCars = UpgradeStepTable::carCount;
constexpr std::size_t kSteps = UpgradeStepTable::stepCount;

template <class T> using PerStep = std::array<T, kSteps>;

struct CarSteps {
    PerStep<UpgradeValue> value;
    PerStep<std::int32_t> increment;
    PerStep<float> fill;
};

using CarTexts = PerStep<std::string_view>;

// The bars fill the same way for every car; the one row that differs keeps its own values.
constexpr PerStep<float> kFill{0.65f, 0.75f, 0.85f, 1.0f};

// The game's tuning, one row per car, stored exactly as tuned: values repeat or fall between
// steps, neighbouring cars share rows and range texts, and the texts are display strings that
// are not derived from the values.

// Top speed ("speed" + car).
constexpr std::array<CarSteps, kCars> kSpeedSteps{{
    {{110, 120, 130, 140}, {200, 300, 400, 500}, kFill},
    {{110, 120, 130, 140}, {200, 200, 300, 400}, kFill},
    {{110, 120, 130, 140}, {300, 300, 300, 400}, kFill},
    {{120, 130, 140, 150}, {300, 200, 200, 200}, kFill},
    {{120, 130, 140, 150}, {300, 300, 300, 500}, kFill},
    {{120, 130, 140, 150}, {300, 300, 300, 500}, kFill},
    {{120, 130, 140, 150}, {300, 300, 300, 500}, kFill},
    {{120, 130, 140, 150}, {300, 300, 300, 500}, kFill},
    {{125, 135, 140, 150}, {300, 300, 300, 500}, kFill},
    {{130, 140, 150, 160}, {300, 300, 300, 500}, kFill},
}};

constexpr std::array<CarTexts, kCars> kSpeedTexts{{
    {"210 - 215", "215 - 220", "220 - 230", "230 - 240"},
    {"225 - 230", "230 - 235", "235 - 240", "240 - 250"},
    {"245 - 250", "250 - 255", "255 - 260", "260 - 270"},
    {"265 - 270", "270 - 285", "285 - 290", "290 - 295"},
    {"275 - 280", "280 - 285", "285 - 290", "285 - 290"},
    {"285 - 290", "290 - 295", "295 - 300", "295 - 300"},
    {"290 - 295", "295 - 300", "300 - 305", "300 - 305"},
    {"300 - 305", "305 - 310", "310 - 315", "310 - 315"},
    {"300 - 305", "305 - 310", "310 - 315", "310 - 315"},
    {"300 - 305", "305 - 310", "310 - 315", "310 - 315"},
}};

// Nitro top speed ("Nitro" + car).
constexpr std::array<CarSteps, kCars> kNitroSteps{{
    {{185, 190, 195, 200}, {300, 300, 300, 500}, kFill},
    {{185, 190, 195, 200}, {300, 300, 300, 500}, kFill},
    {{185, 190, 195, 200}, {300, 300, 300, 500}, kFill},
    {{185, 190, 195, 200}, {300, 300, 300, 500}, kFill},
    {{195, 200, 205, 210}, {400, 400, 400, 600}, kFill},
    {{195, 200, 205, 210}, {400, 400, 400, 600}, kFill},
    {{195, 200, 205, 210}, {400, 400, 800, 1000}, kFill},
    {{205, 210, 215, 220}, {400, 400, 800, 1000}, kFill},
    // Its bar drops to a tenth at the last step; that is how this car was tuned.
    {{205, 210, 215, 220}, {400, 400, 800, 1000}, {0.65f, 0.75f, 0.85f, 0.1f}},
    {{210, 215, 230, 250}, {400, 400, 800, 1000}, kFill},
}};

constexpr std::array<CarTexts, kCars> kNitroTexts{{
    {"17 - 18", "18 - 19", "19 - 20", "19 - 20"},
    {"20 - 21", "21 - 22", "22 - 23", "22 - 23"},
    {"17 - 18", "18 - 19", "19 - 20", "19 - 20"},
    {"20 - 21", "21 - 22", "22 - 23", "22 - 23"},
    {"22 - 23", "23 - 24", "24 - 25", "24 - 25"},
    {"15 - 16", "16 - 17", "17 - 18", "17 - 18"},
    {"22 - 23", "23 - 24", "24 - 25", "24 - 25"},
    {"23 - 24", "24 - 25", "25 - 26", "25 - 26"},
    {"24 - 25", "25 - 26", "26 - 27", "26 - 27"},
    {"28 - 29", "29 - 30", "30 - 32", "30 - 32"},
}};

// Engine torque ("accel" + car).
constexpr std::array<CarSteps, kCars> kAccelSteps{{
    // The first two steps of the free car give far more torque than the last two.
    {{30200, 30300, 20800, 21000}, {200, 200, 200, 500}, kFill},
    {{21500, 21800, 22000, 22500}, {400, 400, 400, 600}, kFill},
    {{21500, 21800, 22000, 23000}, {400, 400, 400, 600}, kFill},
    {{22000, 23000, 24000, 24500}, {400, 400, 400, 600}, kFill},
    {{22500, 22800, 23000, 25000}, {400, 400, 400, 600}, kFill},
    {{22800, 23000, 24000, 25000}, {400, 400, 400, 600}, kFill},
    {{23500, 24000, 24500, 25000}, {400, 400, 400, 600}, kFill},
    {{24500, 25000, 25500, 26000}, {600, 600, 600, 800}, kFill},
    {{24500, 25000, 25500, 26000}, {600, 600, 600, 800}, kFill},
    {{25500, 26000, 27000, 28000}, {600, 600, 600, 800}, kFill},
}};

constexpr std::array<CarTexts, kCars> kAccelTexts{{
    {"2.5 - 3.5", "3.5 - 4.5", "4.5 - 5.5", "4.5 - 5.5"},
    {"3.5 - 4.5", "4.5 - 5.5", "5.5 - 6.5", "5.5 - 6.5"},
    {"6.5 - 7.5", "7.5 - 8.5", "8.5 - 9.5", "8.5 - 9.5"},
    {"7.5 - 8.5", "8.5 - 9.5", "9.5 - 10.5", "9.5 - 10.5"},
    {"9.5 - 10.5", "10.5 - 11.5", "11.5 - 12.5", "11.5 - 12.5"},
    {"4.5 - 5.5", "5.5 - 6.5", "6.5 - 7.5", "6.5 - 7.5"},
    {"6.5 - 7.5", "7.5 - 8.5", "8.5 - 9.5", "8.5 - 9.5"},
    {"8.5 - 9.5", "9.5 - 10.5", "10.5 - 11.5", "10.5 - 11.5"},
    {"10.5 - 11.5", "11.5 - 12.5", "12.5 - 13.5", "12.5 - 13.5"},
    {"11.5 - 12.5", "12.5 - 13.5", "13.5 - 14.5", "13.5 - 14.5"},
}};

// Maximum steer angle ("steering" + car), a float.
constexpr std::array<CarSteps, kCars> kSteeringSteps{{
    {{32.0f, 35.0f, 40.0f, 45.0f}, {500, 500, 500, 700}, kFill},
    {{37.0f, 40.0f, 42.0f, 43.0f}, {500, 500, 500, 700}, kFill},
    {{38.0f, 40.0f, 42.0f, 43.0f}, {500, 500, 500, 700}, kFill},
    {{39.0f, 41.0f, 42.0f, 43.0f}, {500, 500, 500, 700}, kFill},
    {{40.0f, 42.0f, 43.0f, 44.0f}, {500, 500, 500, 700}, kFill},
    {{41.0f, 43.0f, 45.0f, 46.0f}, {500, 500, 500, 700}, kFill},
    {{42.0f, 44.0f, 45.0f, 47.0f}, {500, 500, 500, 700}, kFill},
    {{43.0f, 45.0f, 45.0f, 46.0f}, {500, 500, 500, 700}, kFill},
    {{43.0f, 44.0f, 45.0f, 46.0f}, {500, 500, 500, 700}, kFill},
    {{42.0f, 45.0f, 48.0f, 50.0f}, {500, 500, 500, 700}, kFill},
}};

constexpr std::array<CarTexts, kCars> kSteeringTexts{{
    {"21.5 - 22.5", "22.5 - 23.5", "23.5 - 24.5", "23.5 - 24.5"},
    {"23.5 - 24.5", "24.5 - 25.5", "25.5 - 26.5", "25.5 - 26.5"},
    {"23 - 24", "24 - 25", "25 - 26", "25 - 26"},
    {"22 - 23", "23 - 24", "24 - 25", "24 - 25"},
    {"25 - 26", "26 - 27", "27 - 28", "27 - 28"},
    {"25 - 26", "26 - 27", "27 - 28", "27 - 28"},
    {"26 - 27", "27 - 28", "28 - 29", "28 - 29"},
    {"26 - 27", "27 - 28", "28 - 29", "28 - 29"},
    {"28 - 29", "29 - 30", "30 - 30", "30 - 30"},
    {"31 - 32", "32 - 33", "33 - 34", "33 - 34"},
}};

struct AttributeSteps {
    const std::array<CarSteps, kCars>* steps;
    const std::array<CarTexts, kCars>* texts;
    bool floatValue; // the steer angle is a float, everything else a whole number
};

// Indexed by UpgradeAttribute.
constexpr std::array<AttributeSteps, kUpgradeAttributes.size()> kTable{{
    {&kSpeedSteps, &kSpeedTexts, false},
    {&kNitroSteps, &kNitroTexts, false},
    {&kAccelSteps, &kAccelTexts, false},
    {&kSteeringSteps, &kSteeringTexts, true},
}};

// A steer angle typed as a whole number ("45" for "45.0f") would become an int, which the store
// refuses under a steering key; so the value types are checked when the game is built.
constexpr bool valueTypesMatch() {
    for (const AttributeSteps& attribute : kTable)
        for (const CarSteps& car : *attribute.steps)
            for (const UpgradeValue& value : car.value)
                if (std::holds_alternative<float>(value) != attribute.floatValue)
                    return false;
    return true;
}
static_assert(valueTypesMatch(), "steering steps are floats, every other step a whole number");

} // namespace

std::optional<UpgradeStep> UpgradeStepTable::find(UpgradeAttribute attribute, int car, int step) {
    const auto a = static_cast<std::size_t>(attribute);
    if (a >= kTable.size() || car < 0 || car >= carCount || step < 0 || step >= stepCount)
        return std::nullopt;
    const CarSteps& row = (*kTable[a].steps)[static_cast<std::size_t>(car)];
    const auto s = static_cast<std::size_t>(step);
    return UpgradeStep{row.value[s], row.fill[s], row.increment[s],
                       (*kTable[a].texts)[static_cast<std::size_t>(car)][s]};
}

} // namespace rr
