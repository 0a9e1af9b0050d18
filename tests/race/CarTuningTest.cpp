#include "race/CarTuning.h"
#include "platform/app/Log.h"
#include "platform/store/KeyValueStore.h"
#include "shell/ProgressStore.h"
#include "shell/StoreKeyByName.h"
#include "upgrades/UpgardePrefrenceSetter.h"
#include "upgrades/UpgradeStepTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

namespace rr {
namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr std::int32_t intMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t intMin = std::numeric_limits<std::int32_t>::min();

// The value of an attribute as the car is given it.
float picked(const CarTuning& t, UpgradeAttribute a) {
    // Whatever is not speed, nitro or acceleration falls through to the steering angle.
    return a == UpgradeAttribute::Speed          ? t.topSpeed
           : a == UpgradeAttribute::Nitro        ? t.nitroSpeed
           : a == UpgradeAttribute::Acceleration ? t.engineTorque
                                                 : t.maxSteerAngle;
}

// Car 0 gives top speed 100 to 140, torque 20000 to 30300, steer angle 32 to 45 and nitro speed
// 180 to 200; what a damaged store holds outside that is held to the nearest end.
TEST(CarTuning, HoldsHostileStoredValuesToWhatTheUpgradesGive) {
    CarTuning::Warned warned;
    using A = UpgradeAttribute;
    const struct {
        const char* key;
        A attribute;
        std::int32_t stored;
        float used;
    } whole[] = {
        {"speed0", A::Speed, -100, 100.0f},        {"speed0", A::Speed, 0, 100.0f},
        {"speed0", A::Speed, 141, 140.0f},         {"speed0", A::Speed, intMax, 140.0f},
        {"speed0", A::Speed, intMin, 100.0f},      {"accel0", A::Acceleration, intMax, 30300.0f},
        {"accel0", A::Acceleration, -5, 20000.0f}, {"Nitro0", A::Nitro, 0, 180.0f},
        {"Nitro0", A::Nitro, 1000000, 200.0f},     {"speed0", A::Speed, 125, 125.0f},
    };
    for (const auto& c : whole) {
        auto kv = KeyValueStore::inMemory();
        kv->setInt(c.key, c.stored);
        EXPECT_EQ(picked(CarTuning::read(*kv, 0, warned), c.attribute), c.used)
            << c.key << " " << c.stored;
    }
    const struct {
        float stored, used;
    } steer[] = {
        {nan, 32.0f},    {inf, 45.0f},  {-inf, 32.0f},  {1e38f, 45.0f},
        {-1e38f, 32.0f}, {0.0f, 32.0f}, {40.5f, 40.5f},
    };
    for (const auto& c : steer) {
        auto kv = KeyValueStore::inMemory();
        kv->setFloat("steering0", c.stored);
        EXPECT_EQ(CarTuning::read(*kv, 0, warned).maxSteerAngle, c.used) << c.stored;
    }
}

TEST(CarTuning, AValueOfTheWrongTypeOrAMissingKeyGetsTheLowestEnd) {
    CarTuning::Warned warned;
    auto kv = KeyValueStore::inMemory();
    kv->setText("speed0", "fast");
    kv->setFloat("accel0", 1e38f); // an int read of a float rounds up, held at the 32-bit top
    kv->setInt("steering0", 40);   // a float read of an int reads 0.0
    const CarTuning t = CarTuning::read(*kv, 3, warned);
    EXPECT_EQ(t.topSpeed, 110.0f) << "car 3's lowest top speed; its key is missing";
    const CarTuning zero = CarTuning::read(*kv, 0, warned);
    EXPECT_EQ(zero.topSpeed, 100.0f);
    EXPECT_EQ(zero.engineTorque, 30300.0f);
    EXPECT_EQ(zero.maxSteerAngle, 32.0f);
    EXPECT_EQ(zero.nitroSpeed, 180.0f);
}

// Every value a real store can hold, the first-run value and each step of every car, reaches the
// car unchanged.
TEST(CarTuning, EveryValueTheUpgradesGivePassesUnchanged) {
    CarTuning::Warned warned;
    const std::pair<UpgradeAttribute, const char*> attributes[] = {
        {UpgradeAttribute::Speed, "speed"},
        {UpgradeAttribute::Nitro, "Nitro"},
        {UpgradeAttribute::Acceleration, "accel"},
        {UpgradeAttribute::Steering, "steering"},
    };
    for (int car = 0; car < UpgradeStepTable::carCount; ++car) {
        for (const auto& [attribute, prefix] : attributes) {
            std::vector<UpgradeValue> values{
                *UpgardePrefrenceSetter::firstRunValue(attribute, car)};
            for (int step = 0; step < UpgradeStepTable::stepCount; ++step)
                values.push_back(UpgradeStepTable::find(attribute, car, step)->value);
            for (const UpgradeValue& v : values) {
                auto kv = KeyValueStore::inMemory();
                ProgressStore store(*kv);
                storeUpgradeValue(store, storeKeyByName(ProgressStore::perCar(prefix, car)), v);
                const float want = std::visit([](auto x) { return static_cast<float>(x); }, v);
                EXPECT_EQ(picked(CarTuning::read(*kv, car, warned), attribute), want)
                    << prefix << car;
            }
        }
    }
}

TEST(CarTuning, ACarOutsideTheTablesIsHeldToTheRangeOfAllCars) {
    CarTuning::Warned warned;
    const CarTuning::Range r = CarTuning::range(UpgradeAttribute::Speed, 10);
    EXPECT_EQ(r.low, 100.0f);
    EXPECT_EQ(r.high, 160.0f);
    auto kv = KeyValueStore::inMemory();
    kv->setInt("speed10", -100);
    EXPECT_EQ(CarTuning::read(*kv, 10, warned).topSpeed, 100.0f);
}

// Each run keeps its own memory of what it has said: one line per key in a run, however often the
// booster reads it, and a new run says it again.
TEST(CarTuning, AnOutOfRangeKeyIsLoggedOncePerRun) {
    std::vector<std::string> lines;
    const LogLevel before = Log::level();
    Log::setLevel(LogLevel::Info);
    Log::setSink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
    auto kv = KeyValueStore::inMemory();
    kv->setInt("speed0", -100);
    CarTuning::Warned firstRun;
    for (int press = 0; press < 3; ++press)
        EXPECT_EQ(CarTuning::read(*kv, 0, firstRun).topSpeed, 100.0f);
    const auto speedLines = [&lines] {
        int n = 0;
        for (const std::string& line : lines)
            n += line.find("\"speed0\"") != std::string::npos ? 1 : 0;
        return n;
    };
    EXPECT_EQ(speedLines(), 1);
    CarTuning::Warned secondRun;
    CarTuning::read(*kv, 0, secondRun);
    EXPECT_EQ(speedLines(), 2);
    Log::setSink({});
    Log::setLevel(before);
}

} // namespace
} // namespace rr
