/*
 * Builds the table of stored keys at compile time and maps key text back to its row. The row
 * helpers fill in the fields that a kind of key has in common, the named constants hold the
 * results, and catalogue gathers them as plain KeyInfo rows. The lookup functions search only that
 * array, so a constant left out of it can still be used by name but its text is not recognised.
 * StoreKey builds key text from a row and a car index; matchCar undoes that step, so the two must
 * agree on how an index is written.
 */
#pragma once

#include "shell/KeyInfo.h"

#include <array>

// Every key the game keeps, written once, exactly as the game spells it; game code names a key
// only through these constants (keys::vehical, keys::speed(car)).
//
// The default is the first-run value that the owning scene seeds; a missing key still reads as
// the missing-key value of its type. The upgrade values and the paint differ per car (the upgrade
// defaults and the paint shop seed them), so those rows carry no default here; step counters and
// level marks all start at 0.
namespace rr::keys {

using Type = KeyValueStore::Type;

namespace row {

// The car range is 0 to 0 only as filler, because matchCar rejects fixed rows before reading it.
// The flag after the range marks the row as carrying a default, and the float default stays 0.
constexpr FixedKey fixed(std::string_view name, Type type, std::int32_t defaultInt,
                         std::string_view meaning) {
    return {{name, KeyFamily::Fixed, type, 0, 0, true, defaultInt, 0.0f, meaning}};
}

// Separate from fixed so that the default lands in the float field; the integer default stays 0.
constexpr FixedKey fixedFloat(std::string_view name, float defaultFloat, std::string_view meaning) {
    return {{name, KeyFamily::Fixed, Type::Float, 0, 0, true, 0, defaultFloat, meaning}};
}

// The index is written once after the prefix, and the range is 0 to lastCar inclusive, so the
// usual row covers ten cars. The default flag is false, which makes the two zero values after it
// placeholders rather than seeds.
constexpr CarKey car(std::string_view prefix, Type type, std::string_view meaning,
                     int lastCar = 9) {
    return {{prefix, KeyFamily::PerCar, type, 0, lastCar, false, 0, 0.0f, meaning}};
}

// PerCarTwice makes StoreKey::forCar append the index two times, so car 3 under "speedCount" is
// "speedCount33". Unlike car, the row carries a real default of 0.
constexpr CarKey carTwice(std::string_view prefix, std::string_view meaning) {
    return {{prefix, KeyFamily::PerCarTwice, Type::Int, 0, 9, true, 0, 0.0f, meaning}};
}

// Spelled like a car row, with one index, but fixed to integers and carrying the default 0.
constexpr CarKey level(std::string_view prefix, std::string_view meaning) {
    return {{prefix, KeyFamily::PerCar, Type::Int, 0, 9, true, 0, 0.0f, meaning}};
}

} // namespace row

// The player's counters.
inline constexpr FixedKey earn = row::fixed("earn", Type::Int, 0, "the player's coins");
inline constexpr FixedKey Score = row::fixed("Score", Type::Int, 0, "the player's total score");
inline constexpr FixedKey TotalStars =
    row::fixed("TotalStars", Type::Int, 0, "the player's total stars");

// The car.
inline constexpr FixedKey vehical =
    row::fixed("vehical", Type::Int, 0, "selected car, vehicle index");
inline constexpr FixedKey MainMenu_Vehical =
    row::fixed("MainMenu_Vehical", Type::Int, 0, "copy of \"vehical\" taken by the garage");
inline constexpr FixedKey CivicUnlock = row::fixed(
    "CivicUnlock", Type::Int, 0, "1 = car 1 has been bought; while 0 the race results offer car 1");

// Settings.
inline constexpr FixedKey ADD = row::fixed("ADD", Type::Int, 1, "1 = advertising on");
inline constexpr FixedKey Quality =
    row::fixed("Quality", Type::Int, 1, "graphics quality choice: 0, 1 or 2");
inline constexpr FixedKey Music = row::fixedFloat("Music", 0.5f, "music volume 0-1 (slider value)");
inline constexpr FixedKey Sound =
    row::fixedFloat("Sound", 1.0f, "sound-effect volume 0-1 (slider value)");
// The meaning text lists 0, 1 and 3, so code that steps through the modes cannot treat them as a
// contiguous range.
inline constexpr FixedKey CarControl =
    row::fixed("CarControl", Type::Int, 0,
               "steering mode: 0 on-screen arrows, 1 tilt, 3 on-screen steering wheel");

// The two career modes.
inline constexpr FixedKey SelectedLevel =
    row::fixed("SelectedLevel", Type::Int, 0, "chosen level index (0-19) of the first career mode");
// A fixed key in its own right, not "SelectedLevel" with car index 1: fixed names are compared
// whole, so neither key matches the other's row.
inline constexpr FixedKey SelectedLevel1 = row::fixed(
    "SelectedLevel1", Type::Int, 0, "chosen level index (0-19) of the second career mode");
inline constexpr FixedKey Unlock =
    row::fixed("Unlock", Type::Int, 0, "highest unlocked level index of the first career mode");
// Also a whole fixed name; the digit is part of the spelling and is not parsed as an index.
inline constexpr FixedKey Unlock1 =
    row::fixed("Unlock1", Type::Int, 0, "highest unlocked level index of the second career mode");
inline constexpr FixedKey ContainerPos =
    row::fixedFloat("ContainerPos", 0.0f, "scroll position of the first mode's level list");
inline constexpr FixedKey ContainerPos1 =
    row::fixedFloat("ContainerPos1", 0.0f, "scroll position of the second mode's level list");

// Panels and the tutorial.
inline constexpr FixedKey Rateus =
    row::fixed("Rateus", Type::Int, 0, "1 = the rate-us panel may be shown after level index 7");
// Seeded with 1, so this panel starts out permitted, whereas Rateus starts at 0.
inline constexpr FixedKey LikePanel = row::fixed(
    "LikePanel", Type::Int, 1, "1 = the like panel may be shown after level index 1 or 7");
inline constexpr FixedKey Next =
    row::fixed("Next", Type::Int, 1,
               "1 = the one-time detour to the garage after the first levels has not happened yet");
// Tutorial casts this number to a TutorialStep. A stored 0 means Welcome, while an absent key
// means NotStarted, so writing the default is not the same as leaving the key out.
inline constexpr FixedKey TutStates = row::fixed("TutStates", Type::Int, 0, "tutorial step, 0-17");
inline constexpr FixedKey Signin =
    row::fixed("Signin", Type::Int, 1, "1 = the sign-in button is shown");

// The free-cash offers.
inline constexpr FixedKey AdsIncrement2000 =
    row::fixed("AdsIncrement2000", Type::Int, 0, "rewarded videos counted toward the 2000 offer");
inline constexpr FixedKey AdsIncrement5000 =
    row::fixed("AdsIncrement5000", Type::Int, 0, "rewarded videos counted toward the 5000 offer");
inline constexpr FixedKey AdsIncrement10000 =
    row::fixed("AdsIncrement10000", Type::Int, 0, "rewarded videos counted toward the 10000 offer");
// "AdsIncrement2000" is a prefix of this name; the two counters stay apart because fixed rows need
// the full name to be equal.
inline constexpr FixedKey AdsIncrement20000 =
    row::fixed("AdsIncrement20000", Type::Int, 0, "rewarded videos counted toward the 20000 offer");

// The showroom.
inline constexpr FixedKey _carParentPosChanger =
    row::fixedFloat("_carParentPosChanger", 0.0f, "showroom car-strip position");
// Written out by hand because row::fixedFloat would set the default flag to true. The row is still
// in the catalogue, so its name and Float type are recognised.
inline constexpr FixedKey carNameContainer{
    {"carNameContainer", KeyFamily::Fixed, Type::Float, 0, 0, false, 0, 0.0f,
     "showroom name-strip position (no default; nothing reads it)"}};

// Per car.
inline constexpr CarKey UnlockVehical{{"UnlockVehical", KeyFamily::OwnershipFlag, Type::Int, 1, 10,
                                       true, 0, 0.0f, "1 = car 1...10 is owned"}};
// This prefix also begins "speedText", "speedCoins" and "speedCount". A key such as "speedText3"
// is tried here first, but its remainder "Text3" is no index, so the search goes on to the right
// row.
inline constexpr CarKey speed =
    row::car("speed", Type::Int, "top speed given to the vehicle controller");
inline constexpr CarKey accel =
    row::car("accel", Type::Int, "engine torque given to the vehicle controller");
// Stored as Float, while the speed, accel and Nitro values beside it are Int; the type must match
// the call that reads or writes it.
inline constexpr CarKey steering =
    row::car("steering", Type::Float, "maximum steer angle given to the vehicle controller");
// Matching is case-sensitive: this row and the fill bar and level rows use a capital N, the text,
// price and counter rows a small one.
inline constexpr CarKey Nitro =
    row::car("Nitro", Type::Int, "top speed while the nitro button is held");
inline constexpr CarKey speedText =
    row::car("speedText", Type::Text, "top speed range text, or \"UPGRADED\"");
inline constexpr CarKey nitroText =
    row::car("nitroText", Type::Text, "nitro range text, or \"UPGRADED\"");
inline constexpr CarKey accelText =
    row::car("accelText", Type::Text, "acceleration range text, or \"UPGRADED\"");
inline constexpr CarKey steeringText =
    row::car("steeringText", Type::Text, "steering range text, or \"UPGRADED\"");
inline constexpr CarKey speedCoins =
    row::car("speedCoins", Type::Int, "price of the next top speed step");
inline constexpr CarKey nitroCoins =
    row::car("nitroCoins", Type::Int, "price of the next nitro step");
inline constexpr CarKey accelCoins =
    row::car("accelCoins", Type::Int, "price of the next acceleration step");
inline constexpr CarKey steeringCoins =
    row::car("steeringCoins", Type::Int, "price of the next steering step");
// A single index is not enough for the four counter rows: "speedCount3" has an odd-length suffix
// and is refused, "speedCount33" names car 3.
inline constexpr CarKey speedCount = row::carTwice("speedCount", "top speed upgrade step counter");
inline constexpr CarKey nitroCount = row::carTwice("nitroCount", "nitro upgrade step counter");
inline constexpr CarKey accelCount =
    row::carTwice("accelCount", "acceleration upgrade step counter");
inline constexpr CarKey steeringCount =
    row::carTwice("steeringCount", "steering upgrade step counter");
inline constexpr CarKey SpeedFillBar =
    row::car("SpeedFillBar", Type::Float, "fill (0-1) of the top speed bar");
inline constexpr CarKey NitroFillBar =
    row::car("NitroFillBar", Type::Float, "fill (0-1) of the nitro bar");
inline constexpr CarKey AccelFillBar =
    row::car("AccelFillBar", Type::Float, "fill (0-1) of the acceleration bar");
// The steering bar and level names begin with "Str", not "steering"; the spelling is the stored
// key, so changing it would lose touch with values already saved.
inline constexpr CarKey StrFillBar =
    row::car("StrFillBar", Type::Float, "fill (0-1) of the steering bar");
inline constexpr CarKey SpeedLevel = row::level("SpeedLevel", "top speed level mark shown");
inline constexpr CarKey NitroLevel = row::level("NitroLevel", "nitro level mark shown");
inline constexpr CarKey AccelLevel = row::level("AccelLevel", "acceleration level mark shown");
inline constexpr CarKey StrLevel = row::level("StrLevel", "steering level mark shown");
// The showroom can show car 10, and the paint shop paints whatever it shows.
inline constexpr CarKey CarColor =
    row::car("CarColor", Type::Text, "the car's paint colour as a hex colour text", 10);

// Every row: fixed keys first, then the families.
inline constexpr std::array<KeyInfo, 54> catalogue{
    earn,
    Score,
    TotalStars,
    vehical,
    MainMenu_Vehical,
    CivicUnlock,
    ADD,
    Quality,
    Music,
    Sound,
    CarControl,
    SelectedLevel,
    SelectedLevel1,
    Unlock,
    Unlock1,
    ContainerPos,
    ContainerPos1,
    Rateus,
    LikePanel,
    Next,
    TutStates,
    Signin,
    AdsIncrement2000,
    AdsIncrement5000,
    AdsIncrement10000,
    AdsIncrement20000,
    _carParentPosChanger,
    carNameContainer,

    UnlockVehical,
    speed,
    accel,
    steering,
    Nitro,
    speedText,
    nitroText,
    accelText,
    steeringText,
    speedCoins,
    nitroCoins,
    accelCoins,
    steeringCoins,
    speedCount,
    nitroCount,
    accelCount,
    steeringCount,
    SpeedFillBar,
    NitroFillBar,
    AccelFillBar,
    StrFillBar,
    SpeedLevel,
    NitroLevel,
    AccelLevel,
    StrLevel,
    CarColor,
};

namespace lookup {

// A car index written in decimal the way the game writes it: digits only, no leading zero.
constexpr int parseIndex(std::string_view digits) {
    // Refuses an empty suffix, a leading zero such as "03" and anything over two characters. "0"
    // and "10" pass. The length limit also keeps the value at 99 or less, so the arithmetic below
    // cannot overflow.
    if (digits.empty() || digits.size() > 2 || (digits.size() > 1 && digits[0] == '0'))
        return -1;
    int value = 0;
    for (const char c : digits) {
        // A minus sign fails here too, so the key StoreKey builds for a negative car is not
        // recognised.
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The car index that key names under row, or -1.
constexpr int matchCar(const KeyInfo& row, std::string_view key) {
    // The prefix test must come before the substr below, which needs a key at least as long as the
    // row's name.
    if (row.family == KeyFamily::Fixed || !key.starts_with(row.name))
        return -1;
    std::string_view suffix = key.substr(row.name.size());
    if (row.family == KeyFamily::PerCarTwice) {
        // Both halves must be the same text: "33" gives "3" and "1010" gives "10", while "34" and
        // "3" are refused. An empty suffix gets through this test and is turned down by
        // parseIndex.
        if (suffix.size() % 2 != 0 ||
            suffix.substr(0, suffix.size() / 2) != suffix.substr(suffix.size() / 2))
            return -1;
        suffix = suffix.substr(0, suffix.size() / 2);
    }
    const int car = parseIndex(suffix);
    // The range is inclusive and belongs to the row: "CarColor10" gives 10, but "speed10" and
    // "UnlockVehical0" give -1. A failed parse also ends here, since -1 lies below the first car
    // of every family row.
    return car >= row.firstCar && car <= row.lastCar ? car : -1;
}

// A null info means no row matched. Test info rather than car, because car is also -1 for a fixed
// key. The pointer refers to an element of catalogue and stays valid for the whole run.
struct Match {
    const KeyInfo* info = nullptr;
    int car = -1;
};

// The catalogue row of a key written canonically ("earn", "speed3", "speedCount33"), or none.
constexpr Match find(std::string_view key) {
    // The first matching row wins, with fixed rows tried before the families because of the
    // array's order.
    for (const KeyInfo& row : catalogue) {
        if (row.family == KeyFamily::Fixed) {
            if (row.name == key)
                return {&row, -1};
        } else if (const int car = matchCar(row, key); car >= 0) {
            return {&row, car};
        }
    }
    return {};
}

// Whether key is a catalogue key, for the check made while compiling. It indexes the array
// instead of walking pointers through it, which the sanitizer build cannot evaluate while
// compiling.
constexpr bool known(std::string_view key) {
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const bool fixedRow = catalogue[i].family == KeyFamily::Fixed;
        // Applies the same test as find, so a change to the matching rule has to be made in both.
        if (fixedRow ? catalogue[i].name == key : matchCar(catalogue[i], key) >= 0)
            return true;
    }
    // A false result sends StoreKey's literal constructor to its throw, which turns an unknown key
    // into a compile error.
    return false;
}

} // namespace lookup

} // namespace rr::keys
