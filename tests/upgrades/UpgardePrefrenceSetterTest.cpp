/*
 * Checks what the upgrade writer puts into the key-value store on start(): first-run values for an
 * empty store, nothing for a store that has "speed0", and the gaps alone when "speed0" is absent
 * but other keys exist. Tests prepare the store through kv or progress, start the scene, then read
 * raw keys back with their stored type. Values present beforehand must survive, and a lost tuning
 * value is rebuilt from its step counter. The number of keys in the store shows that nothing extra
 * was written.
 */
#include "UpgradesFixture.h"
#include "shell/StoreKeyByName.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace rr {
namespace {

using Stored = std::variant<std::int32_t, float, std::string>;
using Type = KeyValueStore::Type;

// Every key the writer owns: twenty families of ten cars.
std::vector<std::string> upgradeKeyNames() {
    std::vector<std::string> names;
    for (UpgradeAttribute attribute : kUpgradeAttributes) {
        // upgradeKeys() gives null for a value outside the four attributes, which cannot come from
        // this list, so the pointer is used directly.
        const UpgradeKeys& keys = *upgradeKeys(attribute);
        for (int car = 0; car < 10; ++car) {
            names.push_back(std::string(keys.value(car).name()));
            names.push_back(std::string(keys.text(car).name()));
            names.push_back(std::string(keys.count(car).name()));
            names.push_back(std::string(keys.coins(car).name()));
            names.push_back(std::string(keys.fill(car).name()));
        }
    }
    return names;
}

// Returns the value as the type it was stored with. An absent key becomes the text "<missing>", so
// it fails against an expected 0 or empty text instead of passing on a getter's default.
Stored read(const KeyValueStore& kv, const std::string& key) {
    Type type = Type::Text;
    if (!kv.typeOf(key, type))
        return std::string("<missing>");
    if (type == Type::Int)
        return kv.getInt(key);
    if (type == Type::Float)
        return kv.getFloat(key);
    return kv.getText(key);
}

class UpgardePrefrenceSetterTest : public UpgradesFixture {
  protected:
    // Variants are equal when type and value both match, so a steering value of 40 stored as a
    // whole number fails against 40.0f.
    void expectStored(const std::vector<std::pair<const char*, Stored>>& rows) {
        for (const auto& [key, value] : rows)
            EXPECT_EQ(read(*kv, key), value) << key;
    }
};

TEST_F(UpgardePrefrenceSetterTest, EmptyStoreGetsEveryFirstRunValue) {
    start();
    // Four attributes, ten cars and five keys for each pair give 4 x 10 x 5 = 200.
    EXPECT_EQ(kv->size(), 200u);
    for (const std::string& key : upgradeKeyNames()) {
        const ProgressStore::KeyInfo* info = ProgressStore::find(key);
        ASSERT_NE(info, nullptr) << key;
        Type type = Type::Text;
        ASSERT_TRUE(kv->typeOf(key, type)) << key;
        EXPECT_EQ(type, info->type) << key;
        // The counters start at 0; the price keys say "Coins" and do not match this search.
        if (key.find("Count") != std::string::npos) {
            EXPECT_EQ(kv->getInt(key), 0) << key;
        }
    }
    expectStored({
        {"speed3", 110},
        {"steering9", 40.0f},
        {"steering0", 32.0f},
        {"accelCoins8", 600},
        {"StrFillBar4", 0.45f},
        {"speedText0", std::string("200 - 210")},
        {"speedCoins0", 400},
        {"SpeedFillBar0", 0.25f},
        {"Nitro9", 200},
        {"nitroText2", std::string("16 - 17")},
        {"nitroText5", std::string("14 - 15")},
        {"accel9", 25000},
        {"accelText6", std::string("3.5 - 4.5")},
        {"AccelFillBar8", 0.51f},
        {"steeringCoins2", 700},
        {"steeringCoins4", 400},
        {"steeringText1", std::string("22.5 - 23")},
        {"NitroFillBar9", 0.62f},
    });
    // The level marks are seeded by the level display, not here.
    EXPECT_FALSE(kv->hasKey("SpeedLevel0"));
}

TEST_F(UpgardePrefrenceSetterTest, SecondCreationKeepsBoughtUpgrades) {
    start();
    progress.setInt("speed0", 140);
    progress.setInt("speedCount00", 4);
    progress.setInt("speedCoins0", 0);
    progress.setText("speedText0", "UPGRADED");
    progress.setFloat("NitroFillBar8", 0.1f);
    // "speed0" still exists at this point, so the second creation must write nothing, not even
    // over the price of 0 or the changed text.
    reopen();
    EXPECT_EQ(kv->size(), 200u);
    expectStored({
        {"speed0", 140},
        {"speedCount00", 4},
        {"speedCoins0", 0},
        {"speedText0", std::string("UPGRADED")},
        {"NitroFillBar8", 0.1f},
        {"speed1", 100},
    });
}

TEST_F(UpgardePrefrenceSetterTest, StoreHoldingOnlySpeed0GetsNothing) {
    kv->setInt("speed0", 100);
    start();
    // The one key present stops the whole writer, so the getters below return their defaults,
    // empty text and 0.
    EXPECT_EQ(kv->size(), 1u);
    EXPECT_FALSE(kv->hasKey("speed1"));
    EXPECT_EQ(kv->getText("speedText0"), "");
    EXPECT_EQ(kv->getFloat("steering0"), 0.0f);
}

// Without "speed0" the writer runs, but a value already there may have been paid for.
TEST_F(UpgardePrefrenceSetterTest, MissingSpeed0FillsOnlyTheGaps) {
    progress.setInt("Nitro0", 200);
    progress.setInt("nitroCount00", 4);
    progress.setInt("nitroCoins0", 0);
    progress.setText("nitroText0", "UPGRADED");
    progress.setFloat("steering3", 43.0f);
    progress.setInt("earn", 5000);
    UpgradesLogCapture log;
    start();
    EXPECT_EQ(kv->size(), 201u); // the 200 upgrade keys and the coins
    expectStored({
        {"Nitro0", 200},
        {"nitroCount00", 4},
        {"nitroCoins0", 0},
        {"nitroText0", std::string("UPGRADED")},
        {"steering3", 43.0f},
        {"earn", 5000},
        {"speed0", 100},
        {"Nitro1", 180},
        {"steering2", 33.0f},
        {"NitroFillBar0", 0.4f},
    });
    ASSERT_EQ(log.lines.size(), 1u);
    // The five are Nitro0, its counter, price and text, and steering3. "earn" is no upgrade key
    // and is not counted, which leaves 195 gaps to fill.
    EXPECT_NE(log.lines[0].find("5 other upgrade keys"), std::string::npos) << log.lines[0];
}

// A damaged store that lost a tuning value but kept its step counter gets back the value that
// the counted step bought: the first-run value under a counter at 4 could never be bought again.
TEST_F(UpgardePrefrenceSetterTest, ALostValueIsTheOneItsStepCounterBought) {
    struct Case {
        const char* counter;
        int steps;
        const char* value;
        Stored restored;
        bool logged;
    };
    // A counter of n stands for step n - 1 in the step table: speedCount44 at 1 picks step 0 of
    // car 4, which holds 120, and speedCount00 at 4 picks step 3 of car 0, which holds 140. Counts
    // of 0 and 9 match no step, so the first-run value is written.
    const Case cases[] = {
        {"speedCount00", 4, "speed0", 140, true},
        {"speedCount44", 1, "speed4", 120, true},
        {"nitroCount88", 4, "Nitro8", 220, true},
        {"accelCount00", 4, "accel0", 21000, true},
        {"steeringCount99", 4, "steering9", 50.0f, true},
        {"accelCount11", 0, "accel1", 20000, false}, // nothing bought: the first-run value
        {"nitroCount22", 9, "Nitro2", 180, false},   // no step gives that count
    };
    for (const Case& c : cases)
        progress.setInt(storeKeyByName(c.counter), c.steps);
    UpgradesLogCapture log;
    start();
    // The seven counters set above are part of the 200, so 193 keys were filled in.
    EXPECT_EQ(kv->size(), 200u);
    for (const Case& c : cases) {
        EXPECT_EQ(read(*kv, c.value), c.restored) << c.value;
        EXPECT_EQ(kv->getInt(c.counter), c.steps) << c.counter;
    }
    ASSERT_EQ(log.lines.size(), 1u);
    // The one line must name the values rebuilt from a counter and omit those that got the
    // first-run value. The quotes and equals sign tie the match to the whole key name.
    for (const Case& c : cases)
        EXPECT_EQ(log.lines[0].find('"' + std::string(c.value) + "\"=") != std::string::npos,
                  c.logged)
            << c.value << " in " << log.lines[0];
}

TEST_F(UpgardePrefrenceSetterTest, NoStoreServiceIsOneLogLine) {
    UpgradesLogCapture log;
    // The scene is started directly on the runtime instead of through start(). A frame is run as
    // well, so a message repeated on each frame would show as a second line.
    ASSERT_TRUE(rt.startWith("Splash"));
    rt.frame(1.0f / 60.0f);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("no progress store"), std::string::npos) << log.lines[0];
    EXPECT_EQ(kv->size(), 0u);
}

} // namespace
} // namespace rr
