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

// Every widget on a shown object, enabled or not: what the runtime keeps between changes.
void collectWidgets(const std::vector<std::unique_ptr<SceneObject>>& objects,
                    std::vector<void*>& out) {
    for (const auto& o : objects) {
        if (!o->activeSelf() || o->destroyed())
            continue;
        for (const auto& c : o->components())
            if (auto* widget = dynamic_cast<Widget*>(c.get()))
                out.push_back(widget);
        collectWidgets(o->children(), out);
    }
}

// The key of the kept draw order.
struct DrawOrder {};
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

std::vector<Widget*> UiQuery::drawOrder(const Runtime& runtime) {
    // The hit test asks for this several times a frame, and the walk over every object of the
    // scene is the dear part: it is kept until the objects change. A widget switched on or off
    // is no such change, so that is asked each time.
    const std::vector<void*>& shown = runtime.rememberedAll<DrawOrder>([&runtime] {
        std::vector<void*> all;
        collectWidgets(runtime.activeScene().roots(), all);
        collectWidgets(runtime.keptScene().roots(), all);
        collectWidgets(runtime.overlayLayer().roots(), all);
        return all;
    });
    std::vector<Widget*> out;
    out.reserve(shown.size());
    for (void* found : shown)
        if (auto* widget = static_cast<Widget*>(found); widget->enabled())
            out.push_back(widget);
    return out;
}

} // namespace rr
