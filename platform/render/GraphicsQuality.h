#pragma once

namespace rr {

// The engine's graphics quality level, 0 (fastest) to 5 (best looking); the garage's settings
// choose between 1, 3 and 5. The app provides one to the runtime as a service; the renderer
// reads it every frame, so a change shows on the next frame drawn.
class GraphicsQuality {
  public:
    static constexpr int lowest = 0;
    static constexpr int highest = 5;
    // The garage's first-run choice ("Quality" 1).
    static constexpr int defaultLevel = 3;

    // What a level draws.
    struct Profile {
        bool shadows = true;      // the soft blobs under cars
        float fogDistance = 1.0f; // scales the scene's fog start and end (and so what is drawn)
        float renderScale = 1.0f; // the 3D view's resolution as a fraction of the window's
    };

    int level() const { return current; }
    // Levels outside 0..5 are clamped to the nearest one, with a log line.
    void setLevel(int level);
    Profile profile() const { return profileOf(current); }
    static Profile profileOf(int level);

  private:
    int current = defaultLevel;
};

} // namespace rr
