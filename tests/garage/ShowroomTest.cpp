/*
 * Follows a player through the showroom: browsing cars, being refused or asked to confirm, buying,
 * choosing and going back. The button nextbtn carries the flow, since it buys a car that is not
 * owned and selects one that is. A purchase takes two presses, nextbtn and then UnlockYes, and the
 * conditions are tested at both. The tests set coins and stars in the store, press buttons by name
 * and read the result from the store, the garage's objects and the fake achievement service.
 */
#include "GarageFixture.h"

#include "garage/CameraMove.h"
#include "platform/ui/Image.h"

namespace rr {
namespace {

class Showroom : public GarageFixture {
  protected:
    // A player with coins and stars, past the tutorial.
    void openWith(int coins, int stars) {
        // A Score has to be stored, or the garage would reset the coins and stars to 0 as it
        // opens.
        store.setInt("Score", 100);
        store.setInt("earn", coins);
        store.setInt("TotalStars", stars);
        store.setInt("TutStates", 17);
        open();
    }
    // Gives a marker instead of a text while the message is not on view, so a closed panel cannot
    // match an expected message.
    std::string insufficient() {
        SceneObject* o = rt.findByName("Insufficient");
        return o ? o->get<Label>()->text : "<hidden>";
    }
    // The caption tells what the next press will do: Buy for a locked car, Select for an owned
    // one.
    std::string face() { return garage().nextbtn->get<Button>()->caption; }
};

TEST_F(Showroom, EachKindOfCarHasItsDisplay) {
    store.setInt("UnlockVehical3", 1);
    openWith(0, 0);
    struct Case {
        int car;
        bool lock, upgrade, price, priceFrame, star;
        const char* face;
    };
    // All cases run in one garage, so each car must also clear what the one before it left. The
    // price shown for car 1 has to vanish for car 2, and the star shown for car 2 has to vanish
    // for car 0.
    const Case cases[] = {
        {3, false, true, false, false, false, "Select"}, // owned
        {1, true, false, true, true, false, "Buy"},      // coin car
        {2, true, false, false, false, true, "Buy"},     // star car
        {0, false, true, false, false, false, "Select"}, // free
    };
    for (const Case& c : cases) {
        show(c.car);
        MainMenuController& g = garage();
        EXPECT_EQ(g.count, c.car);
        EXPECT_EQ(g._lock->activeSelf(), c.lock) << c.car;
        EXPECT_EQ(g.upgradeBtn->activeSelf(), c.upgrade) << c.car;
        EXPECT_EQ(g.priceText->object().activeSelf(), c.price) << c.car;
        EXPECT_EQ(g.priceLabel->activeSelf(), c.priceFrame) << c.car;
        EXPECT_EQ(g.CarStar->activeSelf(), c.star) << c.car;
        // The price text is filled in even for cars whose price object is hidden.
        EXPECT_EQ(g.priceText->text, g.price[static_cast<std::size_t>(c.car)]);
        EXPECT_EQ(face(), c.face) << c.car;
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(g.highlighter[static_cast<std::size_t>(i)]->object().activeSelf(),
                      i == c.car);
    }
    show(2);
    EXPECT_EQ(label("CarStarText"), "20 Stars");
    // label() answers with the number of matches in angle brackets unless it is exactly one, so
    // this means that no active priceText exists.
    EXPECT_EQ(label("priceText"), "<0>");
    show(1);
    EXPECT_EQ(label("priceText"), "3000");
}

TEST_F(Showroom, PurchaseChecksCoinsThenStars) {
    struct Case {
        int car, coins, stars;
        const char* message; // empty: asks for confirmation
    };
    // Limits are inclusive: 3000 coins buy car 1 and 2999 do not; car 2 needs 20 stars and 19 are
    // too few. A star car that lacks coins gets the combined message even when the stars suffice,
    // as with 5999 coins and 99 stars.
    const Case cases[] = {
        {1, 2999, 0, "Insufficient Coins"},
        {1, 3000, 0, ""},
        {2, 6000, 19, "Insufficient Stars"},
        {2, 6000, 20, ""},
        {2, 5999, 99, "Insufficient Coins/Stars"},
        {4, 14000, 49, "Insufficient Stars"},
        {7, 30000, 75, ""},
    };
    for (const Case& c : cases) {
        store.setInt("earn", c.coins);
        store.setInt("TotalStars", c.stars);
        // The garage is opened in the first round only. Later rounds change the store under the
        // open garage, so the purchase check has to read current values when the button is
        // pressed.
        if (!MainMenuController::instance(rt))
            openWith(c.coins, c.stars);
        show(c.car);
        press("nextbtn");
        const bool asks = std::string(c.message).empty();
        EXPECT_EQ(active("UnlockPanel"), asks) << c.car << " " << c.coins << " " << c.stars;
        EXPECT_EQ(active("lockPanel"), !asks) << c.car << " " << c.coins;
        if (!asks) {
            EXPECT_EQ(insufficient(), c.message) << c.car << " " << c.coins << " " << c.stars;
            // Each round closes its panel, so that the next one sees only what its own press
            // opened.
            press("LockOk");
        } else {
            press("UnlockNo");
        }
        // Asking never spends.
        EXPECT_EQ(store.getInt("earn"), c.coins);
        EXPECT_EQ(store.getInt(keys::UnlockVehical(c.car)), 0);
    }
}

TEST_F(Showroom, ExactCoinsBuyAndTheCarCanThenBeChosen) {
    openWith(3000, 0);
    show(1);
    press("nextbtn");
    press("UnlockYes");
    EXPECT_EQ(store.getInt("earn"), 0);
    EXPECT_EQ(store.getInt("UnlockVehical1"), 1);
    // This extra key belongs to car 1 alone; the test that buys cars 2 to 9 expects it to be
    // absent.
    EXPECT_EQ(store.getInt("CivicUnlock"), 1);
    // Comparing the whole list also proves that the achievement is reported once and nothing else
    // with it.
    EXPECT_EQ(games.reported, std::vector<std::string>{achievement(5)});
    EXPECT_FALSE(active("UnlockPanel"));
    EXPECT_FALSE(garage()._lock->activeSelf());
    EXPECT_FALSE(garage().priceText->object().activeSelf());
    EXPECT_TRUE(garage().upgradeBtn->activeSelf());
    EXPECT_EQ(face(), "Select");
    EXPECT_EQ(label("totalCoins"), "0");
    EXPECT_EQ(store.getInt("vehical"), 0); // owned, not chosen
    // The same button has changed its meaning: the car is owned now, so this press stores it as
    // the selection and leaves the garage.
    press("nextbtn");
    EXPECT_EQ(store.getInt("vehical"), 1);
    EXPECT_EQ(store.getInt("MainMenu_Vehical"), 1);
    frames(1);
    EXPECT_EQ(rt.activeSceneName(), "ModeSelection");
}

TEST_F(Showroom, EachPurchaseUnlocksItsAchievement) {
    // Pairs of car and achievement number. The numbers follow no fixed offset from the car (2
    // gives 7, 3 gives 11), so they are listed.
    const std::pair<int, int> cars[] = {{2, 7},  {3, 11}, {4, 13}, {5, 15},
                                        {6, 17}, {7, 18}, {8, 19}, {9, 20}};
    // Enough for everything: the eight prices add up to 189000, which leaves 811000 coins, and 100
    // stars satisfy each star car.
    openWith(1000000, 100);
    for (auto [car, number] : cars) {
        games.reported.clear();
        show(car);
        press("nextbtn");
        press("UnlockYes");
        EXPECT_EQ(store.getInt(keys::UnlockVehical(car)), 1) << car;
        EXPECT_EQ(games.reported, std::vector<std::string>{achievement(number)}) << car;
    }
    EXPECT_EQ(store.getInt("earn"),
              1000000 - (6000 + 9000 + 14000 + 18000 + 24000 + 30000 + 38000 + 50000));
    EXPECT_FALSE(store.hasKey("CivicUnlock"));
}

// A confirmation whose checks fail on the way (the player browsed to another car behind the
// open panel) must not stay armed, or the next first press would buy without asking.
TEST_F(Showroom, AFailedConfirmationIsNotLeftArmed) {
    // 6000 coins pay for car 1 (3000) and for car 2 (6000), so the missing stars are the one
    // reason the confirmation can fail.
    openWith(6000, 0);
    show(1);
    press("nextbtn");
    ASSERT_TRUE(active("UnlockPanel"));
    // Called directly to change the car while the confirmation panel stays open.
    garage().right(2); // 6000 coins but no stars
    press("UnlockYes");
    EXPECT_EQ(insufficient(), "Insufficient Stars");
    EXPECT_FALSE(garage().upgradeBtn->activeSelf());
    EXPECT_EQ(face(), "Buy");
    press("LockOk");
    show(1);
    // If the failed confirmation had stayed armed, this press would buy car 1 and leave 3000
    // coins. It has to ask again instead.
    press("nextbtn");
    EXPECT_EQ(store.getInt("UnlockVehical1"), 0);
    EXPECT_EQ(store.getInt("earn"), 6000);
    EXPECT_TRUE(active("UnlockPanel"));
}

TEST_F(Showroom, BackRestoresTheSelectedCar) {
    store.setInt("UnlockVehical5", 1);
    store.setInt("vehical", 5);
    openWith(0, 0);
    wait(0.5f); // the camera becomes ready
    show(8);
    ASSERT_EQ(garage().count, 8);
    // Kept for an address comparison only; it is not dereferenced after CarBack, which replaces
    // the car.
    SceneObject* browsed = garage().instantiatedCar.get();
    press("CarBack");
    MainMenuController& g = garage();
    EXPECT_EQ(g.count, 5);
    EXPECT_TRUE(g.MainBg->activeSelf());
    EXPECT_FALSE(g.CarBg->activeSelf());
    EXPECT_TRUE(g.highlighter[5]->object().activeSelf());
    EXPECT_TRUE(g.CarsNames[5]->object().activeSelf());
    EXPECT_TRUE(g.properties[5]->activeSelf());
    EXPECT_FALSE(g.highlighter[8]->object().activeSelf());
    ASSERT_TRUE(g.instantiatedCar);
    EXPECT_NE(g.instantiatedCar.get(), browsed);
    // The camera must follow the replacement, or it would keep aiming at the browsed car.
    EXPECT_EQ(CameraMove::instance(rt)->target.get(), g.instantiatedCar.get());
    EXPECT_EQ(store.getInt("vehical"), 5);
}

TEST_F(Showroom, TheShownCarSlidesIntoPlace) {
    openWith(0, 0);
    show(4);
    MainMenuController& g = garage();
    // show() has already run a frame, so this is a point on the way and not the place where the
    // slide began.
    const glm::vec3 start = g.instantiatedCar->transform().position();
    const glm::vec3 stand = g.CarParent->transform().position();
    EXPECT_GT(glm::length(start - stand), 1.0f);
    EXPECT_EQ(g.instantiatedCar->parent(), g.CarParent.get());
    frames(1);
    const float moved = glm::length(g.instantiatedCar->transform().position() - start);
    // The slide has constant speed: one frame covers speed / 60 units. The distance left was over
    // 1 unit, so the step is not cut short by arriving.
    EXPECT_NEAR(moved, g.speed * frameTime, 1e-3f);
    wait(2.0f);
    EXPECT_LT(glm::length(g.instantiatedCar->transform().position() - stand), 1e-4f);
    // Only one showroom car stands at a time.
    int copies = 0;
    rt.forEachObject(
        [&](SceneObject& o) { copies += o.parent() == g.CarParent.get() && !o.destroyed(); });
    EXPECT_EQ(copies, 1);
}

} // namespace
} // namespace rr
