#include "shell/ProgressStore.h"

#include "platform/app/Log.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace rr {

namespace {

using Type = ProgressStore::Type;
using Family = ProgressStore::Family;
using KeyInfo = ProgressStore::KeyInfo;

constexpr KeyInfo fixed(std::string_view name, Type type, std::int32_t defaultInt,
                        std::string_view meaning) {
    return {name, Family::Fixed, type, 0, 0, true, defaultInt, 0.0f, meaning};
}

constexpr KeyInfo fixedFloat(std::string_view name, float defaultFloat, std::string_view meaning) {
    return {name, Family::Fixed, Type::Float, 0, 0, true, 0, defaultFloat, meaning};
}

constexpr KeyInfo carRow(std::string_view prefix, Type type, std::string_view meaning,
                         int lastCar = 9) {
    return {prefix, Family::PerCar, type, 0, lastCar, false, 0, 0.0f, meaning};
}

constexpr KeyInfo carTwiceRow(std::string_view prefix, std::string_view meaning) {
    return {prefix, Family::PerCarTwice, Type::Int, 0, 9, true, 0, 0.0f, meaning};
}

constexpr KeyInfo levelRow(std::string_view prefix, std::string_view meaning) {
    return {prefix, Family::PerCar, Type::Int, 0, 9, true, 0, 0.0f, meaning};
}

// Every key the game keeps, exactly as the game spells it. The default is the first-run value
// that the owning scene seeds; a missing key still reads as the missing-key value of its type.
// The upgrade values and the paint differ per car (the upgrade defaults and the paint shop seed
// them), so those rows carry no default here; step counters and level marks all start at 0.
constexpr std::array kCatalogue{
    fixed("earn", Type::Int, 0, "the player's coins"),
    fixed("Score", Type::Int, 0, "the player's total score"),
    fixed("TotalStars", Type::Int, 0, "the player's total stars"),
    fixed("vehical", Type::Int, 0, "selected car, vehicle index"),
    fixed("MainMenu_Vehical", Type::Int, 0, "copy of \"vehical\" taken by the garage"),
    fixed("CivicUnlock", Type::Int, 0,
          "1 = car 1 has been bought; while 0 the race results offer car 1"),
    fixed("ADD", Type::Int, 1, "1 = advertising on"),
    fixed("Quality", Type::Int, 1, "graphics quality choice: 0, 1 or 2"),
    fixedFloat("Music", 0.5f, "music volume 0-1 (slider value)"),
    fixedFloat("Sound", 1.0f, "sound-effect volume 0-1 (slider value)"),
    fixed("CarControl", Type::Int, 0,
          "steering mode: 0 on-screen arrows, 1 tilt, 3 on-screen steering wheel"),
    fixed("SelectedLevel", Type::Int, 0, "chosen level index (0-19) of the first career mode"),
    fixed("SelectedLevel1", Type::Int, 0, "chosen level index (0-19) of the second career mode"),
    fixed("Unlock", Type::Int, 0, "highest unlocked level index of the first career mode"),
    fixed("Unlock1", Type::Int, 0, "highest unlocked level index of the second career mode"),
    fixedFloat("ContainerPos", 0.0f, "scroll position of the first mode's level list"),
    fixedFloat("ContainerPos1", 0.0f, "scroll position of the second mode's level list"),
    fixed("Rateus", Type::Int, 0, "1 = the rate-us panel may be shown after level index 7"),
    fixed("LikePanel", Type::Int, 1, "1 = the like panel may be shown after level index 1 or 7"),
    fixed("Next", Type::Int, 1,
          "1 = the one-time detour to the garage after the first levels has not happened yet"),
    fixed("TutStates", Type::Int, 0, "tutorial step, 0-17"),
    fixed("Signin", Type::Int, 1, "1 = the sign-in button is shown"),
    fixed("AdsIncrement2000", Type::Int, 0, "rewarded videos counted toward the 2000 offer"),
    fixed("AdsIncrement5000", Type::Int, 0, "rewarded videos counted toward the 5000 offer"),
    fixed("AdsIncrement10000", Type::Int, 0, "rewarded videos counted toward the 10000 offer"),
    fixed("AdsIncrement20000", Type::Int, 0, "rewarded videos counted toward the 20000 offer"),
    fixedFloat("_carParentPosChanger", 0.0f, "showroom car-strip position"),
    KeyInfo{"carNameContainer", Family::Fixed, Type::Float, 0, 0, false, 0, 0.0f,
            "showroom name-strip position (no default; nothing reads it)"},

    KeyInfo{"UnlockVehical", Family::OwnershipFlag, Type::Int, 1, 10, true, 0, 0.0f,
            "1 = car 1...10 is owned"},
    carRow("speed", Type::Int, "top speed given to the vehicle controller"),
    carRow("accel", Type::Int, "engine torque given to the vehicle controller"),
    carRow("steering", Type::Float, "maximum steer angle given to the vehicle controller"),
    carRow("Nitro", Type::Int, "top speed while the nitro button is held"),
    carRow("speedText", Type::Text, "top speed range text, or \"UPGRADED\""),
    carRow("nitroText", Type::Text, "nitro range text, or \"UPGRADED\""),
    carRow("accelText", Type::Text, "acceleration range text, or \"UPGRADED\""),
    carRow("steeringText", Type::Text, "steering range text, or \"UPGRADED\""),
    carRow("speedCoins", Type::Int, "price of the next top speed step"),
    carRow("nitroCoins", Type::Int, "price of the next nitro step"),
    carRow("accelCoins", Type::Int, "price of the next acceleration step"),
    carRow("steeringCoins", Type::Int, "price of the next steering step"),
    carTwiceRow("speedCount", "top speed upgrade step counter"),
    carTwiceRow("nitroCount", "nitro upgrade step counter"),
    carTwiceRow("accelCount", "acceleration upgrade step counter"),
    carTwiceRow("steeringCount", "steering upgrade step counter"),
    carRow("SpeedFillBar", Type::Float, "fill (0-1) of the top speed bar"),
    carRow("NitroFillBar", Type::Float, "fill (0-1) of the nitro bar"),
    carRow("AccelFillBar", Type::Float, "fill (0-1) of the acceleration bar"),
    carRow("StrFillBar", Type::Float, "fill (0-1) of the steering bar"),
    levelRow("SpeedLevel", "top speed level mark shown"),
    levelRow("NitroLevel", "nitro level mark shown"),
    levelRow("AccelLevel", "acceleration level mark shown"),
    levelRow("StrLevel", "steering level mark shown"),
    // The showroom can show car 10, and the paint shop paints whatever it shows.
    carRow("CarColor", Type::Text, "the car's paint colour as a hex colour text", 10),
};

// A car index written in decimal the way the game writes it: digits only, no leading zero.
int parseIndex(std::string_view digits) {
    if (digits.empty() || digits.size() > 2 || (digits.size() > 1 && digits[0] == '0'))
        return -1;
    int value = -1;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc{} || end != digits.data() + digits.size())
        return -1;
    return value;
}

// The car index that key names under row, or -1.
int matchCar(const KeyInfo& row, std::string_view key) {
    if (row.family == Family::Fixed || !key.starts_with(row.name))
        return -1;
    std::string_view suffix = key.substr(row.name.size());
    if (row.family == Family::PerCarTwice) {
        if (suffix.size() % 2 != 0 ||
            suffix.substr(0, suffix.size() / 2) != suffix.substr(suffix.size() / 2))
            return -1;
        suffix = suffix.substr(0, suffix.size() / 2);
    }
    const int car = parseIndex(suffix);
    return car >= row.firstCar && car <= row.lastCar ? car : -1;
}

struct Match {
    const KeyInfo* info = nullptr;
    int car = -1;
};

Match lookup(std::string_view key) {
    for (const KeyInfo& row : kCatalogue) {
        if (row.family == Family::Fixed) {
            if (row.name == key)
                return {&row, -1};
        } else if (const int car = matchCar(row, key); car >= 0) {
            return {&row, car};
        }
    }
    return {};
}

} // namespace

const ProgressStore::KeyInfo* ProgressStore::find(std::string_view key) {
    return lookup(key).info;
}

int ProgressStore::carOf(std::string_view key) {
    return lookup(key).car;
}

std::span<const ProgressStore::KeyInfo> ProgressStore::catalogue() {
    return kCatalogue;
}

std::string ProgressStore::perCar(std::string_view prefix, int car) {
    std::string key(prefix);
    key += std::to_string(car);
    return key;
}

std::string ProgressStore::perCarCount(std::string_view prefix, int car) {
    const std::string index = std::to_string(car);
    std::string key(prefix);
    key += index;
    key += index;
    return key;
}

bool ProgressStore::accepts(std::string_view key, Type type) {
    const KeyInfo* info = find(key);
    if (!info || info->type == type)
        return true;
    // Logged once per key: a script that gets it wrong would otherwise say so every frame.
    if (refusedKeys.emplace(key).second)
        Log::warn("progress: refused to write ", KeyValueStore::typeName(type), " to \"", key,
                  "\", which the catalogue keeps as ", KeyValueStore::typeName(info->type));
    return false;
}

void ProgressStore::setInt(std::string_view key, std::int32_t value) {
    if (accepts(key, Type::Int))
        kv.setInt(key, value);
}

void ProgressStore::setFloat(std::string_view key, float value) {
    if (accepts(key, Type::Float))
        kv.setFloat(key, value);
}

void ProgressStore::setText(std::string_view key, std::string_view value) {
    if (accepts(key, Type::Text))
        kv.setText(key, value);
}

std::int32_t ProgressStore::getInt(std::string_view key) const {
    const std::int32_t value = kv.getInt(key);
    if (value >= 0 || (key != "earn" && key != "Score" && key != "TotalStars"))
        return value;
    // Once per key and run: every screen reads the counters each time it opens.
    static std::set<std::string, std::less<>> warned;
    if (warned.emplace(key).second)
        Log::warn("progress: \"", key, "\" held ", value, ", below 0; it reads as 0");
    return 0;
}

void ProgressStore::addInt(std::string_view key, std::int64_t delta) {
    Type held = Type::Int;
    if (kv.typeOf(key, held) && held != Type::Int) {
        // Adding to a float or text would replace it with an int; the store keeps its type.
        if (refusedKeys.emplace(key).second)
            Log::warn("progress: refused to add to \"", key, "\", which holds ",
                      KeyValueStore::typeName(held));
        return;
    }
    if (!accepts(key, Type::Int))
        return;
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // Any delta beyond +-2^32 saturates anyway; clamping it first keeps the sum in range.
    const std::int64_t step = std::clamp<std::int64_t>(delta, 2 * lo, 2 * hi + 2);
    kv.setInt(key, static_cast<std::int32_t>(std::clamp<std::int64_t>(getInt(key) + step, lo, hi)));
}

} // namespace rr
