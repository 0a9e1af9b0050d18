/*
 * Drives the garage's side panels through their buttons: settings, exit question, free coins,
 * promotions, quality and volume. A test presses a button by name, which also runs a frame, and
 * then looks at the active objects, the store or the application state. Because press() insists on
 * exactly one pressable button of the name, a panel has to be open before its own buttons can be
 * used. The promotion test also changes the process-wide log, which it puts back at the end.
 */
#include "GarageFixture.h"

#include "platform/app/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"

#include <algorithm>

namespace rr {
namespace {

using MainMenuPanels = GarageFixture;

TEST_F(MainMenuPanels, ButtonsOpenAndCloseTheirPanels) {
    open();
    struct Case {
        const char* button;
        const char* panel;
        bool shown;
    };
    // The order matters, since all cases run on one garage: each opening press is followed by the
    // press that closes the same panel.
    const Case cases[] = {
        {"Setting", "_settingPanel", true},    {"SettingExit", "_settingPanel", false},
        {"Exit", "_exitPanel", true},          {"No", "_exitPanel", false},
        {"FreeCoins", "freeCoinsPanel", true}, {"Back", "freeCoinsPanel", false},
    };
    for (const Case& c : cases) {
        press(c.button);
        EXPECT_EQ(active(c.panel), c.shown) << c.button;
    }
    // By now Exit has been answered with No, so neither button alone may request the quit.
    EXPECT_FALSE(app.quitRequested());
    press("Exit");
    press("Yes");
    EXPECT_TRUE(app.quitRequested());
}

// Headless, a store page is written to the log instead of opened.
TEST_F(MainMenuPanels, PromotionButtonsOpenTheirOwnStorePages) {
    ASSERT_FALSE(scenes.storePages.promotions.empty());
    std::vector<std::string> lines;
    const LogLevel before = Log::level();
    // The store page is logged at a level that must get through to the sink, so Info is set for
    // the length of the test.
    Log::setLevel(LogLevel::Info);
    Log::setSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    open();
    for (const StorePages::Promotion& promo : scenes.storePages.promotions) {
        lines.clear();
        press(promo.button);
        // Looks for all the addresses and not just the expected one, so a button that opens
        // another promotion's page fails as well.
        for (const StorePages::Promotion& any : scenes.storePages.promotions) {
            const bool named = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
                return l.find(any.url) != std::string::npos;
            });
            EXPECT_EQ(named, any.button == promo.button) << promo.button << " and " << any.url;
        }
    }
    // The sink holds a reference to the local lines, so it has to be replaced before this function
    // returns.
    Log::setSink({});
    Log::setLevel(before);
}

TEST_F(MainMenuPanels, FreeCoinsPanelCarriesTheFourOffers) {
    open();
    press("FreeCoins");
    for (const char* b : {"WatchAdFor2000", "WatchAdFor5000", "WatchAdFor15000", "WatchAdFor50000"})
        EXPECT_TRUE(pressable(b)) << b;
}

TEST_F(MainMenuPanels, AnUnknownNameDoesNothing) {
    open();
    wait(1.5f); // the delayed first-run steps have run
    MainMenuController& g = garage();
    // The number of stored keys is compared afterwards, so a key newly written for the unknown
    // name would show.
    const std::size_t keys = kv->size();
    g.ButtonClick(std::string("NoSuchButton"));
    frames(1);
    EXPECT_TRUE(g.MainBg->activeSelf());
    EXPECT_FALSE(g.CarBg->activeSelf());
    EXPECT_FALSE(active("_settingPanel"));
    EXPECT_EQ(kv->size(), keys);
}

TEST_F(MainMenuPanels, QualityArrowsStepAndStopAtTheEnds) {
    struct Case {
        int stored;
        const char* button;
        int after;
        int level;
    };
    // At the ends nothing is applied again: a level set elsewhere (4) stays.
    const Case cases[] = {
        {1, "QualityUp", 2, 5},   {2, "QualityUp", 2, 4}, {1, "QualityDown", 0, 1},
        {0, "QualityDown", 0, 4}, {0, "QualityUp", 1, 3},
    };
    open();
    for (const Case& c : cases) {
        store.setInt("Quality", c.stored);
        // Applies the stored value just written, so that the arrows start from this case's state.
        garage().QualitySetting();
        // Stored qualities 0, 1 and 2 give levels 1, 3 and 5. As none of them gives 4, a level
        // still at 4 after the press proves that nothing was applied.
        quality.setLevel(4);
        press("Setting");
        press(c.button);
        EXPECT_EQ(store.getInt("Quality"), c.after) << c.stored << " " << c.button;
        EXPECT_EQ(quality.level(), c.level) << c.stored << " " << c.button;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(garage().lowHigh[i]->activeSelf(), i == c.after) << c.stored << c.button;
        press("SettingExit");
    }
}

TEST_F(MainMenuPanels, VolumeSlidersStoreAndApplyAtOnce) {
    open();
    press("Setting");
    // No frame runs between moving the sliders and the checks, so storing and applying must happen
    // inside setValue.
    garage()._musicSlider->setValue(0.2f);
    garage()._SoundSlider->setValue(0.0f);
    EXPECT_FLOAT_EQ(store.getFloat("Music"), 0.2f);
    EXPECT_FLOAT_EQ(store.getFloat("Sound"), 0.0f);
    EXPECT_FLOAT_EQ(garage().music->get<AudioSource>()->volume, 0.2f);
    EXPECT_FLOAT_EQ(garage().sound->get<AudioSource>()->volume, 0.0f);
}

} // namespace
} // namespace rr
