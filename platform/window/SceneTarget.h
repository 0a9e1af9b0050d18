#pragma once

namespace rr {

// The offscreen picture the 3D scene is drawn into at a lower render scale: a colour texture
// and a depth buffer, stretched into the window's frame afterwards. It keeps the last scene
// drawn, so a screenshot after the swap has it without drawing the scene again.
class SceneTarget {
  public:
    SceneTarget() = default;
    ~SceneTarget() = default;
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Makes it `width` x `height` (at least 1 x 1) and binds it for drawing; false, with a
    // log line, when the driver cannot give such a framebuffer.
    bool bind(int width, int height);
    // The colour texture, to draw the picture with (0 while there is none).
    unsigned picture() const { return color; }
    void release();
    int width() const { return w; }
    int height() const { return h; }

  private:
    unsigned framebuffer = 0;
    unsigned color = 0;
    unsigned depth = 0;
    int w = 0;
    int h = 0;
};

} // namespace rr
