#include "app/ReachabilitySweep.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiQuery.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string_view>

namespace rr {

namespace {

struct Ask {
    const Widget* control;
    const Widget* asker;
};

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

bool fullScreen(const Widget& widget) {
    if (dynamic_cast<const Label*>(&widget))
        return false;
    const UiRect r = widget.screenRect();
    return r.x <= 0.0f && r.y <= 0.0f && r.x + r.width >= Widget::referenceWidth &&
           r.y + r.height >= Widget::referenceHeight;
}

// The nearest full-screen widget above the button's own object: the modal it sits on.
const Widget* modalOf(const Button& button) {
    for (const SceneObject* o = button.object().parent(); o; o = o->parent())
        if (const Widget* w = o->get<Widget>(); w && fullScreen(*w))
            return w;
    return nullptr;
}

// Every ask of the shown layers, in drawing order of their controls.
std::vector<Ask> everyAsk(const std::vector<Widget*>& shown) {
    std::vector<Ask> asks;
    for (const Widget* widget : shown) {
        if (const Widget* hole = widget->spotlight.get())
            asks.push_back({hole, widget});
        const auto* button = dynamic_cast<const Button*>(widget);
        if (!button || !button->pressable())
            continue;
        if (const Widget* modal = modalOf(*button))
            asks.push_back({button, modal});
    }
    return asks;
}

// What the player is asked now: the topmost whole-screen layer that asks for something (a
// modal, or a coach mark over the whole screen) waits for an answer first, so the layers under
// it ask nothing yet; coach marks drawn above it (smaller ones) ask too.
std::vector<Ask> askedNow(const std::vector<Widget*>& shown) {
    std::map<const Widget*, std::size_t> order;
    for (std::size_t i = 0; i < shown.size(); ++i)
        order[shown[i]] = i;
    const std::vector<Ask> asks = everyAsk(shown);
    std::size_t top = 0;
    for (const Ask& ask : asks)
        if (fullScreen(*ask.asker))
            top = std::max(top, order[ask.asker]);
    std::vector<Ask> now;
    for (const Ask& ask : asks)
        if (order[ask.asker] >= top)
            now.push_back(ask);
    return now;
}

bool inside(const SceneObject& object, const SceneObject& root) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o == &root)
            return true;
    return false;
}

// What is in the way, as a player sees it: the outermost object above the widget that was hit
// which still covers the point and does not hold the control too (a picture on a panel reads
// as the panel; a popup inside a modal as the popup, not the modal).
const SceneObject& coverAt(const Widget& top, const Widget& control, UiPoint at) {
    const SceneObject* cover = &top.object();
    for (const SceneObject* o = cover->parent(); o && !inside(control.object(), *o);
         o = o->parent())
        if (const Widget* w = o->get<Widget>(); w && w->screenRect().contains(at.x, at.y))
            cover = o;
    return *cover;
}

bool asksAnything(const std::vector<Widget*>& shown, const Widget& layer) {
    for (const Ask& ask : everyAsk(shown))
        if (ask.asker == &layer)
            return true;
    return false;
}

// What keeps the finger from the control, or empty when nothing does. A curtain (a whole-screen
// layer that asks for nothing, such as a loading screen) is no fault: it goes by itself.
std::string fault(const Runtime& runtime, const std::vector<Widget*>& shown, const Ask& ask) {
    const Widget& control = *ask.control;
    const bool pointed = ask.control == ask.asker->spotlight.get();
    if (!control.isActiveAndEnabled())
        return pointed ? "is not shown" : "";
    const std::string why = UiHitTest::whyUnreachable(runtime, control);
    if (why.empty())
        return "";
    if (why == "off screen")
        // A modal's list may hold entries scrolled out of view; a coach mark must point at
        // something the player can see.
        return pointed ? "is off screen" : "";
    const UiPoint middle = UiHitTest::middleOf(control);
    const Widget* top = UiHitTest::topmostAt(runtime, middle);
    if (!top)
        return why;
    const SceneObject& cover = coverAt(*top, control, middle);
    const Widget* layer = cover.get<Widget>();
    if (layer && fullScreen(*layer) && !asksAnything(shown, *layer))
        return "";
    return "is covered by " + quoted(cover.name());
}

} // namespace

std::optional<ReachabilitySweep> ReachabilitySweep::fromEnvironment() {
    const char* value = std::getenv("RR_REACHABILITY_SWEEP");
    if (value && *value && std::string_view(value) != "0")
        return ReachabilitySweep{};
    return std::nullopt;
}

int ReachabilitySweep::report(const Runtime& runtime, std::ostream& out, const std::string& where) {
    const std::vector<std::string> faults = look(runtime);
    for (const std::string& f : faults)
        out << where << ": unreachable: " << f << std::endl;
    return static_cast<int>(faults.size());
}

std::vector<std::string> ReachabilitySweep::look(const Runtime& runtime) {
    // While an ad or the play-games screen is open the game behind it waits; nothing there is
    // asked of the player until it closes.
    if (runtime.suspended())
        return {};
    const std::vector<Widget*> shown = UiQuery::drawOrder(runtime);
    std::map<std::string, int> now;
    std::vector<std::string> counted;
    for (const Ask& ask : askedNow(shown)) {
        const std::string why = fault(runtime, shown, ask);
        if (why.empty())
            continue;
        const std::string line = quoted(ask.control->object().name()) + " (asked by " +
                                 quoted(ask.asker->object().name()) + ") " + why;
        const int frames = now[line] = (seen.count(line) ? seen[line] : 0) + 1;
        if (frames >= graceFrames && reported.insert(line).second)
            counted.push_back(line);
    }
    std::erase_if(reported, [&now](const std::string& line) { return !now.count(line); });
    seen = std::move(now);
    return counted;
}

} // namespace rr
