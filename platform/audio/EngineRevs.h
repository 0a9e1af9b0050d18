#pragma once

namespace rr {

// What the engine of a car is doing, for its sound: the revs of a six-speed gearbox climbing
// through each gear and dropping at every change up, and the load, the throttle the engine is
// given, eased so that a press swells rather than steps. Standing still, the throttle revs the
// engine freely.
class EngineRevs {
  public:
    static constexpr int gearCount = 6;
    // Revs as a share of the red line: at rest and where a change up happens.
    static constexpr float idleRevs = 0.2f;
    static constexpr float shiftUpRevs = 0.92f;

    // Moves on by `seconds` at `kilometresPerHour` (either direction) with `throttle` 0 to 1;
    // anything not a number reads as a standstill off the throttle.
    void update(float kilometresPerHour, float throttle, float seconds);

    float revs() const { return currentRevs; }
    float load() const { return currentLoad; }
    int gear() const { return currentGear; }
    // The playback speed of the engine loop for these revs: about 0.85 at idle, 2.2 at the red
    // line.
    float pitch() const;

  private:
    float revsInGear(int gear, float kmh) const;
    void shift(float kmh);

    float currentRevs = idleRevs;
    float currentLoad = 0.0f;
    int currentGear = 1;
};

} // namespace rr
