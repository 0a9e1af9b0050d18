#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <cstddef>
#include <string>
#include <vector>

// The garage's scripts reach their widgets through handles that the scene set up and per-car
// arrays indexed by a vehicle index. These switch them on and off and fill them, doing nothing
// for a handle that is gone or an index that the scene gave no entry.
namespace rr::garageui {

template <class T> T* at(const std::vector<Ref<T>>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

inline void setActive(SceneObject* object, bool on) {
    if (object)
        object->setActive(on);
}
inline void setActive(const Ref<SceneObject>& object, bool on) {
    setActive(object.get(), on);
}
template <class W> void setActive(const Ref<W>& widget, bool on) {
    if (W* w = widget.get())
        w->object().setActive(on);
}
template <class W> void setEntry(const std::vector<Ref<W>>& list, int index, bool on) {
    if (W* w = at(list, index))
        w->object().setActive(on);
}
inline void setEntry(const std::vector<Ref<SceneObject>>& list, int index, bool on) {
    setActive(at(list, index), on);
}

inline void setText(Label* label, const std::string& text) {
    if (label)
        label->text = text;
}
inline void setText(const Ref<Label>& label, const std::string& text) {
    setText(label.get(), text);
}
inline void setFill(Image* image, float amount) {
    if (image)
        image->fillAmount = amount;
}

inline AudioSource* audioOf(const Ref<SceneObject>& object) {
    SceneObject* o = object.get();
    return o ? o->get<AudioSource>() : nullptr;
}

inline std::string entry(const std::vector<std::string>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return {};
    return list[static_cast<std::size_t>(index)];
}

} // namespace rr::garageui
