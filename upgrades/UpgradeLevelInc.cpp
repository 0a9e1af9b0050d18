/*
 * Keeps the level marks of each car's four attributes in step with the levels in the progress
 * store. On creation it seeds missing levels, then switches on the mark of each stored level; a
 * click raises one level in the store and moves the lit mark along. The attributes table drives
 * all of this: its member pointers select a car's row of marks in this object, and its key
 * functions select the store entries.
 */
#include "upgrades/UpgradeLevelInc.h"

#include "platform/app/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "shell/ProgressStore.h"

namespace rr {

using U = UpgradeLevelInc;

// One row per attribute: its ten fields, its level key and the price key its clicks test.
const U::Attribute U::attributes[4] = {
    {{&U::speedLevel0, &U::speedLevel1, &U::speedLevel2, &U::speedLevel3, &U::speedLevel4,
      &U::speedLevel5, &U::speedLevel6, &U::speedLevel7, &U::speedLevel8, &U::speedLevel9},
     keys::SpeedLevel,
     keys::speedCoins},
    {{&U::nitroLevel0, &U::nitroLevel1, &U::nitroLevel2, &U::nitroLevel3, &U::nitroLevel4,
      &U::nitroLevel5, &U::nitroLevel6, &U::nitroLevel7, &U::nitroLevel8, &U::nitroLevel9},
     keys::NitroLevel,
     keys::nitroCoins},
    {{&U::accelLevel0, &U::accelLevel1, &U::accelLevel2, &U::accelLevel3, &U::accelLevel4,
      &U::accelLevel5, &U::accelLevel6, &U::accelLevel7, &U::accelLevel8, &U::accelLevel9},
     keys::AccelLevel,
     keys::accelCoins},
    {{&U::strLevel0, &U::strLevel1, &U::strLevel2, &U::strLevel3, &U::strLevel4, &U::strLevel5,
      &U::strLevel6, &U::strLevel7, &U::strLevel8, &U::strLevel9},
     keys::StrLevel,
     keys::steeringCoins},
};

namespace {
// An entry without an image is skipped, so a partly filled row still works.
void setMark(UpgradeLevelInc::Row& row, int level, bool on) {
    if (level < 0 || static_cast<std::size_t>(level) >= row.size())
        return; // a row set up short, or a damaged stored level: nothing to show
    if (Image* mark = row[static_cast<std::size_t>(level)].get())
        mark->object().setActive(on);
}
} // namespace

// The names must stay in the order of the attributes table, since the index found in one is used
// in the other. An unknown name or car gives null, which callers must check.
UpgradeLevelInc::Row* UpgradeLevelInc::row(std::string_view attribute, int car) {
    static constexpr std::string_view names[4] = {"speed", "nitro", "accel", "str"};
    if (car < 0 || car >= cars)
        return nullptr;
    for (std::size_t i = 0; i < 4; ++i)
        if (names[i] == attribute)
            return &(this->*attributes[i].rows[car]);
    return nullptr;
}

void UpgradeLevelInc::onCreate() {
    // Seeding comes first so that the four calls below read levels already in the store.
    seedLevels();
    StartSpeed();
    StarNitro();
    StarAccel();
    StarStr();
}

void UpgradeLevelInc::seedLevels() {
    ProgressStore& store = ProgressStore::of(runtime());
    // Car 0's speed level stands for the whole set: once it exists, no level is reset to 0.
    if (store.hasKey(keys::SpeedLevel(0)))
        return;
    for (int car = 0; car < cars; ++car)
        for (const Attribute& a : attributes)
            store.setInt(a.levelKey(car), 0);
}

// Only switches marks on; it does not clear others in the row.
void UpgradeLevelInc::showStored(const Attribute& attribute) {
    const ProgressStore& store = ProgressStore::of(runtime());
    for (int car = 0; car < cars; ++car)
        setMark(this->*attribute.rows[car], store.getInt(attribute.levelKey(car)), true);
}

void UpgradeLevelInc::StartSpeed() {
    showStored(attributes[0]);
}
void UpgradeLevelInc::StarNitro() {
    showStored(attributes[1]);
}
void UpgradeLevelInc::StarAccel() {
    showStored(attributes[2]);
}
void UpgradeLevelInc::StarStr() {
    showStored(attributes[3]);
}

void UpgradeLevelInc::SpeedClick(int number) {
    click(attributes[0], number);
}
void UpgradeLevelInc::NitroClick(int number) {
    click(attributes[1], number);
}
void UpgradeLevelInc::AccelClick(int number) {
    click(attributes[2], number);
}
void UpgradeLevelInc::StrClick(int number) {
    click(attributes[3], number);
}

// The price is only compared, not deducted, and a balance equal to it is enough. Neither the coins
// nor the price change here, only the level and its marks.
void UpgradeLevelInc::click(const Attribute& attribute, int number) {
    if (number < 0 || number >= cars)
        return;
    ProgressStore& store = ProgressStore::of(runtime());
    if (store.getInt(keys::earn) < store.getInt(attribute.priceKey(number)))
        return;
    const StoreKey key = attribute.levelKey(number);
    const std::int32_t before = store.getInt(key);
    // Held at the top instead of wrapping past the 32-bit range (a damaged store).
    const std::int32_t level = before < maxLevel ? before + 1 : maxLevel;
    store.setInt(key, level);
    // Marks move only when the level rose from a valid one. From a stored 2 below maxLevel, the
    // key becomes 3, the whole row goes dark and mark 3 lights up. At maxLevel the marks stay as
    // they are.
    if (before >= 0 && before < maxLevel) {
        Row& marks = this->*attribute.rows[number];
        for (int k = 0; k < static_cast<int>(marks.size()); ++k)
            setMark(marks, k, false);
        setMark(marks, level, true);
    }
}

} // namespace rr
