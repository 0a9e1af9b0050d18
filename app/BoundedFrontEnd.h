#pragma once

#include "app/FrontEnd.h"

namespace rr {

// Stops a front end after a number of frames (--frames), whatever is driving it.
class BoundedFrontEnd : public FrontEnd {
  public:
    BoundedFrontEnd(FrontEnd& inner, long frames) : inner(inner), left(frames) {}
    bool frame(float seconds) override;
    float naturalFrameSeconds() const override { return inner.naturalFrameSeconds(); }
    bool screenshot(const std::string& pngPath) override { return inner.screenshot(pngPath); }

  private:
    FrontEnd& inner;
    long left;
};

} // namespace rr
