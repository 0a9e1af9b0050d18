#pragma once

#include "app/FrontEnd.h"

namespace rr {

class Runtime;

// No window, no sound, no GL: frames on the fixed 1/60 s step.
class HeadlessFrontEnd : public FrontEnd {
  public:
    explicit HeadlessFrontEnd(Runtime& runtime) : runtime(runtime) {}
    bool frame(float seconds) override;
    float naturalFrameSeconds() const override;

  private:
    Runtime& runtime;
};

} // namespace rr
