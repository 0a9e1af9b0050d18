/*
 * Runs the "MainMenuNew" scene on a runtime of its own and checks that the arrows step through ten
 * cars and that one button buys a car and then chooses it. The fixture supplies an in-memory store
 * and registers the scene between two empty ones. Tests press buttons by name and compare the
 * selection object, the active scene objects and the store, which they also change while the scene
 * is open.
 */
#include "garage/VehicalSelection.h"
#include "platform/app/Settings.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiQuery.h"
#include "scenes/MainMenuNewScene.h"
#include "scenes/SceneSettings.h"
#include "shell/ProgressStore.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

// "MainMenuNew" as the game builds it; build positions 0 and 2 are the scenes its back and next
// buttons lead to.
struct ShowroomArrows : ::testing::Test {
    // Declared ahead of the runtime, which holds a plain pointer to it, and of the wrapper below,
    // which refers to it. Members are destroyed in reverse order, so the store goes last.
    std::unique_ptr<KeyValueStore> kv = KeyValueStore::inMemory();
    ProgressStore store{*kv};
    SceneSettings scenes = SceneSettings::parse(
        Settings::load(std::string(RR_SOURCE_DIR) + "/tests/data/config.test.json"));
    Runtime rt;

    ShowroomArrows() {
        rt.provide<KeyValueStore>(kv.get());
        // The order of these calls sets the build positions, so a scene inserted here would move
        // the targets of the back and next buttons.
        rt.catalogue().add("Home", [](Scene&) {});
        rt.catalogue().add("MainMenuNew", [this](Scene& s) { MainMenuNewScene::build(s, scenes); });
        rt.catalogue().add("Modes", [](Scene&) {});
    }
    // The returned object belongs to the scene, so the reference must not be used after another
    // scene has loaded.
    VehicalSelection& open() {
        rt.startWith("MainMenuNew");
        return *rt.findObjectOfType<VehicalSelection>();
    }
    // Exactly one button of that name must be pressable. A failed assertion leaves this helper but
    // not the calling test. The frame afterwards lets a requested scene load take place.
    void press(std::string_view name) {
        const auto found = UiQuery::pressableButtons(rt, name);
        ASSERT_EQ(found.size(), 1u) << name;
        found.front()->click();
        rt.frame(1.0f / 60.0f);
    }
    bool pressable(std::string_view name) { return !UiQuery::pressableButtons(rt, name).empty(); }
    bool active(std::string_view name) { return rt.findByName(name) != nullptr; }
};

TEST_F(ShowroomArrows, ArrowsStepThroughTheCarsAndHideAtTheEnds) {
    VehicalSelection& s = open();
    EXPECT_TRUE(store.hasKey("vehical"));
    EXPECT_TRUE(store.hasKey("UnlockVehical9"));
    EXPECT_FALSE(pressable("leftArrow"));
    EXPECT_TRUE(active("Vehical0"));
    // Each press has to swap the shown car, not add one. All nine are locked because a fresh store
    // owns none of them.
    for (int i = 1; i <= 9; ++i) {
        press("rightArow");
        EXPECT_EQ(s.count, i);
        EXPECT_TRUE(active("Vehical" + std::to_string(i)));
        EXPECT_FALSE(active("Vehical" + std::to_string(i - 1)));
        EXPECT_TRUE(active("_lock"));
    }
    EXPECT_FALSE(pressable("rightArow"));
    s.right(); // a press past the end changes nothing
    EXPECT_EQ(s.count, 9);
    for (int i = 8; i >= 0; --i)
        press("leftArrow");
    EXPECT_EQ(s.count, 0);
    EXPECT_FALSE(pressable("leftArrow"));
    EXPECT_FALSE(active("_lock"));
    // Called directly because the hidden arrow can no longer be pressed.
    s.left();
    EXPECT_EQ(s.count, 0);
}

TEST_F(ShowroomArrows, BuysWithCoinsOnlyAndChoosesAnOwnedCar) {
    store.setInt("earn", 2999);
    open();
    press("rightArow");
    press("BuyVehical");
    EXPECT_TRUE(active("lockPanel"));
    EXPECT_FALSE(active("UnlockPanel"));
    press("LockOk");
    store.setInt("earn", 3000);
    // With exactly 3000 coins this press just asks; the money goes with the confirmation.
    press("BuyVehical");
    EXPECT_EQ(store.getInt("earn"), 3000);
    press("UnlockYes");
    EXPECT_EQ(store.getInt("UnlockVehical1"), 1);
    EXPECT_EQ(store.getInt("earn"), 0);
    // Buying car 1 in the garage writes this key, but buying it in this scene does not.
    EXPECT_FALSE(store.hasKey("CivicUnlock"));
    EXPECT_FALSE(active("_lock"));
    // The car is owned now, so the same button stores the choice and moves on to the next scene.
    press("BuyVehical");
    EXPECT_EQ(store.getInt("vehical"), 1);
    EXPECT_EQ(store.getInt("MainMenu_Vehical"), 1);
    EXPECT_EQ(rt.activeSceneName(), "Modes");
}

} // namespace
} // namespace rr
