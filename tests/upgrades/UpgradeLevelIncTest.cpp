/*
 * Checks the row of level marks that UpgradeLevelInc shows for each attribute and car, and the
 * stored level behind it. The fixture registers a scene that builds the marks; a test writes
 * levels, prices and coins, starts the scene, then clicks through marks, which is null until the
 * scene is built. Creation seeds the level keys when "SpeedLevel0" is absent and shows the mark
 * whose index is the level. A click with enough coins raises the level to at most 4, without
 * charging coins or touching the purchase step counters.
 */
#include "upgrades/UpgradeLevelInc.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "shell/ProgressStore.h"
#include "shell/StoreKeyByName.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace rr {
namespace {

// The two arrays run in parallel: one index gives the row name in the component and the matching
// store key, such as "str" and "StrLevel", so their order must stay the same.
constexpr std::array<const char*, 4> attributes{"speed", "nitro", "accel", "str"};
constexpr std::array<const char*, 4> levelKeys{"SpeedLevel", "NitroLevel", "AccelLevel",
                                               "StrLevel"};

// A scene whose UpgradeLevelInc has five marks in each of its forty rows, all hidden at first
// so that what creation shows is visible.
class UpgradeLevelIncTest : public ::testing::Test {
  protected:
    UpgradeLevelIncTest() {
        rt.provide<KeyValueStore>(kv.get());
        // The builder runs at startWith(), not here, so values stored before start() are seen by
        // the component. It captures the fixture and leaves the component's address in marks.
        rt.catalogue().add("Main", [this](Scene& s) {
            UpgradeLevelInc& levels = s.create("UpgradeLevels").add<UpgradeLevelInc>();
            for (const char* attribute : attributes)
                for (int car = 0; car < 10; ++car)
                    for (int k = 0; k < 5; ++k) {
                        SceneObject& mark = s.create(std::string(attribute) + std::to_string(car) +
                                                     "Mark" + std::to_string(k));
                        mark.setActive(false);
                        // Marks are pushed in the order of k, so position k in the row stands for
                        // level k.
                        levels.row(attribute, car)->push_back(&mark.add<Image>());
                    }
            marks = &levels;
        });
    }

    void start() { ASSERT_TRUE(rt.startWith("Main")); }

    // Which marks of a row are shown, as a string of 0 and 1.
    std::string shown(const char* attribute, int car) {
        std::string out;
        for (const Ref<Image>& mark : *marks->row(attribute, car))
            out += mark->object().activeSelf() ? '1' : '0';
        return out;
    }

    // Makes a new wrapper over the same kv at each call, so it can be used both before and after
    // start().
    ProgressStore store() { return ProgressStore(*kv); }

    // Declared before the runtime, which is given a plain pointer to it: members are destroyed in
    // reverse order, so the store outlives the runtime.
    std::unique_ptr<KeyValueStore> kv = KeyValueStore::inMemory();
    Runtime rt;
    UpgradeLevelInc* marks = nullptr;
};

TEST_F(UpgradeLevelIncTest, AFreshStoreStartsEveryRowAtMarkZero) {
    start();
    for (std::size_t a = 0; a < 4; ++a)
        for (int car = 0; car < 10; ++car) {
            const std::string key = ProgressStore::perCar(levelKeys[a], car);
            EXPECT_TRUE(store().hasKey(storeKeyByName(key))) << key;
            EXPECT_EQ(store().getInt(storeKeyByName(key)), 0) << key;
            EXPECT_EQ(shown(attributes[a], car), "10000") << key;
        }
}

TEST_F(UpgradeLevelIncTest, StoredLevelsAreShownAndNeverOverwritten) {
    // With this key present nothing is seeded, which is why AccelLevel5 stays absent below. Its
    // row still shows mark 0, since an absent number reads as 0.
    store().setInt("SpeedLevel0", 0); // the seeding test looks at this key only
    store().setInt("NitroLevel3", 2);
    store().setInt("StrLevel9", 4);
    start();
    EXPECT_EQ(shown("nitro", 3), "00100");
    EXPECT_EQ(shown("str", 9), "00001");
    EXPECT_EQ(store().getInt("NitroLevel3"), 2);
    EXPECT_FALSE(store().hasKey("AccelLevel5"));
    EXPECT_EQ(shown("accel", 5), "10000");
}

TEST_F(UpgradeLevelIncTest, FiveClicksWithEnoughCoinsStopAtTheTopMark) {
    store().setInt("earn", 500);
    store().setInt("nitroCoins3", 500); // equal to the price is enough
    start();
    // From level 0, click n leads to level n up to 4; the fifth click finds the top and leaves the
    // last mark shown.
    const char* const expected[] = {"01000", "00100", "00010", "00001", "00001"};
    for (int click = 0; click < 5; ++click) {
        marks->NitroClick(3);
        EXPECT_EQ(store().getInt("NitroLevel3"), std::min(click + 1, 4));
        EXPECT_EQ(shown("nitro", 3), expected[click]) << "click " << click + 1;
    }
    EXPECT_EQ(store().getInt("earn"), 500); // nothing is charged
    EXPECT_EQ(shown("nitro", 2), "10000");
    EXPECT_EQ(store().getInt("NitroLevel2"), 0);
}

TEST_F(UpgradeLevelIncTest, CoinsOneBelowThePriceChangeNothing) {
    // Each attribute has its own price key, so all four are set: 999 coins against 1000 must
    // refuse every click.
    store().setInt("earn", 999);
    store().setInt("speedCoins1", 1000);
    store().setInt("accelCoins1", 1000);
    store().setInt("steeringCoins1", 1000);
    store().setInt("nitroCoins1", 1000);
    start();
    marks->SpeedClick(1);
    marks->AccelClick(1);
    marks->StrClick(1);
    marks->NitroClick(1);
    for (const char* attribute : attributes)
        EXPECT_EQ(shown(attribute, 1), "10000") << attribute;
    for (const char* key : levelKeys)
        EXPECT_EQ(store().getInt(storeKeyByName(ProgressStore::perCar(key, 1))), 0) << key;
    EXPECT_EQ(store().getInt("earn"), 999);
}

TEST_F(UpgradeLevelIncTest, AtTheTopTheMarksStayAndFourIsStoredAgain) {
    store().setInt("SpeedLevel0", 0);
    store().setInt("SpeedLevel2", 4);
    store().setInt("SpeedLevel5", 3);
    start();
    marks->speedLevel2[1]->object().setActive(true); // whatever the marks show, they stay
    // No price or coins are stored, so both read 0, and 0 against 0 is enough for the click to go
    // through.
    marks->SpeedClick(2);
    EXPECT_EQ(store().getInt("SpeedLevel2"), 4);
    // Creation showed 00001 and the test then switched mark 1 on; a click that redrew the row
    // would have cleared it.
    EXPECT_EQ(shown("speed", 2), "01001");
    EXPECT_EQ(store().getInt("SpeedLevel5"), 3);
    EXPECT_EQ(shown("speed", 5), "00010");
}

TEST_F(UpgradeLevelIncTest, EachClickMovesOnlyItsOwnRowAndLeavesTheStepCounters) {
    store().setInt("speedCount11", 2);
    start();
    marks->SpeedClick(1);
    marks->StrClick(7);
    marks->AccelClick(0);
    EXPECT_EQ(store().getInt("SpeedLevel1"), 1);
    EXPECT_EQ(store().getInt("StrLevel7"), 1);
    EXPECT_EQ(store().getInt("AccelLevel0"), 1);
    EXPECT_EQ(shown("str", 7), "01000");
    EXPECT_EQ(shown("speed", 7), "10000");
    // The click raised SpeedLevel1, while speedCount11, which belongs to the purchase, keeps its
    // 2. No counter is created for car 7 either.
    EXPECT_EQ(store().getInt("speedCount11"), 2);
    EXPECT_FALSE(store().hasKey("steeringCount77"));
}

TEST_F(UpgradeLevelIncTest, CarsOutsideTheCatalogueAndDamagedLevelsAreLeftAlone) {
    store().setInt("SpeedLevel0", 0);
    store().setInt("NitroLevel4", -3);
    store().setInt("AccelLevel4", 2147483647);
    start();
    // Cars run from 0 to 9, so these numbers lie just below, just above and far beyond the range.
    for (int number : {-1, 10, 11, 2147483647}) {
        marks->SpeedClick(number);
        marks->NitroClick(number);
    }
    EXPECT_FALSE(store().hasKey(keys::SpeedLevel(10)));
    EXPECT_FALSE(store().hasKey(keys::SpeedLevel(-1)));
    EXPECT_EQ(shown("nitro", 4), "00000"); // no mark for a level below 0
    // The lower end is not clamped: -3 rises by one to -2, which still has no mark.
    marks->NitroClick(4);
    EXPECT_EQ(store().getInt("NitroLevel4"), -2);
    marks->AccelClick(4);
    EXPECT_EQ(store().getInt("AccelLevel4"), 4); // held at the top instead of wrapping
}

TEST_F(UpgradeLevelIncTest, ARowSetUpShortShowsWhatItHas) {
    rt.catalogue().add("Short", [this](Scene& s) {
        UpgradeLevelInc& levels = s.create("UpgradeLevels").add<UpgradeLevelInc>();
        SceneObject& only = s.create("OnlyMark");
        levels.speedLevel0.push_back(&only.add<Image>());
        marks = &levels;
    });
    // Level 3 has no mark in a row of one, and neither has level 4 after the click. The stored
    // level moves on all the same, and the mark at index 0, which was not hidden at setup, ends up
    // hidden.
    store().setInt("SpeedLevel0", 3);
    ASSERT_TRUE(rt.startWith("Short"));
    marks->SpeedClick(0);
    EXPECT_EQ(store().getInt("SpeedLevel0"), 4);
    EXPECT_FALSE(marks->speedLevel0[0]->object().activeSelf());
}

} // namespace
} // namespace rr
