/*
 * Builds each icon from a few filled shapes, lines and arcs given as fractions of a unit square.
 * draw picks the icon by name and makes a Pen, which fits that square into the target rectangle;
 * the icon's function then hands its coordinates to the pen, or takes the draw list from it for
 * paths and polylines. Shapes go onto the list in painting order, so details such as a keyhole or
 * a tyre must follow the body they lie on. The arrows share one drawing and differ only in the
 * pen's turn.
 */
#include "platform/window/VectorIcons.h"

#include "platform/ui/IconNames.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace rr {

namespace {
constexpr float pi = 3.14159265f;

ImU32 toU32(const UiColor& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

UiColor shade(const UiColor& c, float factor) {
    return UiColor{c.r * factor, c.g * factor, c.b * factor, c.a};
}

// Moves each channel the given share of its way to white: 0.2 with amount 0.6 becomes 0.2 + 0.8 *
// 0.6 = 0.68. Alpha stays as it is.
UiColor lighten(const UiColor& c, float amount) {
    return UiColor{c.r + (1.0f - c.r) * amount, c.g + (1.0f - c.g) * amount,
                   c.b + (1.0f - c.b) * amount, c.a};
}

// Icons are drawn in a unit square (x right, y down) that the pen maps onto the screen,
// optionally turned about its centre.
class Pen {
  public:
    // The square takes the shorter side and is centred along the longer one: a box 60 wide and 40
    // tall gives size 40 and an origin 10 to the right of box.x.
    Pen(ImDrawList& list, const UiRect& box, float turn = 0.0f)
        : list(list), size(std::min(box.width, box.height)),
          origin(box.x + (box.width - size) * 0.5f, box.y + (box.height - size) * 0.5f),
          cosTurn(std::cos(turn)), sinTurn(std::sin(turn)) {}

    // Turns the point about (0.5, 0.5), then scales and shifts it. As y runs down, a positive turn
    // is clockwise on screen: with pi / 2, the arrow tip (0.94, 0.5) lands at (0.5, 0.94), the
    // bottom.
    ImVec2 at(float x, float y) const {
        const float dx = x - 0.5f;
        const float dy = y - 0.5f;
        const float rx = 0.5f + dx * cosTurn - dy * sinTurn;
        const float ry = 0.5f + dx * sinTurn + dy * cosTurn;
        return ImVec2(origin.x + rx * size, origin.y + ry * size);
    }
    float scaled(float v) const { return v * size; }

    // The points must form a convex outline, listed clockwise on screen as ImGui's smooth-edged
    // fill expects; a shape with a notch has to be split into several calls.
    void polygon(std::initializer_list<ImVec2> points, const UiColor& c) const {
        for (const ImVec2& p : points)
            list.PathLineTo(at(p.x, p.y));
        list.PathFillConvex(toU32(c));
    }
    // Rounded boxes are only used by icons that are never turned.
    void box(float x0, float y0, float x1, float y1, const UiColor& c, float rounding) const {
        list.AddRectFilled(at(x0, y0), at(x1, y1), toU32(c), scaled(rounding));
    }
    void disc(float x, float y, float r, const UiColor& c) const {
        list.AddCircleFilled(at(x, y), scaled(r), toU32(c));
    }
    void ring(float x, float y, float r, const UiColor& c, float thickness) const {
        list.AddCircle(at(x, y), scaled(r), toU32(c), 0, scaled(thickness));
    }
    void line(float x0, float y0, float x1, float y1, const UiColor& c, float thickness) const {
        list.AddLine(at(x0, y0), at(x1, y1), toU32(c), scaled(thickness));
    }
    ImDrawList& drawList() const { return list; }

  private:
    ImDrawList& list;
    // Declared ahead of origin, because members are initialised in this order and origin is
    // computed from size.
    float size;
    ImVec2 origin;
    float cosTurn;
    float sinTurn;
};

// The ten corners of a five-pointed star around (x, y), the top point first.
std::array<ImVec2, 10> starCorners(float x, float y, float radius) {
    std::array<ImVec2, 10> corners;
    for (int i = 0; i < 10; ++i) {
        // Steps of 36 degrees clockwise from straight up; even corners are the points and odd ones
        // the notches, at 0.4 of the radius.
        const float angle = -pi / 2.0f + static_cast<float>(i) * pi / 5.0f;
        const float r = i % 2 == 0 ? radius : radius * 0.4f;
        corners[i] = ImVec2(x + r * std::cos(angle), y + r * std::sin(angle));
    }
    return corners;
}

void starShape(const Pen& pen, float x, float y, float radius, const UiColor& c) {
    // Not convex: filled as a fan of triangles from the centre, without the soft edges that
    // would show the seams between them, then given one soft edge all round.
    ImDrawList& list = pen.drawList();
    const std::array<ImVec2, 10> corners = starCorners(x, y, radius);
    const ImDrawListFlags flags = list.Flags;
    // The pen's fill reads this flag as each triangle is added, so it is cleared before the loop
    // and put back after it; other shapes on the same list keep their smooth edges.
    list.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const ImVec2& a = corners[i];
        const ImVec2& b = corners[(i + 1) % corners.size()];
        pen.polygon({ImVec2(x, y), a, b}, c);
    }
    list.Flags = flags;
    std::array<ImVec2, 10> edge;
    std::transform(corners.begin(), corners.end(), edge.begin(),
                   [&](const ImVec2& p) { return pen.at(p.x, p.y); });
    list.AddPolyline(edge.data(), static_cast<int>(edge.size()), toU32(c), ImDrawFlags_Closed,
                     1.0f);
}

void star(const Pen& pen, const UiColor& c) {
    // A star reaches a full radius up but only about 0.81 of it down, so its centre sits below the
    // middle: this one spans roughly 0.06 to 0.93.
    starShape(pen, 0.5f, 0.54f, 0.48f, c);
}

void starOutline(const Pen& pen, const UiColor& c) {
    // A little smaller than the full star, so the sharp joins of the line stay inside.
    std::array<ImVec2, 10> edge;
    const std::array<ImVec2, 10> corners = starCorners(0.5f, 0.55f, 0.42f);
    std::transform(corners.begin(), corners.end(), edge.begin(),
                   [&](const ImVec2& p) { return pen.at(p.x, p.y); });
    pen.drawList().AddPolyline(edge.data(), static_cast<int>(edge.size()), toU32(c),
                               ImDrawFlags_Closed, pen.scaled(0.06f));
}

void coin(const Pen& pen, const UiColor& c) {
    const UiColor mark = shade(c, 0.7f);
    pen.disc(0.5f, 0.5f, 0.46f, c);
    pen.ring(0.5f, 0.5f, 0.36f, mark, 0.05f);
    starShape(pen, 0.5f, 0.52f, 0.24f, mark);
}

void lock(const Pen& pen, const UiColor& c) {
    ImDrawList& list = pen.drawList();
    list.PathLineTo(pen.at(0.3f, 0.52f));
    // From pi to 2 pi the arc runs left to right over the top, joining the two legs. Its angles
    // bypass the pen's turn, so it needs an unturned pen.
    list.PathArcTo(pen.at(0.5f, 0.36f), pen.scaled(0.2f), pi, 2.0f * pi);
    list.PathLineTo(pen.at(0.7f, 0.52f));
    list.PathStroke(toU32(c), 0, pen.scaled(0.09f));
    pen.box(0.16f, 0.46f, 0.84f, 0.94f, c, 0.07f);
    const UiColor hole = shade(c, 0.35f);
    pen.disc(0.5f, 0.64f, 0.07f, hole);
    pen.polygon(
        {ImVec2(0.47f, 0.66f), ImVec2(0.53f, 0.66f), ImVec2(0.56f, 0.82f), ImVec2(0.44f, 0.82f)},
        hole);
}

// Pointing right before the pen's turn.
void arrow(const Pen& pen, const UiColor& c) {
    pen.polygon(
        {ImVec2(0.08f, 0.38f), ImVec2(0.56f, 0.38f), ImVec2(0.56f, 0.62f), ImVec2(0.08f, 0.62f)},
        c);
    // The head starts at 0.48, behind the shaft's end at 0.56, so no gap shows between them.
    pen.polygon({ImVec2(0.48f, 0.1f), ImVec2(0.94f, 0.5f), ImVec2(0.48f, 0.9f)}, c);
}

void car(const Pen& pen, const UiColor& c) {
    // Cabin and body are separate polygons because together their outline is not convex.
    pen.polygon(
        {ImVec2(0.28f, 0.44f), ImVec2(0.4f, 0.24f), ImVec2(0.68f, 0.24f), ImVec2(0.82f, 0.44f)}, c);
    pen.polygon({ImVec2(0.02f, 0.54f), ImVec2(0.07f, 0.45f), ImVec2(0.3f, 0.41f),
                 ImVec2(0.9f, 0.42f), ImVec2(0.98f, 0.52f), ImVec2(0.98f, 0.7f),
                 ImVec2(0.02f, 0.7f)},
                c);
    const UiColor glass = shade(c, 0.55f);
    pen.polygon(
        {ImVec2(0.35f, 0.42f), ImVec2(0.43f, 0.29f), ImVec2(0.53f, 0.29f), ImVec2(0.53f, 0.42f)},
        glass);
    pen.polygon(
        {ImVec2(0.57f, 0.42f), ImVec2(0.57f, 0.29f), ImVec2(0.66f, 0.29f), ImVec2(0.75f, 0.42f)},
        glass);
    const UiColor tyre = shade(c, 0.3f);
    for (float x : {0.24f, 0.76f}) {
        pen.disc(x, 0.7f, 0.13f, tyre);
        pen.disc(x, 0.7f, 0.05f, c);
    }
}

void steeringWheel(const Pen& pen, const UiColor& c) {
    pen.ring(0.5f, 0.5f, 0.4f, c, 0.1f);
    pen.line(0.5f, 0.52f, 0.12f, 0.5f, c, 0.1f);
    pen.line(0.5f, 0.52f, 0.88f, 0.5f, c, 0.1f);
    pen.line(0.5f, 0.52f, 0.5f, 0.88f, c, 0.1f);
    pen.disc(0.5f, 0.52f, 0.13f, c);
    pen.disc(0.5f, 0.52f, 0.05f, shade(c, 0.6f));
}

// The throttle is tall and narrow, the brake wide and short, each with a ribbed face.
void pedal(const Pen& pen, const UiColor& c, bool throttle) {
    const UiColor rib = shade(c, 0.6f);
    if (throttle) {
        pen.box(0.3f, 0.05f, 0.7f, 0.95f, c, 0.08f);
        for (float y : {0.22f, 0.38f, 0.54f, 0.7f, 0.86f})
            pen.line(0.38f, y, 0.62f, y, rib, 0.04f);
        return;
    }
    pen.box(0.08f, 0.24f, 0.92f, 0.76f, c, 0.08f);
    for (float y : {0.37f, 0.5f, 0.63f})
        pen.line(0.2f, y, 0.8f, y, rib, 0.05f);
}

// A drop: a round bottom with the two lines from its tip touching the circle.
void drop(const Pen& pen, ImVec2 tip, ImVec2 centre, float radius, const UiColor& c) {
    const float dx = tip.x - centre.x;
    const float dy = tip.y - centre.y;
    const float reach = std::sqrt(dx * dx + dy * dy);
    const float towardsTip = std::atan2(dy, dx);
    // Angle at the centre between the tip and each touching point, where radius and tangent meet
    // at a right angle. For the outer flame, 0.3 / 0.63 gives about 62 degrees. The clamp keeps
    // acos defined when the tip lies inside the circle.
    const float spread = std::acos(std::clamp(radius / reach, -1.0f, 1.0f));
    ImDrawList& list = pen.drawList();
    list.PathLineTo(pen.at(tip.x, tip.y));
    // The long way round, away from the tip; closing the path adds the second straight side.
    list.PathArcTo(pen.at(centre.x, centre.y), pen.scaled(radius), towardsTip + spread,
                   towardsTip + 2.0f * pi - spread);
    list.PathFillConvex(toU32(c));
}

void flame(const Pen& pen, const UiColor& c) {
    drop(pen, ImVec2(0.5f, 0.03f), ImVec2(0.5f, 0.66f), 0.3f, c);
    drop(pen, ImVec2(0.5f, 0.36f), ImVec2(0.5f, 0.74f), 0.15f, lighten(c, 0.6f));
}

// The tutorial's hand, index finger pointing up.
void hand(const Pen& pen, const UiColor& c) {
    pen.box(0.38f, 0.04f, 0.54f, 0.58f, c, 0.08f);
    pen.box(0.54f, 0.36f, 0.66f, 0.6f, c, 0.06f);
    pen.box(0.66f, 0.4f, 0.78f, 0.62f, c, 0.06f);
    pen.box(0.78f, 0.46f, 0.88f, 0.66f, c, 0.05f);
    pen.polygon(
        {ImVec2(0.14f, 0.5f), ImVec2(0.24f, 0.44f), ImVec2(0.42f, 0.66f), ImVec2(0.32f, 0.74f)}, c);
    pen.box(0.3f, 0.5f, 0.88f, 0.88f, c, 0.14f);
    pen.box(0.36f, 0.86f, 0.8f, 0.98f, shade(c, 0.7f), 0.03f);
    const UiColor crease = shade(c, 0.75f);
    // The fingers and palm share one colour and merge, so these lines mark where neighbouring
    // fingers meet.
    pen.line(0.54f, 0.5f, 0.54f, 0.6f, crease, 0.015f);
    pen.line(0.66f, 0.52f, 0.66f, 0.62f, crease, 0.015f);
    pen.line(0.78f, 0.56f, 0.78f, 0.64f, crease, 0.015f);
}
} // namespace

bool VectorIcons::draw(ImDrawList& list, std::string_view name, const UiRect& box,
                       const UiColor& color) {
    if (name == IconNames::arrowLeft || name == IconNames::arrowRight ||
        name == IconNames::arrowUp || name == IconNames::arrowDown) {
        // Turns are clockwise from the right-pointing drawing, hence a quarter turn for down and
        // minus a quarter for up.
        const float turn = name == IconNames::arrowRight  ? 0.0f
                           : name == IconNames::arrowDown ? pi / 2.0f
                           : name == IconNames::arrowLeft ? pi
                                                          : -pi / 2.0f;
        arrow(Pen(list, box, turn), color);
        return true;
    }
    // The other icons stay upright, which the rounded boxes and the lock's arc rely on.
    const Pen pen(list, box);
    if (name == IconNames::star)
        star(pen, color);
    else if (name == IconNames::starEmpty)
        starOutline(pen, color);
    else if (name == IconNames::coin)
        coin(pen, color);
    else if (name == IconNames::lock)
        lock(pen, color);
    else if (name == IconNames::car)
        car(pen, color);
    else if (name == IconNames::steeringWheel)
        steeringWheel(pen, color);
    else if (name == IconNames::pedalThrottle || name == IconNames::pedalBrake)
        pedal(pen, color, name == IconNames::pedalThrottle);
    else if (name == IconNames::nitro)
        flame(pen, color);
    else if (name == IconNames::hand)
        hand(pen, color);
    else
        return false;
    return true;
}

} // namespace rr
