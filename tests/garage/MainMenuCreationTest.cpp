/*
 * Covers what the garage reads from and writes to the store while it is being created. The tests
 * fill the store before open(), then compare the stored keys with the labels, sliders, quality
 * level and shown car. An absent Score key makes the garage start coins and stars from zero, so a
 * test that wants its own values kept must store a Score first. The last two tests reload scenes,
 * to check a damaged car selection and the music player that stays alive between scenes.
 */
#include "GarageFixture.h"
#include "shell/StoreKeyByName.h"

#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace rr {
namespace {

using MainMenuCreation = GarageFixture;

TEST_F(MainMenuCreation, AnEmptyStoreGetsEveryDefaultAndShowsTheFreeCar) {
    open();
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(store.getInt(keys::UnlockVehical(i)), 0) << i;
    // hasKey shows that the default was really written, which reading a 0 does not show by itself.
    EXPECT_TRUE(store.hasKey("UnlockVehical10"));
    EXPECT_FLOAT_EQ(store.getFloat("Music"), 0.5f);
    EXPECT_FLOAT_EQ(store.getFloat("Sound"), 1.0f);
    for (const char* key : {"MainMenu_Vehical", "Score", "earn", "TotalStars", "vehical"}) {
        EXPECT_TRUE(store.hasKey(storeKeyByName(key))) << key;
        EXPECT_EQ(store.getInt(storeKeyByName(key)), 0) << key;
    }
    EXPECT_EQ(store.getInt("Quality"), 1);
    EXPECT_EQ(store.getInt("ADD"), 1);
    EXPECT_TRUE(store.hasKey("_carParentPosChanger"));

    MainMenuController& g = garage();
    EXPECT_EQ(g.count, 0);
    ASSERT_TRUE(g.instantiatedCar);
    EXPECT_TRUE(g.CarsNames[0]->object().activeSelf());
    EXPECT_TRUE(g.properties[0]->activeSelf());
    EXPECT_FALSE(g.highlighter[1]->object().activeSelf());
    // The stored quality 1 becomes engine level 3 and lights the middle of the three lowHigh
    // marks.
    EXPECT_EQ(quality.level(), 3);
    EXPECT_FALSE(g.lowHigh[0]->activeSelf());
    EXPECT_TRUE(g.lowHigh[1]->activeSelf());
    EXPECT_FALSE(g.lowHigh[2]->activeSelf());
    EXPECT_FLOAT_EQ(g._musicSlider->value(), 0.5f);
    EXPECT_FLOAT_EQ(g._SoundSlider->value(), 1.0f);
    EXPECT_EQ(label("coinsText"), "0");

    // Creation leaves the tutorial key unwritten. The first tutorial object and the stored 0 come
    // from a delayed step, which has run once 0.5 s, or 30 frames, have passed.
    EXPECT_FALSE(store.hasKey("TutStates"));
    EXPECT_FALSE(g.TutStates[0]->object().activeSelf());
    wait(0.5f);
    EXPECT_TRUE(g.TutStates[0]->object().activeSelf());
    EXPECT_EQ(store.getInt("TutStates"), 0);
}

// Score decides for all three values: without it the 5000 coins and 30 stars are overwritten with
// 0.
TEST_F(MainMenuCreation, AMissingScoreResetsCoinsAndStarsToo) {
    store.setInt("earn", 5000);
    store.setInt("TotalStars", 30);
    open();
    EXPECT_EQ(store.getInt("earn"), 0);
    EXPECT_EQ(store.getInt("TotalStars"), 0);
    EXPECT_EQ(store.getInt("Score"), 0);
}

TEST_F(MainMenuCreation, StoredValuesAreShownAndKept) {
    // Storing a Score is what keeps the coins and stars below from being reset when the garage
    // opens.
    store.setInt("Score", 420);
    store.setInt("earn", 9100);
    store.setInt("TotalStars", 21);
    store.setInt("vehical", 3);
    store.setInt("UnlockVehical3", 1);
    store.setInt("Quality", 2);
    store.setFloat("Music", 0.25f);
    open();
    EXPECT_EQ(label("coinsText"), "9100");
    EXPECT_EQ(label("scoreText"), "420");
    EXPECT_EQ(label("StarText"), "21");
    EXPECT_EQ(garage().count, 3);
    EXPECT_EQ(quality.level(), 5);
    EXPECT_FLOAT_EQ(garage()._musicSlider->value(), 0.25f);
    EXPECT_EQ(store.getInt("UnlockVehical3"), 1);
}

// A damaged selection must not index past the garage's cars.
TEST_F(MainMenuCreation, ASelectionOutsideTheOfferedCarsShowsTheFreeCar) {
    // Car indices run from 0 to 9, so 10 is the first one past the end. This opening has no Score
    // yet. The loop stores each bad value again and reloads Main, so each is also read with the
    // defaults already in place.
    store.setInt("vehical", 10);
    open();
    for (int stored : {10, -1, 999}) {
        store.setInt("vehical", stored);
        rt.loadScene("Main");
        frames(1);
        EXPECT_EQ(garage().count, 0) << stored;
        EXPECT_TRUE(garage().instantiatedCar) << stored;
        EXPECT_TRUE(garage().highlighter[0]->object().activeSelf()) << stored;
    }
}

TEST_F(MainMenuCreation, TheMusicPlayerOutlivesTheGarageAlone) {
    open();
    SceneObject* first = garage().music.get();
    ASSERT_NE(first, nullptr);
    rt.loadScene("ModeSelection");
    frames(1);
    EXPECT_EQ(MainMenuController::instance(rt), nullptr); // gone with its scene
    // Compared by address: the object found in the other scene must be the same player, not a new
    // one of that name.
    EXPECT_EQ(rt.findByName("GarageMusic"), first);
    // Reaching the garage without the way back still leaves one player.
    rt.loadScene("Main");
    frames(1);
    int players = 0;
    // Objects already marked destroyed are left out, so a surplus player that has been discarded
    // does not count.
    rt.forEachObject(
        [&](SceneObject& o) { players += o.name() == "GarageMusic" && !o.destroyed(); });
    EXPECT_EQ(players, 1);
}

} // namespace
} // namespace rr
