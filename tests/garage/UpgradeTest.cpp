/*
 * Tests buying upgrades for the car on show: speed, nitro, acceleration and steering. A paid step
 * takes the price from the coins, raises the step counter and level mark, and moves the texts and
 * fill bars along. After four steps comes a completion press, which needs the price in hand but
 * does not take it. The tests compare the store with both sets of bars, the garage's and the
 * Upgrader's, since the two must agree.
 */
#include "GarageFixture.h"

#include "garage/Upgrader.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Image.h"

namespace rr {
namespace {

class Upgrade : public GarageFixture {
  protected:
    void openWith(int coins) {
        // With no Score stored, opening the garage would set the coins back to 0.
        store.setInt("Score", 0);
        store.setInt("earn", coins);
        store.setInt("TutStates", 17);
        open();
    }
    void openPanel(int car) {
        // The upgrade button is shown for owned cars only, so ownership must be stored before the
        // car is shown.
        store.setInt(keys::UnlockVehical(car), 1);
        show(car);
        press("Upgrade");
    }
    std::string shown(const std::vector<Ref<Label>>& labels, int car) {
        return labels[static_cast<std::size_t>(car)]->text;
    }
};

TEST_F(Upgrade, CreationFillsThePanelFromTheStore) {
    openWith(0);
    MainMenuController& g = garage();
    EXPECT_EQ(shown(g.speedText, 0), "200 - 210");
    EXPECT_EQ(shown(g.speedCoinsText, 0), "400");
    // The same share is drawn twice, once by the Upgrader and once by the garage, and both must
    // start from the stored value.
    EXPECT_FLOAT_EQ(Upgrader::instance(rt)->speedFillBar[0]->fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(g.speedProperty[0]->fillAmount, 0.25f);
    EXPECT_EQ(shown(g.nitroCoinsText, 6), std::to_string(store.getInt("nitroCoins6")));
}

TEST_F(Upgrade, FourNitroStepsOfCarSixThenTheCompletionNeedsCoins) {
    openWith(8800);
    openPanel(6);
    // The four prices add up to 8800, exactly the coins given, so the last step leaves 0 and the
    // fifth press cannot meet its price of 4100.
    const int prices[] = {1500, 1900, 2300, 3100};
    int coins = 8800;
    for (int step = 0; step < 4; ++step) {
        EXPECT_EQ(store.getInt("nitroCoins6"), prices[step]) << step;
        // Hidden by hand before each press, so that finding it active afterwards proves that this
        // very step showed it.
        garage().upGradedPanel->setActive(false);
        press("nitro");
        coins -= prices[step];
        EXPECT_EQ(store.getInt("earn"), coins) << step;
        // Counter keys carry the car number twice: 66 for car 6, 00 for car 0.
        EXPECT_EQ(store.getInt("nitroCount66"), step + 1);
        EXPECT_TRUE(garage().upGradedPanel->activeSelf()) << step;
        EXPECT_EQ(label("totalCoins"), std::to_string(coins)) << step;
        EXPECT_EQ(shown(garage().nitroText, 6), store.getText("nitroText6"));
    }
    EXPECT_EQ(store.getInt("earn"), 0);
    EXPECT_EQ(store.getInt("Nitro6"), 210);
    EXPECT_EQ(store.getInt("nitroCoins6"), 4100);
    EXPECT_EQ(shown(garage().nitroCoinsText, 6), "4100");
    EXPECT_FLOAT_EQ(garage().nitroProperty[6]->fillAmount, store.getFloat("NitroFillBar6"));
    EXPECT_FLOAT_EQ(Upgrader::instance(rt)->nitroFillBar[6]->fillAmount,
                    store.getFloat("NitroFillBar6"));
    // The level marks moved with the paid steps, one each.
    EXPECT_EQ(store.getInt("NitroLevel6"), 4);
    // The mark's name holds the car, the kind of upgrade (1 for nitro, 0 for speed) and the level.
    // The mark of the level before must be gone.
    EXPECT_TRUE(active("LevelMark6_1_4"));
    EXPECT_FALSE(active("LevelMark6_1_3"));
    // With no coins left the completion is refused, and price, text and level have to stay as they
    // were.
    press("nitro");
    EXPECT_TRUE(active("lowBalancePanel"));
    EXPECT_EQ(store.getInt("nitroCoins6"), 4100);
    EXPECT_EQ(store.getText("nitroText6"), shown(garage().nitroText, 6));
    EXPECT_EQ(store.getInt("NitroLevel6"), 4);
}

TEST_F(Upgrade, LevelMarksStayWithTheStepsWhenCoinsRunShort) {
    openWith(399);
    openPanel(0);
    press("speed");
    // 399 coins are one short of the first price, 400, so the mark must not run ahead of the paid
    // steps.
    EXPECT_EQ(store.getInt("SpeedLevel0"), 0);
    EXPECT_TRUE(active("LevelMark0_0_0"));
    store.setInt("earn", 400);
    press("speed");
    EXPECT_EQ(store.getInt("SpeedLevel0"), 1);
    EXPECT_EQ(store.getInt("speedCount00"), 1);
    EXPECT_TRUE(active("LevelMark0_0_1"));
}

TEST_F(Upgrade, OneCoinShortChangesNothing) {
    openWith(399);
    openPanel(0);
    press("speed");
    EXPECT_TRUE(active("lowBalancePanel"));
    EXPECT_EQ(store.getInt("earn"), 399);
    EXPECT_EQ(store.getInt("speedCount00"), 0);
    EXPECT_EQ(store.getInt("speed0"), 100);
    press("LowBalanceOk");
    store.setInt("earn", 400);
    press("speed");
    EXPECT_EQ(store.getInt("earn"), 0);
    EXPECT_EQ(store.getInt("speedCount00"), 1);
}

TEST_F(Upgrade, TheCompletionPressShowsUpgradedAndCostsNothing) {
    openWith(0);
    openPanel(2);
    // Sets up car 2 as if its four steps were paid, with a last price of 500 that the 700 coins
    // cover.
    store.setInt("accelCount22", 4);
    store.setInt("accelCoins2", 500);
    store.setInt("earn", 700);
    const std::int32_t value = store.getInt("accel2");
    press("accelarator");
    EXPECT_EQ(store.getInt("earn"), 700);
    // The price drops to 0 on completion. That is why the second press below, made with no coins
    // at all, does not bring up the low balance panel.
    EXPECT_EQ(store.getInt("accelCoins2"), 0);
    EXPECT_EQ(store.getText("accelText2"), "UPGRADED");
    EXPECT_EQ(shown(garage().accelText, 2), "UPGRADED");
    EXPECT_EQ(shown(garage().accelCoinsText, 2), "0");
    EXPECT_EQ(store.getInt("accelCount22"), 4);
    EXPECT_EQ(store.getInt("accel2"), value);
    // This panel announces paid steps; the completion press leaves it closed.
    EXPECT_FALSE(garage().upGradedPanel->activeSelf());
    store.setInt("earn", 0);
    press("accelarator");
    EXPECT_EQ(shown(garage().accelText, 2), "UPGRADED");
    EXPECT_FALSE(active("lowBalancePanel"));
}

TEST_F(Upgrade, TheShownCarIsUpgradedNotTheSelectedOne) {
    openWith(100000);
    openPanel(4);
    press("steering");
    EXPECT_EQ(store.getInt("steeringCount44"), 1);
    // Car 0 is still the selected one, so a step booked to the selection instead of the shown car
    // would appear here.
    EXPECT_EQ(store.getInt("steeringCount00"), 0);
    EXPECT_EQ(store.getInt("vehical"), 0);
}

TEST_F(Upgrade, ThePanelOpensAndClosesWithItsObjects) {
    openWith(0);
    openPanel(3);
    MainMenuController& g = garage();
    EXPECT_TRUE(g.iscameraMove);
    EXPECT_TRUE(g.upgradePanel[3]->activeSelf());
    EXPECT_TRUE(g.colorPickerList[3]->object().activeSelf());
    EXPECT_FALSE(g.upgradeBtn->activeSelf());
    EXPECT_FALSE(g.disableonUpgrade->activeSelf());
    // While the panel is open, the way back to the main page is blocked and the panel's own exit
    // takes its place.
    EXPECT_FALSE(pressable("CarBack"));
    EXPECT_TRUE(pressable("ExitUpgradePanel"));
    press("ExitUpgradePanel");
    EXPECT_FALSE(g.iscameraMove);
    EXPECT_FALSE(g.upgradePanel[3]->activeSelf());
    EXPECT_FALSE(g.colorPickerList[3]->object().activeSelf());
    EXPECT_TRUE(g.upgradeBtn->activeSelf());
    EXPECT_TRUE(g.upgradeHide->activeSelf());
    EXPECT_TRUE(g.property->activeSelf());
    EXPECT_TRUE(pressable("CarBack"));
    // Opened again to try the second exit. ExitUpgradePanel leaves the property display on, while
    // UpgradeExit switches it off.
    press("Upgrade");
    press("UpgradeExit");
    EXPECT_FALSE(g.property->activeSelf());
    EXPECT_FALSE(pressable("UpgradeExit"));
}

} // namespace
} // namespace rr
