#pragma once

#include "app/FrontEnd.h"

#include <memory>
#include <string>

namespace rr {

class Runtime;
class SdlAudioDevice;
class Window;

// The game's window as a front end. Built only where the window is compiled in.
class WindowFrontEnd : public FrontEnd {
  public:
    // Opens the window; null with `error` set when it cannot be shown.
    static std::unique_ptr<FrontEnd> open(Runtime& runtime, std::string& error);
    ~WindowFrontEnd() override;

    bool frame(float seconds) override;
    float naturalFrameSeconds() const override { return 0.0f; }
    bool screenshot(const std::string& pngPath) override;
    std::optional<std::vector<std::string>> textOutsideWidgets() const override;

  private:
    WindowFrontEnd(Runtime& runtime, std::unique_ptr<Window> window);
    void startAfterFirstPicture();
    Runtime& runtime;
    std::unique_ptr<Window> window;
    std::unique_ptr<SdlAudioDevice> sound; // closes before the mixer it plays from
    bool firstFrameDrawn = false;
};

} // namespace rr
