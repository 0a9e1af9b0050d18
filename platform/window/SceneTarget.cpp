#include "platform/window/SceneTarget.h"

#include "platform/app/Log.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace rr {

bool SceneTarget::bind(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (framebuffer && width == w && height == h) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        return true;
    }
    release();
    glGenFramebuffers(1, &framebuffer);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // One level, the picture is never drawn smaller. Stretched pixel by pixel (each picture
    // pixel a block of the window's, at the half scale the low levels draw at): software GL
    // fills a frame from a nearest read in two thirds of the time a blended one takes, a
    // millisecond of the lowest level's frame, and the widgets stay sharp on top.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // Depth alone: nothing draws with a stencil, and a depth buffer without one is cleared
    // with plain writes rather than a masked read and write of every pixel.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::error("cannot draw the scene offscreen at ", width, "x", height);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        release();
        return false;
    }
    w = width;
    h = height;
    return true;
}

void SceneTarget::release() {
    if (framebuffer)
        glDeleteFramebuffers(1, &framebuffer);
    if (color)
        glDeleteTextures(1, &color);
    if (depth)
        glDeleteRenderbuffers(1, &depth);
    framebuffer = color = depth = 0;
    w = h = 0;
}

} // namespace rr
