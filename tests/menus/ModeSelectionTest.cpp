/*
 * Drives the mode selection screen frame by frame and checks what it shows, which scene it asks
 * for and which ads it requests. A test puts its values into the store first, then calls open(),
 * and then acts through press() or lets time pass with runFor(). Scene changes are read from loads
 * and ad requests from requests, both compared as whole lists. A last suite opens this screen and
 * two level lists to check where their buttons lie.
 */
#include "MenuFixture.h"

#include "menus/modeselection.h"
#include "platform/app/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"

using namespace rr;
using namespace rr::testing;

namespace {

class ModeSelectionTest : public MenuTest {};

TEST_F(ModeSelectionTest, ShowsTheCountersAndADrawnLoadingPicture) {
    store().setInt("earn", 1234);
    store().setInt("Score", 560);
    store().setInt("TotalStars", 7);
    open("ModeSelection");
    EXPECT_EQ(find<Label>("CoinsText")->text, "1234");
    EXPECT_EQ(find<Label>("ScoreText")->text, "560");
    EXPECT_EQ(find<Label>("StarsText")->text, "7");

    press("LevelSelction");
    ASSERT_TRUE(active("LoadingPicture"));
    // Whichever of the three pictures is drawn passes, so the test does not depend on the random
    // choice.
    const std::string drawn = find<Image>("LoadingPicture")->picture;
    EXPECT_TRUE(drawn == "car" || drawn == "nitro" || drawn == "steering-wheel") << drawn;
}

TEST_F(ModeSelectionTest, TheLoadingBarIsFullFiveSecondsAfterItStartedEmpty) {
    open("ModeSelection");
    Image* fill = rt.findByName("Canvas")->findChild("LoadingFill")->get<Image>();
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.0f);
    // The bar fills evenly over five seconds, so 2.5 seconds give 2.5 / 5 = 0.5. The tolerance of
    // 0.01 equals 0.05 seconds of filling and absorbs the rounding to whole frames.
    runFor(2.5);
    EXPECT_NEAR(fill->fillAmount, 0.5f, 0.01f);
    runFor(2.5);
    EXPECT_NEAR(fill->fillAmount, 1.0f, 0.01f);
    // Eight seconds in, an unclamped bar would stand at 8 / 5 = 1.6; it has to stay at exactly 1.
    runFor(3.0);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
}

struct ModeCase {
    const char* button;
    const char* scene;
};

class ModeButtons : public ModeSelectionTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeButtons, EachModeButtonShowsTheLoadingScreenAndOpensItsScene) {
    open("ModeSelection");
    EXPECT_FALSE(active("Loading"));
    press(GetParam().button);
    // The loading screen must be up within the press itself, while the scene change is looked for
    // only after one more frame.
    EXPECT_TRUE(active("Loading"));
    rt.frame(step);
    EXPECT_EQ(loads, std::vector<std::string>{GetParam().scene});
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeButtons,
                         ::testing::Values(ModeCase{"LevelSelction", "LevelSelction"},
                                           ModeCase{"LevelSelctionImpossibe",
                                                    "LevelSelctionImpossibe"},
                                           ModeCase{"FreeMode", "FreeMode"}));

// One row of the ad rule: add goes into "ADD" and step into "TutStates" before the screen opens,
// and requests is the exact list expected after the press, so a repeated request fails too.
struct AdCase {
    int add;
    int step;
    const char* button;
    std::vector<int> requests;
};

class ModeAds : public ModeSelectionTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(ModeAds, ACareerModeAsksForSequenceOneOnlyWithAdsOnAndTheTutorialDone) {
    const AdCase& c = GetParam();
    store().setInt("ADD", c.add);
    store().setInt("TutStates", c.step);
    open("ModeSelection");
    press(c.button);
    EXPECT_EQ(requests, c.requests);
}

// The last three rows each break one condition: step 15 is one short of 16, ADD is 0, or the mode
// is FreeMode.
INSTANTIATE_TEST_SUITE_P(Cases, ModeAds,
                         ::testing::Values(AdCase{1, 16, "LevelSelction", {1}},
                                           AdCase{1, 17, "LevelSelctionImpossibe", {1}},
                                           AdCase{1, 15, "LevelSelction", {}},
                                           AdCase{0, 17, "LevelSelction", {}},
                                           AdCase{1, 17, "FreeMode", {}}));

TEST_F(ModeSelectionTest, TheTutorialShowsItsPictureASecondInAndAModeHidesIt) {
    store().setInt("TutStates", 4);
    open("ModeSelection");
    // 0.9 and then 1.1 seconds bracket the moment at one second when the picture appears and the
    // stored step goes from 4 to 5.
    runFor(0.9);
    EXPECT_FALSE(active("Tutstates"));
    runFor(0.2);
    EXPECT_TRUE(active("Tutstates"));
    EXPECT_EQ(store().getInt("TutStates"), 5);
    press("LevelSelction");
    EXPECT_FALSE(active("Tutstates"));
    rt.frame(step);
    // The list then takes the step on.
    runFor(0.8);
    EXPECT_EQ(store().getInt("TutStates"), 6);
    EXPECT_TRUE(active("Tutstates"));
}

TEST_F(ModeSelectionTest, AtAnyOtherStepThereIsNoTutorialPicture) {
    store().setInt("TutStates", 3);
    open("ModeSelection");
    // 1.5 seconds is well past the moment at which step 4 would show its picture, so its absence
    // here is not a matter of looking too early.
    runFor(1.5);
    EXPECT_FALSE(active("Tutstates"));
    EXPECT_EQ(store().getInt("TutStates"), 3);
}

TEST_F(ModeSelectionTest, TheDelayedModeCallOpensTheFirstCareerListTwoSecondsLater) {
    open("ModeSelection");
    find<modeselection>("modeselection")->levelselectionMode();
    // Checks at 1.9 and 2.1 seconds enclose the two-second delay.
    runFor(1.9);
    EXPECT_TRUE(loads.empty());
    runFor(0.2);
    EXPECT_EQ(loads, std::vector<std::string>{"LevelSelction"});
}

TEST_F(ModeSelectionTest, BackReturnsToTheGarageWithoutItsOldMusicPlayer) {
    open("ModeSelection");
    // The player must exist before the press, or the last check would pass with nothing to remove.
    ASSERT_NE(GarageMusic::kept(rt), nullptr);
    press("back");
    rt.frame(step);
    EXPECT_EQ(loads, std::vector<std::string>{"Main"});
    EXPECT_EQ(rt.findByName("GarageMusic"), nullptr);
}

// Collects the log while it lives.
struct LogCapture {
    std::vector<std::string> lines;
    // Read by the member initializer, before the constructor body changes the level, so the
    // destructor can put the old one back.
    LogLevel before = Log::level();
    LogCapture() {
        Log::setLevel(LogLevel::Info);
        // The sink holds this object's address, so a capture must stay where it was built while it
        // is installed.
        Log::setSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() {
        // Members outlive the destructor's body, so the sink is taken away while lines still
        // exists.
        Log::setSink(nullptr);
        Log::setLevel(before);
    }
};

TEST_F(ModeSelectionTest, PromotionButtonsOpenTheirStorePages) {
    LogCapture log;
    std::vector<std::string>& lines = log.lines;
    open("ModeSelection");
    for (const StorePages::Promotion& promo : settings.storePages.promotions) {
        // Without this, a page logged for an earlier button could satisfy a later one.
        lines.clear();
        press(promo.button);
        bool opened = false;
        for (const std::string& line : lines)
            opened = opened || line.find(promo.url) != std::string::npos;
        EXPECT_TRUE(opened) << promo.button;
    }
    EXPECT_TRUE(loads.empty());
}

} // namespace

namespace {

class MenuLayout : public MenuTest, public ::testing::WithParamInterface<const char*> {};

// Every button the player can reach sits on screen, clear of the banner and of the others.
TEST_P(MenuLayout, ButtonsInViewAreOnScreenBelowTheBannerAndApart) {
    store().setInt("SelectedLevel", 0);
    store().setInt("Unlock", 19);
    store().setInt("Unlock1", 19);
    open(GetParam());
    std::vector<UiRect> seen;
    for (Button* button : rt.findObjectsOfType<Button>()) {
        const UiRect r = button->screenRect();
        // A button with no clip is outside a scroll area and counts as in view.
        if (auto clip = ScrollRect::clipFor(*button); clip && clip->intersect(r).width <= 0)
            continue; // scrolled out of view
        // y grows downwards, so the top 100 units stay free for the banner.
        EXPECT_GE(r.y, 100.0f) << button->object().name();
        EXPECT_LE(r.y + r.height, Widget::referenceHeight) << button->object().name();
        EXPECT_GE(r.x, 0.0f) << button->object().name();
        EXPECT_LE(r.x + r.width, Widget::referenceWidth) << button->object().name();
        // Comparing with the buttons already seen covers each pair once. Two rectangles overlap
        // only if their intersection has both width and height, so touching edges pass.
        for (const UiRect& other : seen) {
            const UiRect overlap = other.intersect(r);
            EXPECT_TRUE(overlap.width <= 0 || overlap.height <= 0) << button->object().name();
        }
        seen.push_back(r);
    }
    // Keeps the loop from passing merely because it found few or no buttons.
    EXPECT_GE(seen.size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout,
                         ::testing::Values("ModeSelection", "LevelSelction",
                                           "LevelSelctionImpossibe"));

} // namespace
