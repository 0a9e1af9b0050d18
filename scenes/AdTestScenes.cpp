/*
 * Builds two test screens from canvas widgets and the scripts that their buttons call. Each
 * builder makes the canvas and background first, then the script objects, then the buttons,
 * because binding a button needs a reference to an existing script. Widgets also flow the other
 * way: the status label, the two test panels, the offer counters and the shared popup are handed
 * to the scripts as pointers. Later widgets are drawn above earlier ones, so the order of the
 * helper calls in the second screen matters.
 */
#include "scenes/AdTestScenes.h"

#include "ads/AdViewScene.h"
#include "ads/FreeCash1.h"
#include "ads/FreeCash2.h"
#include "ads/FreeCash3.h"
#include "ads/FreeCash4.h"
#include "ads/FreeCashScript.h"
#include "ads/TestScript.h"
#include "ads/Testing.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "scenes/SceneSettings.h"
#include "scenes/ScreenKit.h"

#include <string>

namespace rr {

namespace {
constexpr UiColor slate{0.09f, 0.1f, 0.14f, 1.0f};
constexpr UiColor card{0.16f, 0.18f, 0.26f, 1.0f};
constexpr UiColor gold{1.0f, 0.8f, 0.25f, 1.0f};
// The alpha of 0.6 darkens the cards behind the popup without hiding them.
constexpr UiColor dim{0.0f, 0.0f, 0.0f, 0.6f};

// The content stays between the AdMob banner at the top and the Audience banner at the bottom
// (100 reference units each).
constexpr float contentTop = 120.0f;

// A button that calls a method of a script of the same scene, while that script lives.
void bannerButtons(SceneObject& canvas, AdViewScene& view) {
    // One row for all the buttons: each is 250 wide and starts 270 after the one before, which
    // leaves gaps of 20 and fills x from 100 to 1160.
    const float y = 360.0f;
    ScreenKit::bound(canvas, "ShowBannerTop", {100, y, 250, 80}, "Banner at the top", view,
                     &AdViewScene::ShowBannerTop);
    ScreenKit::bound(canvas, "ShowBannerBottom", {370, y, 250, 80}, "Banner at the bottom", view,
                     &AdViewScene::ShowBannerBottom);
    ScreenKit::bound(canvas, "Hidebanner", {640, y, 250, 80}, "Remove the banner", view,
                     &AdViewScene::Hidebanner);
    ScreenKit::bound(canvas, "NextScene", {910, y, 250, 80}, "Next scene", view,
                     &AdViewScene::NextScene);
}

// Fills the left column, x from 40 to 600. The tops are 220, 290, 360 and 430, and the last row
// ends at 490. The first two rows call Testing, the last two TestScript.
void managerButtons(SceneObject& canvas, Testing& testing, TestScript& test) {
    ScreenKit::label(canvas, "AdManagerCaption", {40, contentTop + 50, 560, 40}, "Ad managers",
                     28.0f);
    const float row = 70.0f;
    float y = contentTop + 100;
    ScreenKit::bound(canvas, "ShowAd1", {40, y, 270, 60}, "AdMob banner", testing,
                     &Testing::ShowAd1);
    ScreenKit::bound(canvas, "ShowAd2", {330, y, 270, 60}, "Hide AdMob banner", testing,
                     &Testing::ShowAd2);
    y += row;
    ScreenKit::bound(canvas, "ShowAd3", {40, y, 270, 60}, "Sequence 0", testing, &Testing::ShowAd3);
    ScreenKit::bound(canvas, "ShowAd4", {330, y, 270, 60}, "Sequence 1", testing,
                     &Testing::ShowAd4);
    y += row;
    ScreenKit::bound(canvas, "Fun01", {40, y, 270, 60}, "Panel 1", test, &TestScript::Fun01);
    ScreenKit::bound(canvas, "Fun02", {330, y, 270, 60}, "Panel 2", test, &TestScript::Fun02);
    y += row;
    ScreenKit::bound(canvas, "Showads", {40, y, 560, 60}, "Every Audience ad in a row", test,
                     &TestScript::Showads);
}

// Both panels take the same rectangle, starting at 500, just under the last button row. They are
// alternatives, so showing both would leave the first one covered.
void testPanels(SceneObject& canvas, TestScript& test) {
    const UiRect area{40, contentTop + 380, 560, 100};
    Image& one = ScreenKit::panel(canvas, "panel01", area, {0.2f, 0.45f, 0.3f, 1.0f});
    ScreenKit::label(one.object(), "Panel01Text", {0, 0, area.width, area.height}, "Panel 1",
                     30.0f);
    Image& two = ScreenKit::panel(canvas, "panel02", area, {0.45f, 0.25f, 0.45f, 1.0f});
    ScreenKit::label(two.object(), "Panel02Text", {0, 0, area.width, area.height}, "Panel 2",
                     30.0f);
    // Panel 2 is made second and would hide panel 1, so it starts switched off.
    two.object().setActive(false);
    test.panel01 = &one.object();
    test.panel02 = &two.object();
}

// The two things an offer needs to announce a payout. The pointers refer to objects of the scene;
// the struct owns neither.
struct FreeCashPopupParts {
    SceneObject* popup;
    Label* amount;
};

// Builds the one popup that the offers share. The amount label starts empty and the word "coins"
// is a separate label, so the amount needs no unit of its own.
FreeCashPopupParts freeCashPopup(SceneObject& canvas) {
    Image& shade = ScreenKit::backdrop(canvas, "FreeCashPopup", dim);
    SceneObject& popup = shade.object();
    Image& box = ScreenKit::panel(popup, "FreeCashBox", {390, 190, 500, 340}, card);
    ScreenKit::label(box.object(), "FreeCashTitle", {0, 30, 500, 50}, "Free coins!", 40.0f).color =
        gold;
    Label& amount = ScreenKit::label(box.object(), "FreeCashText", {0, 110, 500, 80}, "", 64.0f);
    ScreenKit::label(box.object(), "FreeCashCoins", {0, 190, 500, 40}, "coins", 28.0f);
    // The script sits on the same object that it is given as its popup.
    FreeCashScript& script = popup.add<FreeCashScript>();
    script.FreeCashPopup = &popup;
    ScreenKit::bound(box.object(), "CloseFreeCashPopup", {150, 250, 200, 64}, "Close", script,
                     &FreeCashScript::CloseFreeCashPopup)
        .back = true;
    popup.setActive(false);
    return {&popup, &amount};
}

// One offer card: what it pays, its counter, and its watch button.
template <class Offer>
Offer& offerCard(SceneObject& canvas, int number, float y, const char* watchName,
                 void (Offer::*watch)()) {
    // The number keeps the object names of the cards apart: card 2 becomes FreeCash2, with
    // FreeCashCaption2, AdsText2 and FreeCashTarget2 inside.
    const std::string n = std::to_string(number);
    Image& panel = ScreenKit::panel(canvas, "FreeCash" + n, {660, y, 580, 90}, card);
    SceneObject& object = panel.object();
    // The offer is added before the labels because their texts come from its terms. The card
    // therefore shows the offer's own figures instead of a second copy kept here.
    Offer& offer = object.add<Offer>();
    const FreeCashOffer::Terms& terms = offer.terms();
    Label& caption = ScreenKit::label(object, "FreeCashCaption" + n, {20, 8, 330, 40},
                                      std::to_string(terms.coins) + " coins", 30.0f);
    caption.align = Label::Align::Left;
    caption.color = gold;
    // The counter is right-aligned and ends at x 80, and the target is left-aligned from 85, so
    // the two read as one phrase. Being a separate label, the counter can change without
    // rebuilding the rest.
    Label& counter = ScreenKit::label(object, "AdsText" + n, {20, 48, 60, 36}, "0", 26.0f);
    counter.align = Label::Align::Right;
    Label& target = ScreenKit::label(object, "FreeCashTarget" + n, {85, 48, 265, 36},
                                     "of " + std::to_string(terms.target) + " videos", 26.0f);
    target.align = Label::Align::Left;
    ScreenKit::bound(object, watchName, {380, 12, 180, 66}, "Watch", offer, watch);
    offer.AdsText = &counter;
    return offer;
}

void freeCashOffers(SceneObject& canvas) {
    ScreenKit::label(canvas, "FreeCashCaption", {660, contentTop + 50, 580, 40}, "Free coins",
                     28.0f);
    // The cards are 90 high and 100 apart, with tops at 220, 320, 420 and 520, so the last one
    // ends at 610.
    const float top = contentTop + 100;
    const float row = 100.0f;
    FreeCashOffer* offers[] = {
        &offerCard<FreeCash1>(canvas, 1, top, "WatchAdFor2000", &FreeCash1::WatchAdFor2000),
        &offerCard<FreeCash2>(canvas, 2, top + row, "WatchAdFor5000", &FreeCash2::WatchAdFor5000),
        &offerCard<FreeCash3>(canvas, 3, top + 2 * row, "WatchAdFor15000",
                              &FreeCash3::WatchAdFor15000),
        &offerCard<FreeCash4>(canvas, 4, top + 3 * row, "WatchAdFor50000",
                              &FreeCash4::WatchAdFor50000),
    };
    // The popup comes last so that it is drawn above the cards.
    const FreeCashPopupParts popup = freeCashPopup(canvas);
    // A second pass is needed because the popup does not exist yet while the cards are being made.
    for (FreeCashOffer* offer : offers) {
        offer->FreeCashPopup = popup.popup;
        offer->FreeCashText = popup.amount;
    }
}
} // namespace

void AdTestScenes::nativeBanner(Scene& scene, const SceneSettings& settings) {
    SceneObject& canvas = scene.create("Canvas");
    ScreenKit::backdrop(canvas, "Background", slate);
    ScreenKit::label(canvas, "Title", {0, contentTop + 10, 1280, 60}, "Native banner ad test",
                     44.0f);
    Label& status = ScreenKit::label(canvas, "statusLabel", {100, 250, 1080, 60}, "", 30.0f);
    AdViewScene& view = scene.create("AdViewScene").add<AdViewScene>();
    // The view gets its ad settings and status label before its buttons are made.
    settings.ads.applyTo(view);
    view.statusLabel = &status;
    bannerButtons(canvas, view);
}

void AdTestScenes::adTest(Scene& scene) {
    SceneObject& canvas = scene.create("Canvas");
    ScreenKit::backdrop(canvas, "Background", slate);
    ScreenKit::label(canvas, "Title", {0, contentTop, 1280, 50}, "Ad test", 40.0f);
    Testing& testing = scene.create("Testing").add<Testing>();
    TestScript& test = scene.create("TestScript").add<TestScript>();
    managerButtons(canvas, testing, test);
    testPanels(canvas, test);
    // The offers come last so that their popup also covers the manager buttons and the test
    // panels.
    freeCashOffers(canvas);
}

} // namespace rr
