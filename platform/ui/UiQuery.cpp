/*
 * Walks the object trees of the overlay layer, the active scene and the kept scene, gathering
 * enabled widgets by object name or, for drawing, all of them. An inactive or destroyed object
 * hides its whole subtree from both walks. The lists hold plain pointers that own nothing, so they
 * are good only while the scene objects live.
 */
#include "platform/ui/UiQuery.h"

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"

namespace rr {

namespace {
template <class T>
void collect(const std::vector<std::unique_ptr<SceneObject>>& objects, std::string_view name,
             std::vector<T*>& out) {
    for (const auto& o : objects) {
        if (!o->activeSelf() || o->destroyed())
            continue;
        // A matching object adds at most one T, and its children are searched whether it matched
        // or not, so one name can yield several widgets.
        if (o->name() == name)
            if (T* widget = o->get<T>(); widget && widget->enabled())
                out.push_back(widget);
        collect(o->children(), name, out);
    }
}

// Parents are added before their children, and an object with two enabled widgets adds both.
void collectWidgets(const std::vector<std::unique_ptr<SceneObject>>& objects,
                    std::vector<Widget*>& out) {
    for (const auto& o : objects) {
        if (!o->activeSelf() || o->destroyed())
            continue;
        for (const auto& c : o->components())
            if (auto* widget = dynamic_cast<Widget*>(c.get()); widget && widget->enabled())
                out.push_back(widget);
        collectWidgets(o->children(), out);
    }
}
} // namespace

template <class T>
std::vector<T*> UiQuery::activeNamed(const Runtime& runtime, std::string_view name) {
    std::vector<T*> found;
    collect(runtime.overlayLayer().roots(), name, found);
    // Overlay finds are already in the list; a suspended runtime ends the search before the two
    // scenes.
    if (runtime.suspended())
        return found;
    collect(runtime.activeScene().roots(), name, found);
    collect(runtime.keptScene().roots(), name, found);
    return found;
}

// The template's body is in this source file, so a T used from other sources needs its
// instantiation here, or the program will not link.
template std::vector<Button*> UiQuery::activeNamed<Button>(const Runtime&, std::string_view);
template std::vector<Label*> UiQuery::activeNamed<Label>(const Runtime&, std::string_view);
template std::vector<ColorPicker*> UiQuery::activeNamed<ColorPicker>(const Runtime&,
                                                                     std::string_view);
template std::vector<ScrollRect*> UiQuery::activeNamed<ScrollRect>(const Runtime&,
                                                                   std::string_view);
template std::vector<Slider*> UiQuery::activeNamed<Slider>(const Runtime&, std::string_view);
template std::vector<TextField*> UiQuery::activeNamed<TextField>(const Runtime&, std::string_view);
template std::vector<Widget*> UiQuery::activeNamed<Widget>(const Runtime&, std::string_view);

std::vector<Button*> UiQuery::pressableButtons(const Runtime& runtime, std::string_view name) {
    std::vector<Button*> found;
    for (Button* b : activeNamed<Button>(runtime, name))
        if (b->interactable)
            found.push_back(b);
    return found;
}

// Unlike activeNamed(), this does not look at suspended(), and it puts overlays last rather than
// first.
std::vector<Widget*> UiQuery::drawOrder(const Runtime& runtime) {
    std::vector<Widget*> out;
    collectWidgets(runtime.activeScene().roots(), out);
    collectWidgets(runtime.keptScene().roots(), out);
    collectWidgets(runtime.overlayLayer().roots(), out);
    return out;
}

} // namespace rr
