/*
 * Remembers a quit request in a flag that nothing here clears, logging only the first.
 */
#include "platform/app/Application.h"

#include "platform/app/Log.h"

namespace rr {

void Application::requestQuit() {
    if (!quitting)
        Log::info("quit requested");
    quitting = true;
}

} // namespace rr
