#pragma once

#include "app/FrontEnd.h"

namespace rr {

class Application;

// Stops a front end after a number of frames (--frames), or once the game asked to quit,
// whatever is driving it.
class BoundedFrontEnd : public FrontEnd {
  public:
    BoundedFrontEnd(FrontEnd& inner, long frames, const Application* app = nullptr)
        : inner(inner), app(app), left(frames) {}
    bool frame(float seconds) override;
    float naturalFrameSeconds() const override { return inner.naturalFrameSeconds(); }
    bool screenshot(const std::string& pngPath) override { return inner.screenshot(pngPath); }
    std::optional<std::vector<std::string>> textOutsideWidgets() const override {
        return inner.textOutsideWidgets();
    }

  private:
    FrontEnd& inner;
    const Application* app;
    long left;
};

} // namespace rr
