#include "platform/input/PointerInput.h"

#include <algorithm>
#include <cmath>

namespace rr {

namespace {
bool usable(glm::vec2 at) {
    return std::isfinite(at.x) && std::isfinite(at.y);
}
} // namespace

PointerInput::Finger* PointerInput::find(std::int64_t id) {
    for (Finger& f : fingers)
        if (f.id == id && !f.lifted)
            return &f;
    return nullptr;
}

// The axis follows the first finger still down, as a phone reports its first touch as the
// mouse.
bool PointerInput::primary(std::int64_t id) const {
    for (const Finger& f : fingers)
        if (!f.lifted)
            return f.id == id;
    return false;
}

void PointerInput::press(std::int64_t finger, glm::vec2 at) {
    if (!usable(at) || find(finger))
        return;
    fingers.push_back({finger, at, at, true, false, false, false});
}

void PointerInput::move(std::int64_t finger, glm::vec2 at) {
    Finger* f = find(finger);
    if (!f || !usable(at))
        return;
    if (primary(finger))
        pendingAxis += at.x - f->position.x;
    f->position = at;
}

void PointerInput::release(std::int64_t finger, glm::vec2 at) {
    Finger* f = find(finger);
    if (!f)
        return;
    move(finger, at);
    f->lifted = true;
}

void PointerInput::cancelAll() {
    for (Finger& f : fingers)
        if (!f.lifted) {
            f.lifted = true;
            f.canceled = true;
        }
}

void PointerInput::latch() {
    // Fingers whose end the last frame showed are gone now.
    std::erase_if(fingers, [](const Finger& f) { return f.endShown; });
    frameTouches.clear();
    for (Finger& f : fingers) {
        Touch touch{f.id, Phase::Stationary, f.position, f.position - f.latched};
        if (f.fresh) {
            // A tap that went down and up between two frames still shows as began first;
            // its end follows on the next frame.
            touch.phase = Phase::Began;
            touch.deltaPosition = glm::vec2(0.0f);
            f.fresh = false;
        } else if (f.lifted) {
            touch.phase = f.canceled ? Phase::Canceled : Phase::Ended;
            f.endShown = true;
        } else if (touch.deltaPosition != glm::vec2(0.0f)) {
            touch.phase = Phase::Moved;
        }
        f.latched = f.position;
        frameTouches.push_back(touch);
    }
    frameAxis = pendingAxis * axisSensitivity;
    pendingAxis = 0.0f;
}

} // namespace rr
