#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rr {

// What the game runs on: the window, or nothing at all (headless). The script driver and the
// demo step frames through this, so they drive either front end the same way.
class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    // Runs one frame of `seconds`; false when the player closed the window.
    virtual bool frame(float seconds) = 0;
    // The front end's own frame time: measured in the window, 1/60 s headless.
    virtual float naturalFrameSeconds() const = 0;
    virtual bool screenshot(const std::string& /*pngPath*/) { return false; }
    // The texts of the last frame drawn that reach past their widget, one line each; nullopt
    // where nothing is drawn (headless).
    virtual std::optional<std::vector<std::string>> textOutsideWidgets() const {
        return std::nullopt;
    }
};

} // namespace rr
