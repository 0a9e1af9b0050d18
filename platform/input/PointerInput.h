#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace rr {

// The player's fingers and pointer as scripts read them during a frame: the touches with their
// phase and movement since the previous frame, and the horizontal pointer axis ("Mouse X").
// Positions are in the 1280x720 reference frame, top-left origin, so a drag covers the same
// distance on any window. The mouse with its left button held counts as one finger, so a
// desktop player drags as a phone player does.
//
// The front end reports what happened between two frames (press, move, release) and calls
// latch() just before each frame; what scripts see stays the same for the whole frame.
// Headless nothing is reported: no touches, axis 0.
class PointerInput {
  public:
    enum class Phase { Began, Moved, Stationary, Ended, Canceled };
    struct Touch {
        std::int64_t fingerId = 0;
        Phase phase = Phase::Began;
        glm::vec2 position{0.0f};
        glm::vec2 deltaPosition{0.0f}; // since the previous frame
    };

    // The id the mouse's finger is reported under.
    static constexpr std::int64_t mouseFinger = -1;
    // The axis is the pointer's horizontal movement in reference units times this, the usual
    // mouse-axis sensitivity: a brisk drag reads a few units a frame.
    static constexpr float axisSensitivity = 0.1f;

    // This frame's touches, in the order the fingers went down. A finger lifted since the last
    // frame is still here, once, as Ended (or Canceled when the window lost it).
    const std::vector<Touch>& touches() const { return frameTouches; }
    int touchCount() const { return static_cast<int>(frameTouches.size()); }
    // The horizontal pointer axis ("Mouse X") of this frame.
    float axisX() const { return frameAxis; }

    // What the front end reports between frames.
    void press(std::int64_t finger, glm::vec2 at);
    void move(std::int64_t finger, glm::vec2 at);
    void release(std::int64_t finger, glm::vec2 at);
    // Every finger is gone without a release (the window lost focus).
    void cancelAll();
    // Pointer movement that is not a finger's (the mouse without a button held).
    void addAxisMotion(float referenceUnits) { pendingAxis += referenceUnits; }
    // Makes what was reported since the last call this frame's state.
    void latch();

  private:
    struct Finger {
        std::int64_t id = 0;
        glm::vec2 position{0.0f};
        glm::vec2 latched{0.0f}; // where the last frame saw it
        bool fresh = true;       // down since the last frame
        bool lifted = false;
        bool canceled = false;
        bool endShown = false; // a frame has seen it end
    };
    Finger* find(std::int64_t id);
    bool primary(std::int64_t id) const;

    std::vector<Finger> fingers;
    std::vector<Touch> frameTouches;
    float pendingAxis = 0.0f;
    float frameAxis = 0.0f;
};

} // namespace rr
