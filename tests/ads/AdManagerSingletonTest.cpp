/*
 * Checks that one AdManager serves the whole run: how it is found and recorded, how it outlives
 * scene loads, and what becomes of a second one. The tests build scenes from the catalogue, step
 * frames between loads and checks, and compare addresses, since only the same object proves the
 * instance was kept.
 */
#include "AdManagerFixture.h"

using namespace rr;
using namespace rr::testing;
using N = AdNetwork;

namespace {

using SingletonTest = AdManagerTest;

TEST_F(SingletonTest, TheFirstManagerBecomesTheInstanceAndIsKeptAcrossLoads) {
    AdManager& m = start({{{N::CHARTBOOST, N::VIDEOADS}, N::EMPTY, false}});
    EXPECT_EQ(&m.object().scene(), &rt.keptScene());
    m.ShowSequence(0);
    rt.loadScene("Other");
    rt.frame(step);
    ASSERT_EQ(rt.activeSceneName(), "Other");
    EXPECT_EQ(AdManager::Instance(rt), &m);
    // Chartboost was used before the load, so getting VideoAds now shows the rotation position
    // survived; a fresh manager would begin with Chartboost again.
    m.ShowSequence(0); // the rotation lives on with the instance
    EXPECT_EQ(shows, (ShowLedger{"Chartboost", "VideoAds"}));
}

TEST_F(SingletonTest, ASecondManagerDestroysItsOwnObject) {
    AdManager& first = start();
    rt.loadScene("Test"); // the splash scene again, with its own manager
    rt.frame(step);
    rt.frame(step);
    EXPECT_EQ(rt.findObjectsOfType<AdManager>(), (std::vector<AdManager*>{&first}));
    EXPECT_EQ(AdManager::Instance(rt), &first);
    EXPECT_EQ(chartboost.completed.size(), 1u); // the duplicate never listened
}

TEST_F(SingletonTest, InstanceIsNullWithoutAnyManager) {
    rt.startWith("Other");
    rt.frame(step);
    EXPECT_EQ(AdManager::Instance(rt), nullptr);
}

TEST_F(SingletonTest, InstanceFindsAManagerOfTheLoadedSceneRecordsItAndKeepsIt) {
    AdManager* seenDuringSetup = nullptr;
    bool initializedWhenFound = false;
    rt.catalogue().add("Found", [&](Scene& scene) {
        AdManager& manager = scene.create("AdManager").add<AdManager>();
        manager.aSVideoAdsID = videoGame;
        // Another object's set-up asks before the manager's own creation has run.
        seenDuringSetup = AdManager::Instance(rt);
        // Read inside the builder, because a later check could not tell this lookup's
        // initialization from the manager's ordinary creation.
        initializedWhenFound = manager.isInitialized();
    });
    rt.startWith("Found");
    ASSERT_NE(seenDuringSetup, nullptr);
    EXPECT_TRUE(initializedWhenFound);
    EXPECT_EQ(&seenDuringSetup->object().scene(), &rt.keptScene());
    rt.frame(step);
    EXPECT_EQ(AdManager::Instance(rt), seenDuringSetup);
    EXPECT_EQ(rt.findObjectsOfType<AdManager>().size(), 1u);

    // A forgotten record is found again.
    rt.instanceSlot<AdManager>().reset();
    // Resetting the slot drops only the record; the manager still lives in the kept scene, and the
    // search reaches it there.
    EXPECT_EQ(AdManager::Instance(rt), seenDuringSetup);
}

} // namespace
