/*
 * Opens two ad test scenes with fake SDKs behind them, clicks their buttons by name and checks the
 * SDK calls, the sequence requests and the status label. The fixture adds both scenes to the
 * catalogue; open() starts the audience managers first and then loads the scene, because the
 * buttons work on those managers. SDK answers are fired by hand, so each stage of a banner can be
 * checked before the next one begins. The last test starts the scenes directly and looks only at
 * their layout.
 */
#include "AudienceFixture.h"

#include "ads/AdViewScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiQuery.h"
#include "scenes/AdTestScenes.h"
#include "scenes/SceneSettings.h"

#include <string>
#include <vector>

using namespace rr;
using namespace rr::testing;

namespace {

// Goes in through the scene settings and is expected back as the banner's placement, which covers
// the id's whole path.
const char* const testBanner = "fb-test-scene-placement-0004";

// The two ad test scenes, entered from the "FB" scene whose managers they reach.
class AdTestScenesTest : public AudienceTest {
  protected:
    AdTestScenesTest() {
        SceneSettings settings;
        settings.ads.audience.testBannerID = testBanner;
        // The settings are captured by value because the local variable is gone when the scene is
        // built.
        rt.catalogue().add("NativeBannerAdScene", [settings](Scene& scene) {
            AdTestScenes::nativeBanner(scene, settings);
        });
        rt.catalogue().add("AdTestScene", [](Scene& scene) { AdTestScenes::adTest(scene); });
        // Records the sequence requests, which is how a test sees that an audience ad fell back to
        // the AdManager.
        events.onSequenceRequested([this](int id) { requests.push_back(id); });
    }
    void open(const char* scene, bool rewarded = false) {
        startAudience(rewarded);
        rt.loadScene(scene);
        // A frame runs after loadScene before the active scene is checked. A failed ASSERT leaves
        // this helper only, not the test that called it.
        rt.frame(step);
        ASSERT_EQ(rt.activeSceneName(), scene);
    }
    void press(const std::string& name) {
        // Exactly one pressable button must have the name, so a hidden button fails here as well
        // as a duplicate.
        auto buttons = UiQuery::pressableButtons(rt, name);
        ASSERT_EQ(buttons.size(), 1u) << name;
        buttons.front()->click();
    }
    std::string status() {
        auto found = UiQuery::activeNamed<Label>(rt, "statusLabel");
        // The marker tells a missing or doubled label from one whose text is empty, a state that
        // one test expects.
        return found.size() == 1 ? found.front()->text : "<none>";
    }
    std::vector<int> requests;
};

TEST_F(AdTestScenesTest, TestingsButtonsDriveTheAdMobBannerAndTwoSequences) {
    open("AdTestScene");
    press("ShowAd1");
    ASSERT_NE(admob.banner, nullptr);
    EXPECT_EQ(admob.banner->shows, 1);
    press("ShowAd2");
    EXPECT_EQ(admob.banner->hides, 1);
    // Dropped so that only the two presses below are counted.
    requests.clear();
    press("ShowAd3");
    press("ShowAd4");
    EXPECT_EQ(requests, (std::vector<int>{0, 1}));
}

TEST_F(AdTestScenesTest, TestScriptSwitchesItsPanels) {
    open("AdTestScene");
    EXPECT_NE(rt.findByName("panel01"), nullptr);
    // A panel that is switched off is not found by name, so null stands for hidden in this test.
    EXPECT_EQ(rt.findByName("panel02"), nullptr);
    press("Fun02");
    EXPECT_EQ(rt.findByName("panel01"), nullptr);
    EXPECT_NE(rt.findByName("panel02"), nullptr);
    press("Fun01");
    EXPECT_NE(rt.findByName("panel01"), nullptr);
    EXPECT_EQ(rt.findByName("panel02"), nullptr);
}

TEST_F(AdTestScenesTest, ShowadsRunsEveryAudienceOperationInOrder) {
    open("AdTestScene", true);
    // Nothing loaded: both full-screen requests fall back, the banner comes and goes.
    audience.ledger.clear();
    requests.clear();
    press("Showads");
    EXPECT_EQ(audience.ledger, (AudienceLedger{"create banner", "dispose banner"}));
    // Sequence 0 stands in for the interstitial and sequence 3 for the rewarded video.
    EXPECT_EQ(requests, (std::vector<int>{0, 3}));

    FakeAudienceSdk::loaded(audience.interstitial());
    FakeAudienceSdk::loaded(audience.rewardedVideo());
    audience.ledger.clear();
    requests.clear();
    press("Showads");
    // With both ads loaded the same press shows them around the short-lived banner, and no
    // sequence is requested.
    EXPECT_EQ(audience.ledger, (AudienceLedger{"show interstitial", "create banner",
                                               "dispose banner", "show rewarded"}));
    EXPECT_TRUE(requests.empty());
}

TEST_F(AdTestScenesTest, AdViewSceneReportsEveryStepOfItsBanner) {
    open("NativeBannerAdScene");
    press("ShowBannerTop");
    ASSERT_EQ(audience.banners.size(), 1u);
    FakeAudienceAd& top = audience.banner();
    EXPECT_EQ(top.placement, testBanner);
    EXPECT_EQ(top.size, AudienceAdSize::BANNER_HEIGHT_50);
    EXPECT_EQ(status(), "Loading Banner...");
    FakeAudienceSdk::loaded(top);
    // The banner is placed when it has loaded, at the edge chosen by the button that requested it.
    EXPECT_EQ(top.shownAt, AudienceAdPosition::TOP);
    EXPECT_EQ(status(), "Banner loaded and is valid.");
    top.fire([](auto& a) { return a.banner.willLogImpression; });
    EXPECT_EQ(status(), "Banner logged impression.");
    top.fire([](auto& a) { return a.banner.didClick; });
    EXPECT_EQ(status(), "Banner clicked.");

    press("ShowBannerBottom");
    // Asking for another banner disposes the one before it, so two are not on screen together.
    EXPECT_TRUE(top.disposed);
    EXPECT_EQ(status(), "Loading Banner...");
    FakeAudienceAd& bottom = audience.banner();
    // Validity changes only the status text: the banner is still placed at the bottom.
    bottom.validWhenLoaded = false;
    FakeAudienceSdk::loaded(bottom);
    EXPECT_EQ(bottom.shownAt, AudienceAdPosition::BOTTOM);
    EXPECT_EQ(status(), "Banner loaded and is invalid.");

    press("ShowBannerTop");
    FakeAudienceSdk::failed(audience.banner(), "No fill");
    EXPECT_EQ(status(), "Banner failed to load with error: No fill");
    // shownAt stays empty because a banner that failed to load is never placed.
    EXPECT_FALSE(audience.banner().shownAt);

    press("Hidebanner");
    EXPECT_TRUE(audience.banner().disposed);
}

TEST_F(AdTestScenesTest, AdViewSceneGoesToTheBannerSceneAndDisposesItsBannerOnTheWay) {
    open("NativeBannerAdScene");
    press("ShowBannerBottom");
    // Taken before the scene change, so the check afterwards is about this banner and not a newer
    // one.
    const auto banner = audience.banners.back();
    press("NextScene");
    rt.frame(step);
    // The button leads back to a scene of the same name, so this line alone cannot prove a change.
    // The disposed banner and the status, which is empty again after "Loading Banner...", do.
    EXPECT_EQ(rt.activeSceneName(), "NativeBannerAdScene");
    EXPECT_TRUE(banner->disposed);
    EXPECT_EQ(status(), "");
}

// Both screens fit the reference frame between the two banner strips, and no two of their
// buttons overlap.
TEST_F(AdTestScenesTest, TheScreensAreLaidOutInsideTheFrameWithoutOverlappingButtons) {
    for (const char* scene : {"AdTestScene", "NativeBannerAdScene"}) {
        SCOPED_TRACE(scene);
        rt.startWith(scene);
        rt.frame(step);
        std::vector<UiRect> buttons;
        rt.forEachObject([&](SceneObject& o) {
            const Widget* w = o.get<Widget>();
            // Left out are objects without a widget, objects of other scenes, and the background
            // and popup roots, which are not held to the free strips.
            if (!w || &o.scene() != &rt.activeScene() || o.name() == "Background" ||
                o.name() == "FreeCashPopup")
                return;
            const UiRect r = w->screenRect();
            EXPECT_GE(r.x, 0.0f) << o.name();
            EXPECT_LE(r.x + r.width, Widget::referenceWidth) << o.name();
            EXPECT_GE(r.y, 100.0f) << o.name();
            EXPECT_LE(r.y + r.height, Widget::referenceHeight - 100.0f) << o.name();
            // The popup covers the screen while it is up: its button may lie above others.
            bool inPopup = false;
            // The walk starts at the object itself and goes up through its parents, so a button at
            // any depth inside the popup is recognised.
            for (const SceneObject* p = &o; p; p = p->parent())
                inPopup = inPopup || p->name() == "FreeCashPopup";
            if (o.get<Button>() && !inPopup)
                buttons.push_back(r);
        });
        // Without a minimum, a scene with no buttons would pass the overlap check below with
        // nothing compared.
        EXPECT_GE(buttons.size(), 4u);
        for (std::size_t i = 0; i < buttons.size(); ++i)
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                const UiRect& a = buttons[i];
                const UiRect& b = buttons[j];
                // Two rectangles are apart if one ends before the other begins on either axis.
                // Touching edges count as apart: x 0 with width 50 and x 50 do not overlap.
                const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x ||
                                   a.y + a.height <= b.y || b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << i << " and " << j;
            }
    }
}

} // namespace
