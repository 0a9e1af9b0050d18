/*
 * Draws the widgets as ImGui draw-list shapes, once per frame. paint() walks them in drawing
 * order, converts each rectangle to window units, cuts it to its scroll view and passes it to the
 * painter for its type. The painters share the draw list, the letterbox and the pointer's target,
 * all set by paint(), so they belong inside a paint() call. Labels and captions take one path:
 * fittedSize() searches for a size, drawText() wraps and draws, and the measured rectangle goes
 * into texts. Text fields and colour pickers are live ImGui items whose changes go back to the
 * widgets instead of being drawn only.
 */
#include "platform/window/WidgetPainter.h"

#include "platform/app/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiQuery.h"
#include "platform/window/FontSet.h"
#include "platform/window/VectorIcons.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <string_view>

namespace rr {

namespace {
constexpr UiColor sliderTrack{0.25f, 0.26f, 0.3f, 1.0f};
constexpr UiColor sliderFill{0.2f, 0.45f, 0.85f, 1.0f};
constexpr UiColor knobColor{0.96f, 0.96f, 0.96f, 1.0f};
constexpr UiColor darkText{0.08f, 0.08f, 0.1f, 1.0f};
constexpr UiColor lightText{1.0f, 1.0f, 1.0f, 1.0f};
// The frame around what a tutorial picture points at.
constexpr UiColor coachMarkEdge{1.0f, 0.8f, 0.25f, 1.0f};

// ImGui's conversion clamps each channel to 0..1, so an out-of-range colour saturates instead of
// wrapping round.
ImU32 toU32(const UiColor& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// Scales the channels but leaves alpha alone, so the shaded colour covers as much as the original:
// 0.8 by 0.75 gives 0.6.
UiColor shade(const UiColor& c, float factor) {
    return UiColor{c.r * factor, c.g * factor, c.b * factor, c.a};
}

UiColor lighten(const UiColor& c, float amount) {
    return UiColor{c.r + (1.0f - c.r) * amount, c.g + (1.0f - c.g) * amount,
                   c.b + (1.0f - c.b) * amount, c.a};
}

// A control that cannot be pressed is drawn washed out and half transparent.
UiColor dimmed(const UiColor& c) {
    // Each channel goes halfway to the mean of the three: pure red has a mean of 0.33 and becomes
    // about (0.67, 0.17, 0.17) at half its alpha.
    const float grey = (c.r + c.g + c.b) / 3.0f;
    return UiColor{(c.r + grey) * 0.5f, (c.g + grey) * 0.5f, (c.b + grey) * 0.5f, c.a * 0.5f};
}

// The weights sum to 1, so white gives 1. paintButton() compares the result with 0.6: pure yellow
// (0.886) gets dark text, pure green (0.587) light text.
float luminance(const UiColor& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

ImVec2 minOf(const UiRect& r) {
    return ImVec2(r.x, r.y);
}
ImVec2 maxOf(const UiRect& r) {
    return ImVec2(r.x + r.width, r.y + r.height);
}

// Tests the bound before reading, so `end` itself is never read; the text need not be
// null-terminated.
const char* skipSpaces(const char* s, const char* end) {
    while (s < end && *s == ' ')
        ++s;
    return s;
}

// The next line of a paragraph, broken at a word where it would be wider than `width`.
const char* lineEndOf(const ImFont& font, float size, const char* begin, const char* end,
                      float width) {
    // The wrap call takes a scale, not a size: 16 pixels from a font built at 32 passes 0.5.
    const char* cut = font.CalcWordWrapPositionA(size / font.FontSize, begin, end, width);
    // Returning `begin` would keep layOut() on the same spot forever, so the result must lie past
    // it.
    if (cut > begin)
        return cut;
    // A single word wider than the line: keep at least one whole character.
    const char* next = begin + 1;
    // UTF-8 continuation bytes look like 10xxxxxx. Passing over them keeps the cut between
    // characters: a two-byte letter is taken whole.
    while (next < end && (static_cast<unsigned char>(*next) & 0xC0) == 0x80)
        ++next;
    return next;
}

// Points into the caller's text and owns nothing, so the text must outlive the lines.
struct TextLine {
    const char* begin;
    const char* end;
};

// Splits at newlines first, then wraps each paragraph. There is at least one line in the result,
// even for empty text, and a newline at the very end adds an empty last line.
std::vector<TextLine> layOut(const ImFont& font, float size, std::string_view text, float width) {
    std::vector<TextLine> lines;
    const char* s = text.data();
    const char* end = text.data() + text.size();
    for (;;) {
        const char* paragraphEnd = std::find(s, end, '\n');
        // An empty paragraph skips the loop below, so its line is added here; "a\n\nb" gives three
        // lines and the blank one keeps its height.
        if (s == paragraphEnd)
            lines.push_back({s, s});
        while (s < paragraphEnd) {
            const char* cut = lineEndOf(font, size, s, paragraphEnd, width);
            const char* visibleEnd = cut;
            // Spaces before the break would count in the measured width and push centred and
            // right-aligned lines off their place.
            while (visibleEnd > s && visibleEnd[-1] == ' ')
                --visibleEnd;
            lines.push_back({s, visibleEnd});
            // The cut may fall before the spaces at the break; skipping them starts the next line
            // at its word.
            s = skipSpaces(cut, paragraphEnd);
        }
        if (paragraphEnd == end)
            return lines;
        s = paragraphEnd + 1;
    }
}

// FLT_MAX and a wrap width of 0 turn off ImGui's own limits, as the lines are already broken.
float widestLine(const ImFont& font, float size, const std::vector<TextLine>& lines) {
    float widest = 0.0f;
    for (const TextLine& line : lines)
        widest = std::max(widest, font.CalcTextSizeA(size, FLT_MAX, 0.0f, line.begin, line.end).x);
    return widest;
}

// Lines are stacked `size` apart with no extra leading, so three lines at 20 need a height of 60.
// Width is tested too, because a single character can be wider than the rectangle it was wrapped
// to.
bool fits(const FontSet& fonts, float size, const UiRect& r, std::string_view text) {
    const ImFont& font = *fonts.pick(size);
    const std::vector<TextLine> lines = layOut(font, size, text, std::max(r.width, 1.0f));
    return size * static_cast<float>(lines.size()) <= r.height &&
           widestLine(font, size, lines) <= r.width;
}

// The largest size up to `wanted` at which the text, wrapped to the rectangle's width, fits
// inside it. Wrapping jumps as the size changes, so it is searched for, to a few percent.
float fittedSize(const FontSet& fonts, float wanted, const UiRect& r, std::string_view text) {
    if (fits(fonts, wanted, r, text))
        return wanted;
    // `high` is a size known not to fit, and `low` rises only to sizes that passed. Seven halvings
    // leave them wanted / 128 apart: 0.25 for a wanted size of 32.
    float low = 0.0f;
    float high = wanted;
    for (int step = 0; step < 7; ++step) {
        // The conditional selects which bound moves: a fitting size raises `low`, a failing one
        // lowers `high`.
        const float middle = (low + high) * 0.5f;
        (fits(fonts, middle, r, text) ? low : high) = middle;
    }
    // The lower bound is returned, since the upper one would spill over.
    return low;
}

// Text wrapped to the rectangle's width, each line aligned, the block centred vertically.
// Returns the rectangle the text covers.
UiRect drawText(ImDrawList& list, ImFont& font, float size, const UiRect& r, std::string_view text,
                const UiColor& color, Label::Align align) {
    // The same wrap width as in fits(), so the lines drawn are the lines that were measured.
    const std::vector<TextLine> lines = layOut(font, size, text, std::max(r.width, 1.0f));
    const float blockHeight = size * static_cast<float>(lines.size());
    float y = r.y + (r.height - blockHeight) * 0.5f;
    UiRect covered{r.x + r.width * 0.5f, y, 0.0f, blockHeight};
    // The two extremes start the wrong way round, so the first line replaces both.
    float left = FLT_MAX;
    float right = -FLT_MAX;
    for (const TextLine& line : lines) {
        const float width = font.CalcTextSizeA(size, FLT_MAX, 0.0f, line.begin, line.end).x;
        float x = r.x;
        if (align == Label::Align::Center)
            x += (r.width - width) * 0.5f;
        else if (align == Label::Align::Right)
            x += r.width - width;
        // Text starts on whole pixels to stay sharp. The measured extent keeps the unrounded x, so
        // it can differ from the drawn glyphs by up to half a pixel.
        list.AddText(&font, size, ImVec2(std::round(x), std::round(y)), toU32(color), line.begin,
                     line.end);
        left = std::min(left, x);
        right = std::max(right, x + width);
        y += size;
    }
    if (left <= right) {
        covered.x = left;
        covered.width = right - left;
    }
    return covered;
}

// False for NaN sizes as well, because comparisons with NaN fail.
bool hasArea(const UiRect& r) {
    return r.width > 0.0f && r.height > 0.0f;
}

// A centred square, `fraction` of the rectangle's shorter side.
UiRect squareIn(const UiRect& r, float fraction) {
    // With a fraction of 0.7, a 100 by 40 rectangle gives a square of 28, placed 36 from the left
    // and 6 from the top.
    const float side = std::min(r.width, r.height) * fraction;
    return UiRect{r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
}

// The widget the pointer is over, from where ImGui was told the mouse is.
const Widget* widgetUnderMouse(const Runtime& runtime, const Letterbox& box) {
    // ImGui marks a missing mouse with an invalid position, which must not be converted and
    // hit-tested like a real one.
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    if (!ImGui::IsMousePosValid(&mouse))
        return nullptr;
    const Letterbox::Point at = box.toReference({mouse.x, mouse.y});
    return UiHitTest::controlAt(runtime, UiPoint{at.x, at.y});
}

// Strips the picker down to its square and bars: no previews, number boxes, label, tooltip,
// options menu or drag and drop. The floats passed in and out are RGB, not HSV.
constexpr ImGuiColorEditFlags pickerFlags =
    ImGuiColorEditFlags_NoSidePreview | ImGuiColorEditFlags_NoSmallPreview |
    ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoLabel | ImGuiColorEditFlags_NoTooltip |
    ImGuiColorEditFlags_NoOptions | ImGuiColorEditFlags_NoDragDrop |
    ImGuiColorEditFlags_PickerHueBar | ImGuiColorEditFlags_InputRGB;
} // namespace

// Needs a current ImGui window, whose draw list it borrows. `hovered` is only compared by address,
// so null means no button gets the hover look. Clip rectangles must be popped on each path that
// pushed them.
void WidgetPainter::paint(Runtime& runtime, const Letterbox& box, const Button* hovered) {
    list = ImGui::GetWindowDrawList();
    letterbox = &box;
    const UiRect frame = box.frame();
    // Nothing spills into the letterbox bands.
    ImGui::PushClipRect(minOf(frame), maxOf(frame), true);
    editor.beginFrame();
    // The placements of one frame stay readable until the next paint() starts.
    texts.clear();
    // Found once, before anything is drawn, so the pickers are all judged against the same target.
    pointerTarget = widgetUnderMouse(runtime, box);
    for (Widget* widget : UiQuery::drawOrder(runtime)) {
        const UiRect r = box.toWindow(widget->screenRect());
        // A text field skipped here, or by the clip test below, never reaches editor.edit(), so
        // endFrame() takes it as gone from the screen.
        if (!hasArea(r))
            continue;
        const std::optional<UiRect> view = ScrollRect::clipFor(*widget);
        if (!view) {
            paintWidget(runtime, *widget, r, box.scale(), hovered);
            continue;
        }
        const UiRect clip = box.toWindow(*view);
        // A widget scrolled fully out of its view is not painted and leaves no entry in texts.
        if (!hasArea(clip.intersect(r)))
            continue;
        // The last argument intersects this clip with the frame's, so a view reaching past the
        // frame still stays out of the bands.
        ImGui::PushClipRect(minOf(clip), maxOf(clip), true);
        paintWidget(runtime, *widget, r, box.scale(), hovered);
        ImGui::PopClipRect();
    }
    editor.endFrame();
    pointerTarget = nullptr; // the widgets may be gone by the next frame
    letterbox = nullptr;
    ImGui::PopClipRect();
}

void WidgetPainter::paintWidget(Runtime& runtime, Widget& widget, const UiRect& r, float scale,
                                const Button* hovered) {
    // The first type that matches wins, and a widget of none of these types draws nothing.
    if (auto* image = dynamic_cast<Image*>(&widget))
        paintImage(*image, r);
    else if (auto* label = dynamic_cast<Label*>(&widget))
        paintLabel(*label, r, scale);
    else if (auto* button = dynamic_cast<Button*>(&widget))
        paintButton(*button, r, scale, button == hovered);
    else if (auto* slider = dynamic_cast<Slider*>(&widget))
        paintSlider(*slider, r);
    else if (auto* field = dynamic_cast<TextField*>(&widget))
        paintTextField(runtime, *field, r);
    else if (auto* picker = dynamic_cast<ColorPicker*>(&widget))
        paintColorPicker(runtime, *picker, r);
}

void WidgetPainter::paintPicture(const std::string& name, const UiColor& color, const UiRect& r) {
    // The insert runs only when drawing failed, and reports whether the name is new. Painting
    // repeats each frame, so without the set one wrong name would fill the log.
    if (VectorIcons::draw(*list, name, r, color) || !unknownPictures.insert(name).second)
        return;
    Log::warn("no picture named \"", name, "\"; see IconNames for the ones there are");
}

std::optional<UiRect> WidgetPainter::holeOf(const Widget& mark) const {
    const Widget* spot = mark.spotlight.get();
    if (!spot || !spot->isActiveAndEnabled() || !letterbox)
        return std::nullopt;
    UiRect hole = spot->screenRect();
    // A control in a scroll view shows only as far as the view does.
    if (const std::optional<UiRect> view = ScrollRect::clipFor(*spot))
        hole = hole.intersect(*view);
    // The clipping above has to come first: both rectangles are in reference units until here.
    hole = letterbox->toWindow(hole);
    // A control scrolled out of its view leaves no area and counts as no hole; paintImage() then
    // fills the whole backdrop.
    if (!hasArea(hole))
        return std::nullopt;
    return hole;
}

// The backdrop in four bands around the hole, and a bright frame at its edge.
void WidgetPainter::paintAround(const Image& mark, const UiRect& r, const UiRect& hole) {
    const ImU32 dim = toU32(mark.color);
    // A hole partly or wholly outside the backdrop must not give bands of negative size. For a
    // backdrop from 0 to 100 and a hole from 80 to 130, left is 80 and right 100, so the right
    // band is empty.
    const float left = std::clamp(hole.x, r.x, r.x + r.width);
    const float right = std::clamp(hole.x + hole.width, r.x, r.x + r.width);
    const float top = std::clamp(hole.y, r.y, r.y + r.height);
    const float bottom = std::clamp(hole.y + hole.height, r.y, r.y + r.height);
    // The top and bottom bands take the full width and the side bands only the height between
    // them. They never overlap, which would show as darker patches in a translucent colour.
    list->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, top), dim);
    list->AddRectFilled(ImVec2(r.x, bottom), ImVec2(r.x + r.width, r.y + r.height), dim);
    list->AddRectFilled(ImVec2(r.x, top), ImVec2(left, bottom), dim);
    list->AddRectFilled(ImVec2(right, top), ImVec2(r.x + r.width, bottom), dim);
    // ImGui centres a stroke on its path, so moving the path out by half the thickness puts the
    // inner edge on the hole. At scale 1 the stroke is 4 wide and the pad 2.
    const float thickness = std::max(2.0f, 4.0f * (letterbox ? letterbox->scale() : 1.0f));
    const float pad = thickness * 0.5f;
    list->AddRect(ImVec2(hole.x - pad, hole.y - pad),
                  ImVec2(hole.x + hole.width + pad, hole.y + hole.height + pad),
                  toU32(coachMarkEdge), 0.0f, 0, thickness);
}

void WidgetPainter::paintImage(const Image& image, const UiRect& r) {
    // Only a plain, completely filled panel acts as a coach mark; with a picture or a partial fill
    // the spotlight has no effect here.
    if (image.picture.empty() && image.fillAmount >= 1.0f) {
        if (const std::optional<UiRect> hole = holeOf(image)) {
            paintAround(image, r, *hole);
            return;
        }
    }
    // NaN would pass through the clamp unchanged, so a fill that is not finite counts as empty.
    const float fill =
        std::isfinite(image.fillAmount) ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 0.0f;
    if (!image.picture.empty()) {
        // A picture fills like a bar: the filled part in colour over a dark copy of the whole.
        if (fill < 1.0f)
            paintPicture(image.picture, shade(image.color, 0.3f), r);
        if (fill <= 0.0f)
            return;
        // The picture is cut at the fill's edge, not squeezed: a fill of 0.25 on a width of 200
        // shows its left 50.
        ImGui::PushClipRect(minOf(r), ImVec2(r.x + r.width * fill, r.y + r.height), true);
        paintPicture(image.picture, image.color, r);
        ImGui::PopClipRect();
        return;
    }
    // A full bar skips the dark layer, which would otherwise show through a translucent colour.
    if (fill >= 1.0f) {
        list->AddRectFilled(minOf(r), maxOf(r), toU32(image.color));
        return;
    }
    list->AddRectFilled(minOf(r), maxOf(r), toU32(shade(image.color, 0.3f)));
    if (fill > 0.0f)
        list->AddRectFilled(minOf(r), ImVec2(r.x + r.width * fill, r.y + r.height),
                            toU32(image.color));
}

void WidgetPainter::paintLabel(const Label& label, const UiRect& r, float scale) {
    const float wanted = label.fontSize * scale * textScale;
    // The negated comparison rejects NaN along with zero and negative sizes.
    if (label.text.empty() || !(wanted > 0.0f) || !std::isfinite(wanted))
        return;
    const float size = fittedSize(fonts, wanted, r, label.text);
    ImFont* font = fonts.pick(size);
    const UiRect drawn = drawText(*list, *font, size, r, label.text, label.color, label.align);
    texts.push_back({label.object().name(), r, drawn});
}

void WidgetPainter::paintButton(const Button& button, const UiRect& r, float scale, bool hovered) {
    // The order sets the priority: not pressable beats held, and held beats hovered.
    UiColor face = button.color;
    if (!button.pressable())
        face = dimmed(face);
    else if (button.held())
        face = shade(face, 0.75f);
    else if (hovered)
        face = lighten(face, 0.15f);
    // A quarter of the height up to a cap: at scale 1 a button 40 tall gets 10, one 80 tall gets
    // 14.
    const float rounding = std::min(r.height * 0.25f, 14.0f * scale);
    list->AddRectFilled(minOf(r), maxOf(r), toU32(face), rounding);
    // Chosen from the button's own colour, not the current face, so the ink does not flip between
    // dark and light on hover or press. Its alpha does follow the face, so it fades with a
    // disabled button.
    UiColor ink = luminance(button.color) > 0.6f ? darkText : lightText;
    ink.a = face.a;

    UiRect captionArea = r;
    if (!button.picture.empty()) {
        if (button.caption.empty()) {
            paintPicture(button.picture, ink, squareIn(r, 0.7f));
            return;
        }
        // The picture at the left end, the caption in what is left.
        const float side = std::min(r.height * 0.7f, r.width * 0.4f);
        // The same margin goes above, below and left of the picture. A 100 by 40 button has a side
        // of 28 and a margin of 6, which leaves the caption 66 wide, starting at 34.
        const float margin = (r.height - side) * 0.5f;
        paintPicture(button.picture, ink, UiRect{r.x + margin, r.y + margin, side, side});
        captionArea.x += margin + side;
        captionArea.width -= margin + side;
    }
    if (button.caption.empty())
        return;

    // A caption keeps a margin on its button; a long one shrinks to stay on it.
    const float wanted = std::min(r.height * 0.45f * textScale, 32.0f * scale * textScale);
    // Takes 5% of the caption's area off each side and 8% of the button's height off top and
    // bottom.
    UiRect inside = captionArea;
    inside.x += captionArea.width * 0.05f;
    inside.width *= 0.9f;
    inside.y += r.height * 0.08f;
    inside.height -= r.height * 0.16f;
    const float size = fittedSize(fonts, wanted, inside, button.caption);
    ImFont* font = fonts.pick(size);
    const UiRect drawn =
        drawText(*list, *font, size, inside, button.caption, ink, Label::Align::Center);
    // Records the whole button as the box, not the inset area the caption was fitted to.
    texts.push_back({button.object().name(), r, drawn});
}

void WidgetPainter::paintSlider(const Slider& slider, const UiRect& r) {
    // A zero or non-finite span puts the knob at the left end instead of dividing by it. A
    // reversed range works: from 10 to 0, a value of 5 gives -5 / -10 = 0.5.
    const float span = slider.maxValue - slider.minValue;
    const float t = span != 0.0f && std::isfinite(span)
                        ? std::clamp((slider.value() - slider.minValue) / span, 0.0f, 1.0f)
                        : 0.0f;
    const float trackHeight = std::max(2.0f, r.height * 0.25f);
    const float top = r.y + (r.height - trackHeight) * 0.5f;
    const float knobX = r.x + r.width * t;
    const ImVec2 trackMin(r.x, top);
    const ImVec2 trackMax(r.x + r.width, top + trackHeight);
    // Drawn back to front: track, filled part, then the knob, which hides the end of the fill.
    list->AddRectFilled(trackMin, trackMax, toU32(sliderTrack), trackHeight * 0.5f);
    list->AddRectFilled(trackMin, ImVec2(knobX, trackMax.y), toU32(sliderFill), trackHeight * 0.5f);
    const float radius = std::max(3.0f, r.height * 0.45f);
    const ImVec2 centre(knobX, r.y + r.height * 0.5f);
    list->AddCircleFilled(centre, radius, toU32(knobColor));
    list->AddCircle(centre, radius, toU32(shade(knobColor, 0.6f)), 0, 1.5f);
}

void WidgetPainter::paintTextField(Runtime& runtime, TextField& field, const UiRect& r) {
    // A box 40 tall gets text of 22. The font must be pushed before the edit, because ImGui's
    // input uses the current one.
    const float size = r.height * 0.55f;
    ImGui::PushFont(fonts.pick(size));
    editor.edit(runtime, field, r, size);
    ImGui::PopFont();
}

void WidgetPainter::paintColorPicker(Runtime& runtime, ColorPicker& picker, const UiRect& r) {
    // ImGui sizes its bars by the frame height: the font and padding make them this wide.
    const float bars = picker.showAlpha ? 2.0f : 1.0f;
    // For 300 by 200 with alpha, the bar is 24 and the gap 9.6. The two bars take 67.2, the square
    // is limited by the height to 200, and the whole is 267.2 wide.
    const float bar = std::max(8.0f, std::min(r.width, r.height) * 0.12f);
    const float gap = bar * 0.4f;
    const float square = std::min(r.height, r.width - bars * (bar + gap));
    // Negated so that NaN is refused too. It returns before the first push, so nothing is left to
    // pop.
    if (!(square >= bar))
        return;
    const float width = square + bars * (bar + gap);

    // Pickers share one label, so the address keeps their ImGui state apart.
    ImGui::PushID(&picker);
    ImFont* font = fonts.pick(bar);
    ImGui::PushFont(font);
    // ImGui's frame height is the font size plus twice the vertical padding; with zero padding it
    // equals `bar`. The scale belongs to the whole window, so it is put back to 1 below.
    ImGui::SetWindowFontScale(bar / font->FontSize);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemInnerSpacing, ImVec2(gap, gap));
    // Out of the pointer's reach it looks the same; it only does not react.
    ImGui::PushStyleVar(ImGuiStyleVar_DisabledAlpha, 1.0f);
    // A drag keeps going when the pointer leaves the picker or crosses another widget, so the
    // dragged one stays enabled.
    const bool reachable = pointerTarget == &picker || draggedPicker == &picker;
    ImGui::BeginDisabled(!reachable);
    ImGui::SetCursorScreenPos(
        ImVec2(r.x + (r.width - width) * 0.5f, r.y + (r.height - square) * 0.5f));
    ImGui::SetNextItemWidth(width);
    const UiColor& now = picker.color();
    // ImGui edits this copy; the widget keeps its colour until the queued input runs.
    float rgba[4] = {now.r, now.g, now.b, now.a};
    const ImGuiColorEditFlags flags =
        pickerFlags |
        (picker.showAlpha ? ImGuiColorEditFlags_AlphaBar : ImGuiColorEditFlags_NoAlpha);
    const bool changed = ImGui::ColorPicker4("##picker", rgba, flags);
    // Asks about the item just submitted, so no other item may come between the picker and this
    // call.
    const bool dragged = ImGui::IsItemActive();
    ImGui::EndDisabled();
    ImGui::PopStyleVar(3);
    ImGui::SetWindowFontScale(1.0f);
    ImGui::PopFont();
    ImGui::PopID();

    // Remembered for the next frame's reachable test. Only the picker that holds the drag may end
    // it; the others leave it alone.
    if (dragged)
        draggedPicker = &picker;
    else if (draggedPicker == &picker)
        draggedPicker.reset();
    if (!changed)
        return;
    const UiColor chosen{rgba[0], rgba[1], rgba[2], rgba[3]};
    // The input runs later, when the picker may be destroyed or switched off, so it holds a Ref
    // and checks both again.
    runtime.queueInput([ref = Ref<ColorPicker>(&picker), chosen] {
        if (ref && ref->isActiveAndEnabled())
            ref->setColor(chosen);
    });
}

} // namespace rr
