#include "platform/window/WidgetPainter.h"

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiQuery.h"
#include "platform/window/FontSet.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string_view>

namespace rr {

namespace {
constexpr UiColor sliderTrack{0.25f, 0.26f, 0.3f, 1.0f};
constexpr UiColor sliderFill{0.2f, 0.45f, 0.85f, 1.0f};
constexpr UiColor knobColor{0.96f, 0.96f, 0.96f, 1.0f};
constexpr UiColor darkText{0.08f, 0.08f, 0.1f, 1.0f};
constexpr UiColor lightText{1.0f, 1.0f, 1.0f, 1.0f};

ImU32 toU32(const UiColor& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

UiColor shade(const UiColor& c, float factor) {
    return UiColor{c.r * factor, c.g * factor, c.b * factor, c.a};
}

UiColor lighten(const UiColor& c, float amount) {
    return UiColor{c.r + (1.0f - c.r) * amount, c.g + (1.0f - c.g) * amount,
                   c.b + (1.0f - c.b) * amount, c.a};
}

// A control that cannot be pressed is drawn washed out and half transparent.
UiColor dimmed(const UiColor& c) {
    const float grey = (c.r + c.g + c.b) / 3.0f;
    return UiColor{(c.r + grey) * 0.5f, (c.g + grey) * 0.5f, (c.b + grey) * 0.5f, c.a * 0.5f};
}

float luminance(const UiColor& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

ImVec2 minOf(const UiRect& r) {
    return ImVec2(r.x, r.y);
}
ImVec2 maxOf(const UiRect& r) {
    return ImVec2(r.x + r.width, r.y + r.height);
}

const char* skipSpaces(const char* s, const char* end) {
    while (s < end && *s == ' ')
        ++s;
    return s;
}

// The next line of a paragraph, broken at a word where it would be wider than `width`.
const char* lineEndOf(const ImFont& font, float size, const char* begin, const char* end,
                      float width) {
    const char* cut = font.CalcWordWrapPositionA(size / font.FontSize, begin, end, width);
    if (cut > begin)
        return cut;
    // A single word wider than the line: keep at least one whole character.
    const char* next = begin + 1;
    while (next < end && (static_cast<unsigned char>(*next) & 0xC0) == 0x80)
        ++next;
    return next;
}

struct TextLine {
    const char* begin;
    const char* end;
};

std::vector<TextLine> layOut(const ImFont& font, float size, std::string_view text, float width) {
    std::vector<TextLine> lines;
    const char* s = text.data();
    const char* end = text.data() + text.size();
    for (;;) {
        const char* paragraphEnd = std::find(s, end, '\n');
        if (s == paragraphEnd)
            lines.push_back({s, s});
        while (s < paragraphEnd) {
            const char* cut = lineEndOf(font, size, s, paragraphEnd, width);
            const char* visibleEnd = cut;
            while (visibleEnd > s && visibleEnd[-1] == ' ')
                --visibleEnd;
            lines.push_back({s, visibleEnd});
            s = skipSpaces(cut, paragraphEnd);
        }
        if (paragraphEnd == end)
            return lines;
        s = paragraphEnd + 1;
    }
}

// Text wrapped to the rectangle's width, each line aligned, the block centred vertically.
void drawText(ImDrawList& list, ImFont& font, float size, const UiRect& r, std::string_view text,
              const UiColor& color, Label::Align align) {
    const std::vector<TextLine> lines = layOut(font, size, text, std::max(r.width, size));
    float y = r.y + (r.height - size * static_cast<float>(lines.size())) * 0.5f;
    for (const TextLine& line : lines) {
        const float width = font.CalcTextSizeA(size, FLT_MAX, 0.0f, line.begin, line.end).x;
        float x = r.x;
        if (align == Label::Align::Center)
            x += (r.width - width) * 0.5f;
        else if (align == Label::Align::Right)
            x += r.width - width;
        list.AddText(&font, size, ImVec2(std::round(x), std::round(y)), toU32(color), line.begin,
                     line.end);
        y += size;
    }
}

bool hasArea(const UiRect& r) {
    return r.width > 0.0f && r.height > 0.0f;
}
} // namespace

void WidgetPainter::paint(Runtime& runtime, const Letterbox& box, const Button* hovered) {
    list = ImGui::GetWindowDrawList();
    const UiRect frame = box.frame();
    // Nothing spills into the letterbox bands.
    ImGui::PushClipRect(minOf(frame), maxOf(frame), true);
    editor.beginFrame();
    for (Widget* widget : UiQuery::drawOrder(runtime)) {
        const UiRect r = box.toWindow(widget->screenRect());
        if (!hasArea(r))
            continue;
        if (auto* image = dynamic_cast<Image*>(widget))
            paintImage(*image, r);
        else if (auto* label = dynamic_cast<Label*>(widget))
            paintLabel(*label, r, box.scale());
        else if (auto* button = dynamic_cast<Button*>(widget))
            paintButton(*button, r, box.scale(), button == hovered);
        else if (auto* slider = dynamic_cast<Slider*>(widget))
            paintSlider(*slider, r);
        else if (auto* field = dynamic_cast<TextField*>(widget))
            paintTextField(runtime, *field, r);
    }
    editor.endFrame();
    ImGui::PopClipRect();
}

void WidgetPainter::paintImage(const Image& image, const UiRect& r) {
    const float fill =
        std::isfinite(image.fillAmount) ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 0.0f;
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
    const float size = label.fontSize * scale;
    if (label.text.empty() || !(size > 0.0f) || !std::isfinite(size))
        return;
    ImFont* font = fonts.pick(size);
    drawText(*list, *font, size, r, label.text, label.color, label.align);
}

void WidgetPainter::paintButton(const Button& button, const UiRect& r, float scale, bool hovered) {
    UiColor face = button.color;
    if (!button.pressable())
        face = dimmed(face);
    else if (button.held())
        face = shade(face, 0.75f);
    else if (hovered)
        face = lighten(face, 0.15f);
    const float rounding = std::min(r.height * 0.25f, 14.0f * scale);
    list->AddRectFilled(minOf(r), maxOf(r), toU32(face), rounding);
    if (button.caption.empty())
        return;

    float size = std::min(r.height * 0.45f, 32.0f * scale);
    ImFont* font = fonts.pick(size);
    const float width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, button.caption.c_str()).x;
    // A long caption shrinks to stay on its button.
    if (width > r.width * 0.9f)
        size *= r.width * 0.9f / width;
    UiColor ink = luminance(button.color) > 0.6f ? darkText : lightText;
    ink.a = face.a;
    drawText(*list, *font, size, r, button.caption, ink, Label::Align::Center);
}

void WidgetPainter::paintSlider(const Slider& slider, const UiRect& r) {
    const float span = slider.maxValue - slider.minValue;
    const float t = span != 0.0f && std::isfinite(span)
                        ? std::clamp((slider.value() - slider.minValue) / span, 0.0f, 1.0f)
                        : 0.0f;
    const float trackHeight = std::max(2.0f, r.height * 0.25f);
    const float top = r.y + (r.height - trackHeight) * 0.5f;
    const float knobX = r.x + r.width * t;
    const ImVec2 trackMin(r.x, top);
    const ImVec2 trackMax(r.x + r.width, top + trackHeight);
    list->AddRectFilled(trackMin, trackMax, toU32(sliderTrack), trackHeight * 0.5f);
    list->AddRectFilled(trackMin, ImVec2(knobX, trackMax.y), toU32(sliderFill), trackHeight * 0.5f);
    const float radius = std::max(3.0f, r.height * 0.45f);
    const ImVec2 centre(knobX, r.y + r.height * 0.5f);
    list->AddCircleFilled(centre, radius, toU32(knobColor));
    list->AddCircle(centre, radius, toU32(shade(knobColor, 0.6f)), 0, 1.5f);
}

void WidgetPainter::paintTextField(Runtime& runtime, TextField& field, const UiRect& r) {
    const float size = r.height * 0.55f;
    ImGui::PushFont(fonts.pick(size));
    editor.edit(runtime, field, r, size);
    ImGui::PopFont();
}

} // namespace rr
