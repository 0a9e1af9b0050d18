#include "GarageFixture.h"
#include "shell/StoreKeyByName.h"

#include <array>

namespace rr {
namespace {

// The garage shows coins, score and stars on both pages; whatever changes them while the garage
// is open must show on all six counters in the frame it happens, wherever the player is.
class GarageCounters : public GarageFixture {
  protected:
    void openWith(int coins, int score, int stars) {
        store.setInt("earn", coins);
        store.setInt("Score", score);
        store.setInt("TotalStars", stars);
        store.setInt("TutStates", 17);
        open();
    }
    // Read from the labels themselves: one page is hidden while the other is on view.
    void expectCounters(int coins, int score, int stars) {
        MainMenuController& g = garage();
        const std::array<std::pair<const char*, Label*>, 6> shown{{
            {"coinsText", g.coinsText.get()},
            {"totalCoins", g.totalCoins.get()},
            {"scoreText", g.scoreText.get()},
            {"totalCarSoretext", g.totalCarSoretext.get()},
            {"StarText", g.StarText.get()},
            {"totalStarText", g.totalStarText.get()},
        }};
        const std::array<int, 6> expected{coins, coins, score, score, stars, stars};
        for (std::size_t i = 0; i < shown.size(); ++i) {
            ASSERT_NE(shown[i].second, nullptr) << shown[i].first;
            EXPECT_EQ(shown[i].second->text, std::to_string(expected[i])) << shown[i].first;
        }
    }
};

TEST_F(GarageCounters, ACarPurchaseShowsOnBothPages) {
    openWith(5000, 70, 3);
    show(1);
    press("nextbtn");
    press("UnlockYes");
    expectCounters(2000, 70, 3);
    press("CarBack");
    EXPECT_TRUE(active("MainBg"));
    EXPECT_EQ(label("coinsText"), "2000");
    expectCounters(2000, 70, 3);
}

TEST_F(GarageCounters, AFreeCashPayoutShowsOnBothPagesInItsFrame) {
    struct Case {
        const char* counterKey; // the videos counted toward the offer, at its target
        int target;
        int coins;
    };
    const Case cases[] = {
        {"AdsIncrement2000", 3, 3000},
        {"AdsIncrement5000", 5, 5000},
        {"AdsIncrement10000", 10, 10000},
        {"AdsIncrement20000", 20, 20000},
    };
    openWith(100, 70, 3);
    int coins = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counterKey);
        store.setInt(storeKeyByName(c.counterKey), c.target);
        press("FreeCoins"); // the offers test their counters from the frame they are shown
        coins += c.coins;
        EXPECT_EQ(store.getInt("earn"), coins);
        expectCounters(coins, 70, 3);
        press("CloseFreeCashPopup");
        press("Back");
    }
}

} // namespace
} // namespace rr
