#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rr {

// Watches a car for lying on its side or roof. A car that has lain there, nearly still, for
// three seconds of game time is due to be set back on its wheels where it lies; the clock
// starts again whenever it moves or rights itself. Wheel contact does not count: a car on its
// side against a wall has its wheels on the wall.
class UprightRecovery {
  public:
    static constexpr float secondsToRecover = 3.0f;

    // One tick of the car: its rotation and speed in m/s. True when the car must be stood up
    // now (the count then starts again).
    bool update(const glm::quat& rotation, float speed, float seconds);
    float lyingFor() const { return lying; }
    void reset() { lying = 0.0f; }

    // Upright and level, heading where the car's nose pointed (or, for a car on its nose or
    // tail, where its roof pointed).
    static glm::quat standingRotation(const glm::quat& lying);

  private:
    float lying = 0.0f;
};

} // namespace rr
