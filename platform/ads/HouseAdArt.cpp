/*
 * Builds the widgets of a simulated ad and fills them with a promotion. fullScreen() uses fixed
 * positions on a card, while banner() picks a row or a column from the strip's proportions and
 * sizes everything from its width and height. Each layout only places parts and records them in
 * Parts; paint() then writes the texts, picture and colours, so the same parts can be painted
 * again with another promotion.
 */
#include "platform/ads/HouseAdArt.h"

#include "platform/runtime/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace rr {

namespace {
constexpr UiColor gold{1.0f, 0.8f, 0.25f, 1.0f};
constexpr UiColor ink{0.08f, 0.08f, 0.12f, 1.0f};
constexpr UiColor softWhite{1.0f, 1.0f, 1.0f, 0.85f};
constexpr UiColor cornerGrey{0.72f, 0.72f, 0.78f, 1.0f};

Image& image(SceneObject& parent, const char* name, const UiRect& rect, const UiColor& color) {
    Image& i = parent.addChild(name).add<Image>();
    i.rect = rect;
    i.color = color;
    return i;
}

Label& label(SceneObject& parent, const char* name, const UiRect& rect, float size,
             Label::Align align, const UiColor& color = {}) {
    Label& l = parent.addChild(name).add<Label>();
    l.rect = rect;
    l.fontSize = size;
    l.align = align;
    l.color = color;
    return l;
}

// The call to play: a pill of its own colour with the action word on it.
void button(HouseAdArt::Parts& parts, SceneObject& parent, const UiRect& rect, float size,
            const UiColor& color) {
    Image& pill = image(parent, "AdPromoButton", rect, color);
    parts.button = &pill;
    // The action label is a child of the pill, so its rect starts at 0, 0 and covers the pill
    // exactly.
    parts.action = &label(pill.object(), "AdPromoAction", {0.0f, 0.0f, rect.width, rect.height},
                          size, Label::Align::Center, ink);
}

// Wide strips (the usual banners) in a row: picture, title over line, the call to play.
HouseAdArt::Parts row(SceneObject& root, float w, float h) {
    HouseAdArt::Parts parts;
    // For a strip of 1000 by 100, the picture is 80 square at x 40, the pill is 250 wide at x 690,
    // and the text starts at 140 and is 530 wide, which leaves gaps of 20 on both sides of it.
    const float side = 0.8f * h;
    const float left = 40.0f; // the strip's own dark edge shows either side
    parts.picture = &image(root, "AdPromoPicture", {left, 0.1f * h, side, side}, {});
    const float pillWidth = std::min(260.0f, 0.25f * w);
    const float pillX = w - 60.0f - pillWidth;
    const float textX = left + side + 20.0f;
    // The floor of 10 keeps the width positive on short strips: at 260 by 100 the pill starts at
    // 135 and the text at 140, which would otherwise give -25.
    const float textWidth = std::max(pillX - 20.0f - textX, 10.0f);
    parts.title = &label(root, "AdPromoTitle", {textX, 0.1f * h, textWidth, 0.46f * h}, 0.34f * h,
                         Label::Align::Left);
    parts.line = &label(root, "AdPromoLine", {textX, 0.56f * h, textWidth, 0.32f * h}, 0.2f * h,
                        Label::Align::Left, softWhite);
    button(parts, root, {pillX, 0.22f * h, pillWidth, 0.56f * h}, 0.24f * h, gold);
    return parts;
}

// Tall rectangles in a column: picture on top, then the title, the line and the call.
HouseAdArt::Parts column(SceneObject& root, float w, float h) {
    HouseAdArt::Parts parts;
    // Height normally sets the size, and the width limit takes over when w is below 0.6 of h. At
    // 600 by 500 the side is 180, so the picture ends at y 220, above the title at 240; at 300 by
    // 600 the width caps it at 180 instead of 216.
    const float side = std::min(0.36f * h, 0.6f * w);
    parts.picture = &image(root, "AdPromoPicture", {0.5f * (w - side), 0.08f * h, side, side}, {});
    parts.title = &label(root, "AdPromoTitle", {20.0f, 0.48f * h, w - 40.0f, 0.14f * h}, 0.1f * h,
                         Label::Align::Center);
    parts.line = &label(root, "AdPromoLine", {20.0f, 0.62f * h, w - 40.0f, 0.09f * h}, 0.05f * h,
                        Label::Align::Center, softWhite);
    button(parts, root, {0.25f * w, 0.75f * h, 0.5f * w, 0.15f * h}, 0.07f * h, gold);
    return parts;
}
} // namespace

HouseAdArt::Parts HouseAdArt::fullScreen(SceneObject& root, const HousePromotion& promotion) {
    Parts parts;
    // The other parts are children of the card and placed relative to it, so the picture at 70, 60
    // lands at 160, 170 in the root. This is the only layout that sets parts.card, which paint()
    // uses to choose the picture's colour.
    Image& card = image(root, "AdPromoCard", {90.0f, 110.0f, 1100.0f, 500.0f}, {});
    parts.card = &card;
    SceneObject& c = card.object();
    parts.picture = &image(c, "AdPromoPicture", {70.0f, 60.0f, 380.0f, 380.0f}, {});
    parts.title =
        &label(c, "AdPromoTitle", {500.0f, 70.0f, 560.0f, 110.0f}, 76.0f, Label::Align::Left);
    parts.line = &label(c, "AdPromoLine", {500.0f, 190.0f, 560.0f, 70.0f}, 34.0f,
                        Label::Align::Left, softWhite);
    button(parts, c, {500.0f, 320.0f, 340.0f, 96.0f}, 42.0f, gold);
    paint(parts, promotion);
    return parts;
}

HouseAdArt::Parts HouseAdArt::banner(SceneObject& root, const HousePromotion& promotion,
                                     const std::string& network, float width, float height) {
    // A strip must be more than 2.5 times as wide as it is high to become a row: 728 by 90 does
    // (225 < 728), 300 by 250 does not (625 > 300), and an exact 2.5 gives a column.
    Parts parts = height * 2.5f < width ? row(root, width, height) : column(root, width, height);
    paint(parts, promotion);
    // Above the call to play, which leaves the title its whole row.
    const UiRect pill = parts.button.get()->rect;
    // The name starts at y 2 and must end at least 1 above the pill. In a row 100 high the pill is
    // at y 22, so the full 16 fits; at 50 high it is at y 11 and the name shrinks to 8.
    const float nameHeight = 16.0f;
    networkLabel(root, "AdBannerText",
                 {pill.x, 2.0f, width - 10.0f - pill.x, std::min(nameHeight, pill.y - 3.0f)}, 14.0f,
                 true)
        .text = network;
    return parts;
}

// Parts that are unset or already gone are skipped, so one routine serves banners, which have no
// card, as well as the full-screen ad.
void HouseAdArt::paint(const Parts& parts, const HousePromotion& promotion) {
    if (Image* card = parts.card.get())
        card->color = promotion.color;
    if (Image* picture = parts.picture.get()) {
        picture->picture = promotion.picture;
        // On the card the picture is white; on a dark strip it takes the promotion's colour.
        picture->color = parts.card ? UiColor{} : promotion.color;
        // No picture named: nothing there, rather than a plain block.
        if (promotion.picture.empty())
            picture->color.a = 0.0f;
    }
    if (Label* title = parts.title.get())
        title->text = promotion.title;
    if (Label* line = parts.line.get())
        line->text = promotion.line;
    if (Label* action = parts.action.get())
        action->text = promotion.action;
}

// The label comes back without text; the caller writes the network's name or the ad's title into
// it.
Label& HouseAdArt::networkLabel(SceneObject& root, const char* name, const UiRect& rect,
                                float fontSize, bool alignRight) {
    return label(root, name, rect, fontSize, alignRight ? Label::Align::Right : Label::Align::Left,
                 cornerGrey);
}

} // namespace rr
