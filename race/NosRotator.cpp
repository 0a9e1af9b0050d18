/*
 * Adds 70 degrees per scaled second, so half a second turns it 35.
 */
#include "race/NosRotator.h"

#include "platform/runtime/Runtime.h"

namespace rr {

void NosRotator::onFrame() {
    const float step = degreesPerSecond * runtime().clock().deltaTime();
    object().transform().rotate({0.0f, step, 0.0f});
}

} // namespace rr
