#pragma once

#include "platform/ads/HousePromotion.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Widget.h"

#include <string>

namespace rr {

class Image;
class Label;
class SceneObject;

// How a simulated ad draws one of the game's promotions: a full-screen card, or a banner strip
// of any of the networks' sizes (a wide strip lays out in a row, a medium rectangle in a
// column). The parts carry fixed names ("AdPromoCard", "AdPromoPicture", "AdPromoTitle",
// "AdPromoLine", "AdPromoButton", "AdPromoAction") so tests and pictures can find them. The
// network's own label stays the caller's: small, in a corner.
class HouseAdArt {
  public:
    struct Parts {
        Ref<Image> card;
        Ref<Image> picture;
        Ref<Label> title;
        Ref<Label> line;
        Ref<Image> button;
        Ref<Label> action;
    };

    // Under a full-screen root that spans the reference frame.
    static Parts fullScreen(SceneObject& root, const HousePromotion& promotion);
    // Under a banner's root widget of the given size (its children sit relative to it), with
    // the network's name in "AdBannerText" at the top right, over the call to play.
    static Parts banner(SceneObject& root, const HousePromotion& promotion,
                        const std::string& network, float width, float height);
    // Puts another promotion on parts already laid out (a banner's next turn).
    static void paint(const Parts& parts, const HousePromotion& promotion);
    // The corner label with the network's name, in either kind of ad.
    static Label& networkLabel(SceneObject& root, const char* name, const UiRect& rect,
                               float fontSize, bool alignRight);
};

} // namespace rr
