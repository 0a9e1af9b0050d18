#include "app/HeadlessFrontEnd.h"

#include "platform/input/PlayerInput.h"
#include "platform/runtime/Runtime.h"

namespace rr {

bool HeadlessFrontEnd::frame(float seconds) {
    // What a script's fingers, keys and pads did lands as the window's input does.
    if (auto* input = runtime.service<PlayerInput>())
        input->beginFrame(runtime);
    runtime.frame(seconds);
    return true;
}

float HeadlessFrontEnd::naturalFrameSeconds() const {
    return Clock::headlessFrameSeconds;
}

} // namespace rr
