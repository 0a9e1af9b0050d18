#pragma once

#include "platform/runtime/Script.h"

namespace rr {

class Runtime;

// What the reward dispatcher needs of the race controller: the doubled coin reward of a finished
// level, paid once its rewarded video was watched. The race controller derives from this and
// publishes itself when it is created; the handle reads as null once its scene is gone, so a
// video that ends after the race was left reaches no destroyed object.
class RaceRewardDoubler : public Script {
  public:
    // Doubles the finished level's coin reward and goes on to pay it.
    virtual void Claim2() = 0;

    // The race controller of the loaded race scene, or null when none is alive.
    static RaceRewardDoubler* current(Runtime& runtime);

  protected:
    // From now until this object goes, the doubled reward reaches this controller.
    void publishRewardDoubler();
};

} // namespace rr
