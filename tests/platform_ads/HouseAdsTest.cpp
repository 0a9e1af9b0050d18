/*
 * Checks the game's own promotions that the simulated ad networks draw: their order, the network's
 * name beside them, the fallback card and the banner layout. Full-screen ads and banners take
 * turns from one HouseAds source, which the fixture points at its promotions list. A test puts an
 * ad up, runs frames and reads the named widgets the ad made. A full-screen ad suspends the
 * runtime until closeAd().
 */
#include "SimulatedAdsFixture.h"

#include "platform/ads/AdSimulator.h"
#include "platform/ads/SimulatedBanner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiQuery.h"

#include <string>
#include <vector>

using namespace rr;
using namespace rr::testing;

namespace {

// Builds texts that follow from the title, so a test can derive them: "CAR" gives "CAR line" and
// "CAR action".
HousePromotion promotion(const char* title, const char* picture) {
    HousePromotion p;
    p.title = title;
    p.line = std::string(title) + " line";
    p.action = std::string(title) + " action";
    p.picture = picture;
    return p;
}

const std::vector<HousePromotion> three{promotion("CAREER", "nitro"), promotion("CAR", "car"),
                                        promotion("FREE", "steering-wheel")};

// A widget's rectangle lies inside its parent's (child rectangles are relative to the parent).
bool within(const UiRect& inner, float width, float height) {
    // The far edges get 0.01 of slack for float rounding, the near ones none. A rectangle without
    // area fails, so a collapsed widget does not pass as inside.
    return inner.x >= 0.0f && inner.y >= 0.0f && inner.x + inner.width <= width + 0.01f &&
           inner.y + inner.height <= height + 0.01f && inner.width > 0.0f && inner.height > 0.0f;
}

bool overlap(const UiRect& a, const UiRect& b) {
    // Sharing an edge is no overlap: spans 0 to 10 and 10 to 20 meet in a width of 0.
    const UiRect o = a.intersect(b);
    return o.width > 0.0f && o.height > 0.0f;
}

class HouseAdsTest : public SimulatedAdsTest {
  protected:
    HouseAdsTest() {
        // The lambda reads the member when called, so a test can change promotions while an ad is
        // up.
        networks->simulator().houseAds().setSource([this] { return promotions; });
    }

    template <typename W> W* shown(const char* name) {
        auto found = UiQuery::activeNamed<W>(rt, name);
        return found.empty() ? nullptr : found.front();
    }
    std::string text(const char* name) {
        const Label* l = shown<Label>(name);
        // A missing label gives a text that matches no expectation, so the test fails with a
        // message instead of reading through null.
        return l ? l->text : std::string("<none>");
    }
    // Puts a full-screen ad up and runs one frame; the ad stays until closeAd(), so the calls come
    // in pairs.
    void showAndClose(const std::string& network) {
        AdSimulator::FullScreenAd ad;
        ad.title = network;
        networks->simulator().showFullScreen(std::move(ad));
        rt.frame(step);
    }
    void closeAd() {
        auto buttons = UiQuery::pressableButtons(rt, "AdClose");
        ASSERT_EQ(buttons.size(), 1u);
        buttons.front()->click();
        rt.frame(step);
    }

    std::vector<HousePromotion> promotions = three;
};

TEST_F(HouseAdsTest, FullScreenAdsDrawThePromotionsInTurnWithTheirNetworksName) {
    const struct {
        const char* network;
        const char* promoted;
        const char* picture;
    } cases[] = {
        {"AdMob interstitial", "CAREER", "nitro"},
        {"Chartboost rewarded video", "CAR", "car"},
        {"VideoAds interstitial", "FREE", "steering-wheel"},
        {"Audience interstitial", "CAREER", "nitro"}, // round again
    };
    for (const auto& c : cases) {
        showAndClose(c.network);
        ASSERT_TRUE(rt.suspended()) << c.network;
        EXPECT_EQ(text("AdPromoTitle"), c.promoted) << c.network;
        EXPECT_EQ(text("AdPromoLine"), std::string(c.promoted) + " line");
        EXPECT_EQ(text("AdPromoAction"), std::string(c.promoted) + " action");
        EXPECT_EQ(text("AdTitle"), c.network);
        const auto* picture = dynamic_cast<const Image*>(shown<Widget>("AdPromoPicture"));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->picture, c.picture);
        // The network's name is the small print: in a corner, under the card's title size.
        const Label* name = shown<Label>("AdTitle");
        EXPECT_LT(name->fontSize, shown<Label>("AdPromoTitle")->fontSize / 2.0f);
        EXPECT_GT(name->screenRect().y, 600.0f);
        closeAd();
        EXPECT_FALSE(rt.suspended());
    }
}

TEST_F(HouseAdsTest, ABannerTakesTheNextTurnNamesItsNetworkAndMovesOnWhileItLives) {
    showAndClose("AdMob interstitial"); // CAREER
    closeAd();
    auto banner =
        networks->admob().createBanner("unit", AdMobAdSize::SmartBanner, AdMobAdPosition::Bottom);
    // The full-screen ad used turn 0, so the banner loaded here starts at turn 1.
    banner->load({});
    runFor(1.1);
    EXPECT_EQ(text("AdPromoTitle"), "CAR");
    EXPECT_EQ(text("AdBannerText"), "AdMob banner");

    runFor(SimulatedBanner::turnSeconds);
    EXPECT_EQ(text("AdPromoTitle"), "FREE");
    // What the game promotes may change between turns (a car bought): the turn still moves on.
    promotions.pop_back();
    // The turn count runs on over the shorter list: 3 mod 2 is 1, which is CAR. Starting again
    // would give CAREER.
    runFor(SimulatedBanner::turnSeconds);
    EXPECT_EQ(text("AdPromoTitle"), "CAR"); // turn 3 of two entries
    EXPECT_EQ(text("AdBannerText"), "AdMob banner");
}

TEST_F(HouseAdsTest, WithNothingToPromoteAdsShowTheGamesOwnCard) {
    promotions.clear();
    showAndClose("AdMob interstitial");
    // An empty list from the source falls back to the same card as a HouseAds without a source,
    // tried below.
    EXPECT_EQ(text("AdPromoTitle"), HouseAds::fallback().title);
    EXPECT_EQ(text("AdTitle"), "AdMob interstitial");
    closeAd();
    HouseAds none;
    EXPECT_EQ(none.next().title, HouseAds::fallback().title);
}

// Every size a network can ask for keeps the promotion inside the banner, the network's name
// clear of the call to play, and the title clear of both.
TEST_F(HouseAdsTest, EveryBannerSizeLaysThePromotionOutInsideItsStrip) {
    const AdMobAdSize sizes[] = {AdMobAdSize::Banner, AdMobAdSize::MediumRectangle,
                                 AdMobAdSize::IABBanner, AdMobAdSize::Leaderboard,
                                 AdMobAdSize::SmartBanner};
    for (AdMobAdSize size : sizes) {
        const UiRect rect = SimulatedAdMob::bannerRect(size, AdMobAdPosition::Top);
        const auto strip =
            SimulatedBanner::create(networks->simulator().shared_from_this(), "AdMob banner", rect);
        SceneObject* root = strip->object();
        ASSERT_NE(root, nullptr);
        std::vector<UiRect> parts;
        for (const char* name :
             {"AdPromoPicture", "AdPromoTitle", "AdPromoLine", "AdPromoButton", "AdBannerText"}) {
            SceneObject* part = root->findChild(name);
            ASSERT_NE(part, nullptr) << name;
            // A part is drawn by an Image or a Label. The casts give both branches one type; a
            // part with neither comes out null and stops at the check.
            const Widget* w = part->get<Image>() ? static_cast<Widget*>(part->get<Image>())
                                                 : static_cast<Widget*>(part->get<Label>());
            ASSERT_NE(w, nullptr) << name;
            EXPECT_TRUE(within(w->rect, rect.width, rect.height))
                << name << " in a " << rect.width << "x" << rect.height << " banner";
            parts.push_back(w->rect);
        }
        // These indexes follow the order of the names above, so reordering those changes what is
        // compared. The picture and the line are checked against the strip alone.
        const UiRect &title = parts[1], &button = parts[3], &network = parts[4];
        EXPECT_FALSE(overlap(title, button)) << rect.width << "x" << rect.height;
        EXPECT_FALSE(overlap(network, button)) << rect.width << "x" << rect.height;
        EXPECT_FALSE(overlap(title, network)) << rect.width << "x" << rect.height;
    }
}

} // namespace
