/*
 * Builds the garage scene: play services, upgrade handlers, menu controller, showroom world, and a
 * canvas with its pages, panels and tutorial. A Garage struct of references goes from builder to
 * builder, and each stores the widgets it makes in the controller's fields, through which the
 * controller can show, hide and fill them. Lists indexed by car or tutorial step are filled in
 * index order, which has to stay so. The main page is left active, while the showroom, the modal
 * panels and the tutorial steps start hidden. What is added to the canvas later lies over what
 * came before.
 */
#include "scenes/MainScene.h"

#include "ads/FreeCash1.h"
#include "ads/FreeCash2.h"
#include "ads/FreeCash3.h"
#include "ads/FreeCash4.h"
#include "ads/FreeCashScript.h"
#include "content/CarModels.h"
#include "garage/MainMenuController.h"
#include "garage/Upgrader.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/IconNames.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiQuery.h"
#include "scenes/GarageKit.h"
#include "scenes/SceneSettings.h"
#include "scenes/ScreenKit.h"
#include "scenes/SettingsPanelLayout.h"
#include "scenes/ShowroomWorld.h"
#include "scenes/UpgradePanelLayout.h"
#include "services/GPGManager.h"
#include "shell/DeviceWords.h"
#include "shell/SaveNoticeBanner.h"
#include "upgrades/UpgradeLevelInc.h"

#include <array>
#include <string>
#include <vector>

namespace rr {

using namespace garagekit;

namespace {

// ---- the main page --------------------------------------------------------------------------

// A counter: an icon and a number on a small card.
Label& counter(SceneObject& parent, const std::string& name, float x, float y,
               std::string_view picture, UiColor tint) {
    // The icon and the number are children of the card and placed from its corner, so x and y move
    // all three together.
    Image& box = ScreenKit::panel(parent, name + "Box", {x, y, 210, 56}, card);
    icon(box.object(), name + "Icon", {10, 8, 40, 40}, picture, tint);
    return leftLabel(box.object(), name, {60, 8, 140, 40}, "0", 30.0f);
}

// Both pages show the same three counters, so the page's name picks the widget names: the coin
// label is \"coinsText\" on \"MainBg\" and \"totalCoins\" elsewhere. Renaming the main page object
// would give its labels the showroom's names. The labels come back through the reference
// parameters because the two pages store them in different controller fields.
void counters(SceneObject& page, float y, Label*& coins, Label*& score, Label*& stars) {
    coins = &counter(page, page.name() == "MainBg" ? "coinsText" : "totalCoins", 20, y,
                     IconNames::coin, gold);
    stars = &counter(page, page.name() == "MainBg" ? "StarText" : "totalStarText", 240, y,
                     IconNames::star, gold);
    Image& box = ScreenKit::panel(page, page.name() + "ScoreBox", {460, y, 230, 56}, card);
    leftLabel(box.object(), page.name() + "ScoreCaption", {12, 8, 90, 40}, "Score", 24.0f).color =
        gold;
    score = &leftLabel(box.object(), page.name() == "MainBg" ? "scoreText" : "totalCarSoretext",
                       {100, 8, 120, 40}, "0", 30.0f);
}

void promotions(Garage& g, SceneObject& page) {
    leftLabel(page, "MoreGames", {20, 600, 300, 30}, "More games", 22.0f).color = gold;
    const std::array<const char*, 4> names{"Promo1", "Promo2", "Promo3", "Promo4"};
    // The buttons stand 110 units apart, from x 20 to x 350. Each is 96 wide, which leaves 14
    // units between two.
    for (std::size_t i = 0; i < names.size(); ++i) {
        Button& b = ScreenKit::button(page, names[i],
                                      {20.0f + 110.0f * static_cast<float>(i), 635, 96, 64}, "");
        // The click keeps a Ref and asks it for the controller at each press, so a press after the
        // controller is gone does nothing. The button's name is copied into the closure, as it is
        // also what tells openPromotion() which promotion was pressed.
        b.onClick([menu = Ref<MainMenuController>(&g.menu), name = std::string(names[i])] {
            if (MainMenuController* live = menu.get())
                live->openPromotion(name);
        });
        b.picture = std::string(IconNames::car);
        b.color = grey;
    }
}

void mainPage(Garage& g) {
    SceneObject& page = g.canvas.addChild("MainBg");
    Label *coins = nullptr, *score = nullptr, *stars = nullptr;
    counters(page, contentTop, coins, score, stars);
    g.menu.coinsText = coins;
    g.menu.scoreText = score;
    g.menu.StarText = stars;
    Label& title =
        ScreenKit::label(page, "GarageTitle", {0, contentTop + 70, 1280, 70}, "RAMP RUSH", 64.0f);
    title.color = accent;
    SaveNoticeBanner::place(page, {280, contentTop + 150, 720, 60});
    // The right column steps down by 70 for buttons 56 high, from y 110 for Quit to y 460 for Sign
    // in, which ends at 516. One more button would fit, from 530 to 586, before the column meets
    // Play at 600.
    const float x = 1040.0f;
    float y = contentTop;
    Button& quit = ScreenKit::bound(page, "Exit", {x, y, 220, 56}, "Quit", g.menu,
                                    &MainMenuController::askToQuit);
    quit.color = red;
    quit.back = true; // Esc on the main page asks whether to quit
    y += 70;
    ScreenKit::bound(page, "Setting", {x, y, 220, 56}, "Settings", g.menu,
                     &MainMenuController::openSettings)
        .color = grey;
    y += 70;
    Button& free = ScreenKit::bound(page, "FreeCoins", {x, y, 220, 56}, "Free coins", g.menu,
                                    &MainMenuController::openFreeCoins);
    free.picture = std::string(IconNames::coin);
    free.color = green;
    y += 70;
    ScreenKit::bound(page, "LeaderBoard", {x, y, 220, 56}, "Leaderboard", g.menu,
                     &MainMenuController::LeaderBoard)
        .color = grey;
    y += 70;
    ScreenKit::bound(page, "Achievement", {x, y, 220, 56}, "Achievements", g.menu,
                     &MainMenuController::Achievement)
        .color = grey;
    y += 70;
    // This press goes to the play services manager and not to the controller, so it is not bound
    // like the others. The manager is looked up at the press, through the controller's runtime,
    // and without one the press does nothing.
    Button& signin = ScreenKit::button(page, "Signin", {x, y, 220, 56}, "Sign in");
    signin.onClick([menu = Ref<MainMenuController>(&g.menu)] {
        if (MainMenuController* live = menu.get())
            if (GPGManager* gpg = GPGManager::Instance(live->runtime()))
                gpg->Signin();
    });
    g.menu.signinBtn = &signin;
    Button& play = ScreenKit::bound(page, "Play", {1000, 600, 260, 96}, "PLAY", g.menu,
                                    &MainMenuController::openShowroom);
    play.color = accent;
    play.picture = std::string(IconNames::arrowRight);
    promotions(g, page);
    g.menu.MainBg = &page;
}

// ---- the showroom page ----------------------------------------------------------------------

// One car's stats: the four bars of the showroom (the controller's *Property arrays).
SceneObject& carStats(Garage& g, SceneObject& parent, int car) {
    // Each call adds one bar to each of the four controller lists, so the calls must run from car
    // 0 upward: entry 3 of speedProperty is the bar of car 3 only if three calls came before.
    // Captions and lists are paired by position, so a change in the order of one needs the same
    // change in the other.
    SceneObject& stats = parent.addChild("properties" + std::to_string(car));
    const std::array<const char*, 4> captions{"Top speed", "Nitro", "Acceleration", "Steering"};
    std::array<std::vector<Ref<Image>>*, 4> bars{&g.menu.speedProperty, &g.menu.nitroProperty,
                                                 &g.menu.accelProperty, &g.menu.strProperty};
    for (std::size_t a = 0; a < captions.size(); ++a) {
        // The rows start at 50, 106, 162 and 218. The last bar ends at 260, inside the card's
        // height of 290.
        const float y = 50.0f + 56.0f * static_cast<float>(a);
        const std::string n = std::to_string(car) + "_" + std::to_string(a);
        leftLabel(stats, "StatCaption" + n, {16, y, 240, 26}, captions[a], 20.0f);
        ScreenKit::panel(stats, "StatBack" + n, {16, y + 28, 248, 14}, barBack);
        // The bar has the same rectangle as its dark back, so the back shows wherever the fill
        // does not reach. It starts empty.
        Image& bar = ScreenKit::panel(stats, "StatBar" + n, {16, y + 28, 248, 14}, accent);
        bar.fillAmount = 0.0f;
        bars[a]->push_back(&bar);
    }
    stats.setActive(false);
    return stats;
}

void carButtons(Garage& g, SceneObject& list) {
    ScreenKit::panel(list, "CarListBack", {10, contentTop + 70, 250, 452}, card);
    for (int i = 0; i < offeredCars; ++i) {
        // Ten rows of 44 start at y 190 and the last at 586. Its glow ends at 626, just inside the
        // card behind the list, which spans 180 to 632, so an eleventh car would need a taller
        // card.
        const float y = contentTop + 80.0f + 44.0f * static_cast<float>(i);
        // The glow reaches 4 units past the button at the sides and 3 above and below. It is made
        // before the button so that the button covers it and only a gold rim shows.
        Image& glow =
            ScreenKit::panel(list, "highlighter" + std::to_string(i), {16, y - 2, 238, 42}, gold);
        glow.object().setActive(false);
        g.menu.highlighter.push_back(&glow);
        Button& b = ScreenKit::button(list, "Car" + std::to_string(i), {20, y + 1, 230, 36},
                                      std::string(CarModels::name(i)));
        b.color = cardLight;
        // The index is captured by value, since the loop variable is gone when a row is pressed.
        // The controller's right() is given the car of that row, not a step to the next one.
        b.onClick([menu = Ref<MainMenuController>(&g.menu), i] {
            if (MainMenuController* live = menu.get())
                live->right(i);
        });
    }
}

void namePlates(Garage& g, SceneObject& parent) {
    for (int i = 0; i < offeredCars; ++i) {
        // The plates share one rectangle, so only one should be active at a time. Their position
        // in CarsNames is the car index.
        Image& plate = ScreenKit::panel(parent, "CarsNames" + std::to_string(i),
                                        {440, contentTop + 70, 400, 60}, card);
        ScreenKit::label(plate.object(), "CarName" + std::to_string(i), {0, 6, 400, 48},
                         std::string(CarModels::name(i)), 36.0f)
            .color = gold;
        plate.object().setActive(false);
        g.menu.CarsNames.push_back(&plate);
    }
}

// The lock, the price and the star requirement of a locked car, above the buy button.
void lockBadges(Garage& g, SceneObject& page) {
    Image& lock = icon(page, "_lock", {610, 470, 60, 60}, IconNames::lock, gold);
    lock.object().setActive(false);
    g.menu._lock = &lock.object();
    // The price frame and the star panel further down have the same rectangle, so showing both at
    // once would draw one over the other.
    Image& frame = ScreenKit::panel(page, "priceLabel", {520, 540, 240, 50}, card);
    icon(frame.object(), "priceCoin", {10, 7, 36, 36}, IconNames::coin, gold);
    frame.object().setActive(false);
    g.menu.priceLabel = &frame.object();
    // The price text hangs on the page and not on the frame, so the two have to be shown and
    // hidden separately. The star text is a child of its panel and goes with it.
    Label& price = ScreenKit::label(page, "priceText", {560, 544, 190, 42}, "", 30.0f);
    price.object().setActive(false);
    g.menu.priceText = &price;
    Image& star = ScreenKit::panel(page, "CarStar", {520, 540, 240, 50}, card);
    icon(star.object(), "CarStarIcon", {10, 7, 36, 36}, IconNames::star, gold);
    g.menu.CarStarText =
        &ScreenKit::label(star.object(), "CarStarText", {50, 4, 180, 42}, "", 30.0f);
    star.object().setActive(false);
    g.menu.CarStar = &star.object();
}

// Select is put under hideOnUpgrade, so it disappears with the car list when that object is
// switched off. Back and Upgrade hang on the page itself and stay.
void showroomButtons(Garage& g, SceneObject& page, SceneObject& hideOnUpgrade) {
    Button& back = ScreenKit::bound(page, "CarBack", {20, 640, 200, 64}, "Back", g.menu,
                                    &MainMenuController::Back);
    back.picture = std::string(IconNames::arrowLeft);
    back.color = grey;
    back.back = true;
    g.menu.simpleExit = &back;
    Button& next = ScreenKit::bound(hideOnUpgrade, "nextbtn", {1040, 630, 220, 76}, "Select",
                                    g.menu, &MainMenuController::BuyVehical);
    next.color = accent;
    g.menu.nextbtn = &next.object();
    // The one button has two faces, each a picture and a caption. Its press goes to BuyVehical
    // whichever face it shows, so the method has to tell the two cases apart, not the button.
    g.menu.nextSprite = {std::string(IconNames::arrowRight), "Select"};
    g.menu.buySprite = {std::string(IconNames::coin), "Buy"};
    Button& upgrade = ScreenKit::bound(page, "Upgrade", {1040, 550, 220, 64}, "Upgrade", g.menu,
                                       &MainMenuController::openUpgradePanel);
    upgrade.picture = std::string(IconNames::arrowUp);
    upgrade.color = green;
    g.menu.upgradeBtn = &upgrade.object();
}

void showroomPage(Garage& g) {
    SceneObject& page = g.canvas.addChild("CarBg");
    Label *coins = nullptr, *score = nullptr, *stars = nullptr;
    counters(page, contentTop, coins, score, stars);
    g.menu.totalCoins = coins;
    g.menu.totalCarSoretext = score;
    g.menu.totalStarText = stars;
    // This holder groups the car list and the Select button, and the next one the name plates, so
    // the controller can hide each group by switching one object.
    SceneObject& hideOnUpgrade = page.addChild("disableonUpgrade");
    carButtons(g, hideOnUpgrade);
    g.menu.disableonUpgrade = &hideOnUpgrade;
    SceneObject& plates = page.addChild("upgradeHide");
    namePlates(g, plates);
    g.menu.upgradeHide = &plates;
    Image& stats = ScreenKit::panel(page, "property", {990, contentTop + 70, 280, 290}, card);
    ScreenKit::label(stats.object(), "StatsTitle", {0, 8, 280, 36}, "Performance", 26.0f).color =
        gold;
    // The returned objects are added in the same loop that fills the bar lists, which keeps
    // properties and the bars on the same car index.
    for (int i = 0; i < offeredCars; ++i)
        g.menu.properties.push_back(&carStats(g, stats.object(), i));
    stats.object().setActive(false);
    g.menu.property = &stats.object();
    lockBadges(g, page);
    showroomButtons(g, page, hideOnUpgrade);
    // Only the main page stays active, so the garage opens there, and this page waits for Play,
    // which calls openShowroom.
    page.setActive(false);
    g.menu.CarBg = &page;
}

// ---- quit, free coins -------------------------------------------------------------

void exitPanel(Garage& g) {
    SceneObject& panel = modal(g.canvas, "_exitPanel", {390, 230, 500, 260});
    SceneObject& box = boxOf(panel);
    ScreenKit::label(box, "ExitText", {0, 50, 500, 60}, "Quit the game?", 40.0f);
    ScreenKit::bound(box, "Yes", {60, 160, 170, 64}, "Yes", g.menu, &MainMenuController::quitGame)
        .color = red;
    // The back flag is on No, so Esc withdraws the question and does not confirm quitting.
    ScreenKit::bound(box, "No", {270, 160, 170, 64}, "No", g.menu, &MainMenuController::stayInGame)
        .back = true;
    g.menu._exitPanel = &panel;
}

// Builds the card of one offer. The offer component is added before the texts are written, because
// the coins and the target are read from its own terms(), so the figures on the card are those of
// the offer. The watch method comes in as a member pointer, since its name differs from one offer
// class to the next.
template <class Offer>
Offer& offerCard(SceneObject& parent, int number, float y, const char* watchName,
                 void (Offer::*watch)()) {
    const std::string n = std::to_string(number);
    Image& panel = ScreenKit::panel(parent, "FreeCash" + n, {30, y, 620, 80}, cardLight);
    SceneObject& object = panel.object();
    Offer& offer = object.add<Offer>();
    const FreeCashOffer::Terms& terms = offer.terms();
    Label& caption = leftLabel(object, "FreeCashCaption" + n, {20, 6, 330, 36},
                               std::to_string(terms.coins) + " coins", 28.0f);
    caption.color = gold;
    // The count is right-aligned in a field that ends at x 70, and \"of N videos\" starts at 76.
    // The two labels read as one line, \"0 of 5 videos\" for a target of 5, and stay together when
    // the count gains a digit.
    Label& count = ScreenKit::label(object, "AdsText" + n, {20, 42, 50, 32}, "0", 24.0f);
    count.align = Label::Align::Right;
    leftLabel(object, "FreeCashTarget" + n, {76, 42, 280, 32},
              "of " + std::to_string(terms.target) + " videos", 24.0f);
    Button& b = ScreenKit::bound(object, watchName, {430, 10, 170, 60}, "Watch", offer, watch);
    b.color = green;
    offer.AdsText = &count;
    return offer;
}

void freeCashPopup(SceneObject& parent, const std::vector<FreeCashOffer*>& offers) {
    SceneObject& popup = modal(parent, "FreeCashPopup", {390, 190, 500, 340});
    SceneObject& box = boxOf(popup);
    ScreenKit::label(box, "FreeCashTitle", {0, 30, 500, 50}, "Free coins!", 40.0f).color = gold;
    Label& amount = ScreenKit::label(box, "FreeCashText", {0, 110, 500, 80}, "", 64.0f);
    // The script sits on the popup it closes, and the Close button is bound to it and not to the
    // menu controller.
    FreeCashScript& script = popup.add<FreeCashScript>();
    script.FreeCashPopup = &popup;
    ScreenKit::bound(box, "CloseFreeCashPopup", {150, 250, 200, 64}, "Close", script,
                     &FreeCashScript::CloseFreeCashPopup)
        .back = true;
    // The offers share one popup and one amount label, so a text written by one offer replaces
    // that of another.
    for (FreeCashOffer* offer : offers) {
        offer->FreeCashPopup = &popup;
        offer->FreeCashText = &amount;
    }
}

void freeCoinsPanel(Garage& g) {
    SceneObject& panel = modal(g.canvas, "freeCoinsPanel", {290, contentTop + 10, 700, 520});
    SceneObject& box = boxOf(panel);
    ScreenKit::label(box, "FreeCoinsTitle", {0, 14, 700, 50}, "Free coins", 40.0f).color = gold;
    const float top = 80.0f;
    // The elements of a braced list are evaluated from left to right, so the cards are created in
    // this order. Their tops are at 80, 170, 260 and 350, and the last ends at 430, 16 units above
    // the Close button.
    std::vector<FreeCashOffer*> offers{
        &offerCard<FreeCash1>(box, 1, top, "WatchAdFor2000", &FreeCash1::WatchAdFor2000),
        &offerCard<FreeCash2>(box, 2, top + 90, "WatchAdFor5000", &FreeCash2::WatchAdFor5000),
        &offerCard<FreeCash3>(box, 3, top + 180, "WatchAdFor15000", &FreeCash3::WatchAdFor15000),
        &offerCard<FreeCash4>(box, 4, top + 270, "WatchAdFor50000", &FreeCash4::WatchAdFor50000),
    };
    ScreenKit::bound(box, "Back", {250, 446, 200, 60}, "Close", g.menu,
                     &MainMenuController::closeFreeCoins)
        .back = true;
    // The popup is a child of the panel so that it is drawn above the cards.
    freeCashPopup(panel, offers);
    g.menu.freeCoinsPanel = &panel;
}

// ---- purchase panels ------------------------------------------------------------------------

void purchasePanels(Garage& g) {
    SceneObject& unlock = modal(g.canvas, "UnlockPanel", {390, 230, 500, 260});
    SceneObject& unlockBox = boxOf(unlock);
    ScreenKit::label(unlockBox, "UnlockText", {0, 50, 500, 60}, "Buy this car?", 40.0f);
    ScreenKit::bound(unlockBox, "UnlockYes", {60, 160, 170, 64}, "Buy", g.menu,
                     &MainMenuController::UnlockYes)
        .color = green;
    // Cancel carries the back flag, so Esc declines the purchase.
    ScreenKit::bound(unlockBox, "UnlockNo", {270, 160, 170, 64}, "Cancel", g.menu,
                     &MainMenuController::UnlockNo)
        .back = true;
    g.menu.UnlockPanel = &unlock;
    SceneObject& lock = modal(g.canvas, "lockPanel", {390, 230, 500, 260});
    SceneObject& lockBox = boxOf(lock);
    ScreenKit::label(lockBox, "Insufficient", {0, 50, 500, 60}, "", 38.0f).color = gold;
    ScreenKit::bound(lockBox, "LockOk", {150, 160, 200, 64}, "OK", g.menu,
                     &MainMenuController::LockOk)
        .back = true;
    g.menu.lockPanel = &lock;
}

// ---- tutorial -------------------------------------------------------------------------------

// A step that points at a button is a coach mark: the garage dims but for the button, which
// keeps taking the finger. Where the button is not on screen yet (the upgrade panel is shut, the
// player is still on the main page), the mark points at the way there instead; where a panel
// the player opened lies over it, at that panel's way back. So no step can leave the player
// facing a screen where nothing answers.
class CoachMarkPath : public Component {
  public:
    // The button the step asks for first, then the ones that lead to it.
    std::vector<std::string> path;

    // Aiming once when the mark appears is not enough: the player can open or close a page while
    // it stands, so the target is worked out again in each late frame.
    void onEnable() override { aim(); }
    void onLateFrame() override { aim(); }

  private:
    // Takes the first name on the path that has a pressable button. With the path \"speed\",
    // \"Upgrade\", \"Play\", the main page offers only Play, so the mark falls there. It moves to
    // Upgrade once the showroom is open, and to speed once the upgrade panel is.
    void aim() {
        Widget* mark = object().get<Widget>();
        if (!mark)
            return;
        for (const std::string& name : path)
            for (Button* button : UiQuery::pressableButtons(runtime(), name)) {
                if (!throughTheHole(*mark, *button))
                    closeWhatCovers(*mark, *button);
                // The first match ends the search even when it is covered. Going on would send the
                // mark back to an earlier step of the way while the wanted button is already on
                // the page.
                return;
            }
        // No button on the path can be pressed at the moment, so the old target is dropped and a
        // later frame tries again.
        mark->spotlight.reset();
    }
    // The spotlight is set before the test, because the question is whether a press gets through
    // with the hole at this button. It stays there when the answer is no, so a caller has to
    // choose another target after a failure.
    bool throughTheHole(Widget& mark, Button& button) {
        mark.spotlight = &button;
        return UiHitTest::reachable(runtime(), button);
    }
    // Points at the topmost way back that the hole would reach; at `wanted` when there is none.
    void closeWhatCovers(Widget& mark, Button& wanted) {
        // The walk runs backwards through the draw order, so the topmost back button is tried
        // first. When one passes, the test has already left the spotlight on it and nothing more
        // is to be done.
        const std::vector<Widget*> order = UiQuery::drawOrder(runtime());
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            if (auto* back = dynamic_cast<Button*>(*it);
                back && back->back && back->pressable() && throughTheHole(mark, *back))
                return;
        // Each failed try left the spotlight on the button it tested, so it has to be set to the
        // wanted one again.
        mark.spotlight = &wanted;
    }
};

// One tutorial step. Its path decides its form in overlay() and fillCard(): an empty path gives a
// plain card with an OK button, a filled one a dimmed screen with a coach mark.
struct Overlay {
    UiRect box;
    // "{Tap}" stands for the verb of the pointer in use ("Tap", "Click").
    const char* text;
    // The button pointed at and the ways to it; none: the step waits for its own OK.
    std::vector<std::string> path;
};
// Indexed by the overlay number the tutorial steps show.
const std::array<Overlay, 9>& overlays() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. A step inserted in the middle shifts the number of those after it, and the tutorial's
    // overlay numbers would have to follow.
    static const std::array<Overlay, 9> table{{
        {{340, 240, 600, 240}, "Welcome to Ramp Rush! Let's get you on the road.", {}},
        {{510, 610, 480, 80}, "{Tap} Play to open the showroom.", {"Play"}},
        {{560, 550, 470, 70},
         "Make your car better: upgrade it in the showroom.",
         {"Upgrade", "Play"}},
        {{560, 633, 470, 70}, "{Tap} Select to drive this car.", {"nextbtn", "Play"}},
        {{440, 250, 250, 130}, "{Tap} Upgrade beside Top speed.", {"speed", "Upgrade", "Play"}},
        {{340, 240, 600, 240}, "Top speed upgraded! Each step makes the car faster.", {}},
        {{440, 500, 250, 130}, "Now upgrade the Steering.", {"steering", "Upgrade", "Play"}},
        {{340, 240, 600, 240}, "Steering upgraded! Sharper turns on every track.", {}},
        {{560, 633, 470, 70}, "All set: {tap} Done.", {"UpgradeExit", "Upgrade", "Play"}},
    }};
    return table;
}

constexpr UiColor tutorialCard{0.05f, 0.1f, 0.25f, 0.95f};

// What a step's card holds: its hand, its line and, for a step that waits for it, its OK.
void fillCard(Garage& g, SceneObject& box, const Overlay& o, const std::string& n) {
    icon(box, "TutHand" + n, {12, 12, 56, 56}, IconNames::hand, gold);
    // The label starts with the mouse wording, \"Click\" in place of \"{Tap}\", and the
    // DeviceWords component is given the full set of lines so that the text can follow the pointer
    // in use.
    const DeviceWords::Lines lines = DeviceWords::pointer(o.text);
    Label& text = leftLabel(box, "TutText" + n, {80, 10, o.box.width - 96, o.box.height - 20},
                            lines.mouse, 26.0f);
    text.object().add<DeviceWords>().lines = lines;
    if (!o.path.empty())
        return;
    // Makes room for the OK button. In a box of 600 by 240 the text would reach down to y 230; now
    // it ends at 130, and OK spans 156 to 220, centred between x 210 and 390.
    text.rect.height = 120;
    ScreenKit::bound(box, "StateOK", {o.box.width / 2 - 90, o.box.height - 84, 180, 64}, "OK",
                     g.menu, &MainMenuController::StateOK)
        .color = accent;
}

// A step with its own OK is a card the rest of the garage stays usable around; a step that
// points at a button dims the garage, with its card on the dim.
Image& overlay(Garage& g, SceneObject& root, const Overlay& o, const std::string& n) {
    // The returned image is the one that gets switched on and off, so it has to be the outermost
    // of the step: the card itself here, but the dim with the card inside it for a step with a
    // path.
    if (o.path.empty()) {
        Image& card = ScreenKit::panel(root, "TutState" + n, o.box, tutorialCard);
        fillCard(g, card.object(), o, n);
        return card;
    }
    Image& dimmed = ScreenKit::backdrop(root, "TutState" + n, {0.0f, 0.0f, 0.0f, 0.45f});
    Image& card = ScreenKit::panel(dimmed.object(), "TutCard" + n, o.box, tutorialCard);
    fillCard(g, card.object(), o, n);
    // The component goes on the dim's own object, because aim() takes the widget of its object as
    // the mark and sets the spotlight on that.
    dimmed.object().add<CoachMarkPath>().path = o.path;
    return dimmed;
}

void tutorialOverlays(Garage& g) {
    SceneObject& root = g.canvas.addChild("TutStates");
    // TutStates gets the order of the table, since a step is shown by its number there. Each one
    // starts hidden until the tutorial asks for it.
    for (std::size_t i = 0; i < overlays().size(); ++i) {
        Image& image = overlay(g, root, overlays()[i], std::to_string(i));
        image.object().setActive(false);
        g.menu.TutStates.push_back(&image);
    }
}

void playServices(Scene& scene, const SceneSettings& settings) {
    GPGManager& gpg = scene.create("GPGManager").add<GPGManager>();
    // The settings are applied right after creation, before the Sign in button that reaches the
    // manager exists.
    settings.playGames.applyTo(gpg);
}

// The prices are listed by car index. The star texts are a shorter list of three, for cars 2, 4
// and 7, so a car index must not be used on it directly.
void settingsData(Garage& g) {
    g.menu.price = g.settings.garage.prices;
    g.menu.CarStars = g.settings.garage.carStars;
    g.menu.storePages = g.settings.storePages;
}
} // namespace

void MainScene::build(Scene& scene, const SceneSettings& settings) {
    playServices(scene, settings);
    // The controller's creation reads the upgrade handler, so the handler comes first.
    Upgrader& upgrader = scene.create("Upgrader").add<Upgrader>();
    UpgradeLevelInc& levels = scene.create("UpgradeLevelInc").add<UpgradeLevelInc>();
    SceneObject& controller = scene.create("MainMenuController");
    MainMenuController& menu = controller.add<MainMenuController>();
    SceneObject& canvas = scene.create("Canvas");
    // This struct holds references and ends with the function, so no callback may keep a reference
    // to it. The click handlers capture a Ref to the controller for that reason.
    Garage g{scene, settings, menu, upgrader, levels, canvas};
    settingsData(g);
    ShowroomWorld::build(g);
    ShowroomWorld::audio(g, controller.runtime());
    mainPage(g);
    showroomPage(g);
    UpgradePanelLayout::build(g);
    SettingsPanelLayout::build(g);
    exitPanel(g);
    freeCoinsPanel(g);
    purchasePanels(g);
    UpgradePanelLayout::notices(g);
    // The steps join the canvas after the pages and panels, so that the dim of a coach mark lies
    // over them and the button is reached through its hole.
    tutorialOverlays(g);
    UpgradePanelLayout::hexFollowsTheShownCar(g);
}

} // namespace rr
