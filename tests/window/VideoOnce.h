#pragma once

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace rr::testing_support {

// Starts SDL's video once for the whole program, on the offscreen driver (Mesa's EGL, software
// GL: no display server needed), and keeps its GL driver loaded. Mesa's software driver keeps
// shader memory it never frees; were the driver unloaded with each test's window, that memory
// would turn up at exit as leaks inside a library already gone, which no LeakSanitizer
// suppression can name. Returns the reason when there is no video driver at all. Inline, so
// every test file of the program shares the one start.
inline std::string startVideoOnce() {
    static const std::string failure = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return std::string("no display driver: ") + SDL_GetError();
        SDL_GL_LoadLibrary(nullptr);
        return std::string();
    }();
    return failure;
}

} // namespace rr::testing_support
