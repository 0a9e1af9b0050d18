/*
 * Drives the front end in fixed steps, so its timeouts count frames of game time and not seconds
 * on the wall. A false from frame ends either loop early.
 */
#include "app/Autoplay.h"

#include "app/FrontEnd.h"
#include "platform/runtime/Runtime.h"

#include <cmath>
#include <ostream>

namespace rr {

namespace {
constexpr float step = Clock::headlessFrameSeconds;
}

bool Autoplay::runFor(double seconds) {
    const long count = std::lround(seconds / static_cast<double>(step));
    for (long i = 0; i < count; ++i)
        if (!frontEnd.frame(step))
            return false;
    return true;
}

bool Autoplay::runUntilScene(const char* scene, double timeoutSeconds) {
    // At 1/60 s a frame, a timeout of 30 s allows 1800 frames.
    const long limit = std::lround(timeoutSeconds / static_cast<double>(step));
    for (long i = 0; i < limit; ++i) {
        if (runtime.activeSceneName() == scene)
            return true;
        if (!frontEnd.frame(step))
            return false;
    }
    // Tested once more, since the last frame may have opened the scene.
    return runtime.activeSceneName() == scene;
}

int Autoplay::run() {
    if (!runUntilScene("Main", 30.0)) {
        out << "demo: the garage never opened (stuck in \"" << runtime.activeSceneName() << "\")"
            << std::endl;
        return 1;
    }
    out << "demo: the garage opened after " << runtime.clock().realTime() << " s" << std::endl;
    runFor(2.0);
    return 0;
}

} // namespace rr
