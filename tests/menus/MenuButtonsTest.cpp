#include "MenuFixture.h"
#include "platform/app/Log.h"
#include "tests/support/PlayerFinger.h"

#include <algorithm>

namespace rr::testing {
namespace {

using rr::test::PlayerFinger;

// Every button of the mode screen and the level lists, tapped where the player sees it: each
// does its own job, and no other button's.
class MenuButtons : public MenuTest {
  protected:
    MenuButtons() {
        store().setInt("TutStates", 17);
        store().setInt("ADD", 0);
        store().setInt("SelectedLevel", 0); // a store the lists have seeded already
        store().setInt("Unlock", 19);
        store().setInt("Unlock1", 19);
    }
    PlayerFinger finger{rt};
};

struct TapCase {
    const char* screen;
    const char* button;
    // The scene that loads, `delay` seconds after the tap (0: at once).
    const char* loads;
    double delay;
    // The level key the tap writes, if any, and its value.
    const FixedKey* key;
    int level;
};

class MenuButtonTaps : public MenuButtons, public ::testing::WithParamInterface<TapCase> {};

TEST_P(MenuButtonTaps, ATappedButtonOpensItsOwnScene) {
    const TapCase& c = GetParam();
    open(c.screen);
    ASSERT_TRUE(finger.tap(c.button, step)) << finger.whyNot(c.button);
    if (c.key) {
        EXPECT_EQ(store().getInt(*c.key), c.level);
    }
    if (c.delay > 0) {
        runFor(c.delay - 0.2);
        EXPECT_TRUE(loads.empty()) << loads.front();
    }
    runFor(0.3);
    EXPECT_EQ(loads, std::vector<std::string>{c.loads});
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, MenuButtonTaps,
    ::testing::Values(
        TapCase{"ModeSelection", "LevelSelction", "LevelSelction", 0, nullptr, 0},
        TapCase{"ModeSelection", "LevelSelctionImpossibe", "LevelSelctionImpossibe", 0, nullptr, 0},
        TapCase{"ModeSelection", "FreeMode", "FreeMode", 0, nullptr, 0},
        TapCase{"ModeSelection", "back", "Main", 0, nullptr, 0},
        TapCase{"LevelSelction", "backBtn", "Main", 0, nullptr, 0},
        TapCase{"LevelSelctionImpossibe", "backBtn", "Main", 0, nullptr, 0},
        TapCase{"LevelSelction", "Level3", "LevelsScene", 3.0, &keys::SelectedLevel, 2},
        TapCase{"LevelSelctionImpossibe", "Level2", "ImpossibleReradu", 3.0, &keys::SelectedLevel1,
                1}),
    [](const ::testing::TestParamInfo<TapCase>& info) {
        return std::string(info.param.screen) + "_" + info.param.button;
    });

class PromotionTaps : public MenuButtons, public ::testing::WithParamInterface<const char*> {};

// Headless, a store page is written to the log instead of opened.
TEST_P(PromotionTaps, EachPromotionOpensItsOwnStorePageAndNoScene) {
    ASSERT_FALSE(settings.storePages.promotions.empty());
    std::vector<std::string> lines;
    const LogLevel before = Log::level();
    Log::setLevel(LogLevel::Info);
    Log::setSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    open(GetParam());
    runFor(0.1);
    for (const StorePages::Promotion& promo : settings.storePages.promotions) {
        lines.clear();
        EXPECT_TRUE(finger.tap(promo.button, step)) << finger.whyNot(promo.button);
        for (const StorePages::Promotion& any : settings.storePages.promotions) {
            const bool named = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
                return l.find(any.url) != std::string::npos;
            });
            EXPECT_EQ(named, any.button == promo.button) << promo.button << " and " << any.url;
        }
    }
    runFor(0.2);
    EXPECT_TRUE(loads.empty());
    Log::setSink({});
    Log::setLevel(before);
}

INSTANTIATE_TEST_SUITE_P(Screens, PromotionTaps,
                         ::testing::Values("ModeSelection", "LevelSelction",
                                           "LevelSelctionImpossibe"));

} // namespace
} // namespace rr::testing
