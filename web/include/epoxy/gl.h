#pragma once

// The browser build's stand-in for libepoxy: the page's GL is WebGL 2, which is OpenGL ES 3.0,
// and Emscripten links its entry points directly. The renderer includes <epoxy/gl.h> on both
// builds; this folder comes first on the browser build's include path.

#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() {
    return false;
}

// epoxy's form: major * 10 + minor. WebGL 2 is what the page asks for, and it is OpenGL ES 3.0.
inline int epoxy_gl_version() {
    return 30;
}
