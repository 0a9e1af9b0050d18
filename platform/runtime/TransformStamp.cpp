/*
 * Records the local transforms from an object up to its root and later compares them value by
 * value. Object addresses are compared too, so a changed parent breaks the match even when the
 * numbers are equal.
 */
#include "platform/runtime/TransformStamp.h"

#include "platform/runtime/SceneObject.h"

namespace rr {

bool TransformStamp::matches(const SceneObject& object) const {
    std::size_t i = 0;
    for (const SceneObject* o = &object; o; o = o->parent(), ++i) {
        if (i == chain.size())
            return false;
        const Local& was = chain[i];
        const Transform& t = o->transform();
        if (was.object != o || was.position != t.localPosition || was.rotation != t.localRotation ||
            was.scale != t.localScale)
            return false;
    }
    // Catches a chain that has become shorter: three recorded levels against two now leave i at 2,
    // so there is no match.
    return i == chain.size() && i > 0;
}

void TransformStamp::take(const SceneObject& object) {
    chain.clear();
    for (const SceneObject* o = &object; o; o = o->parent()) {
        const Transform& t = o->transform();
        chain.push_back({o, t.localPosition, t.localRotation, t.localScale});
    }
}

} // namespace rr
