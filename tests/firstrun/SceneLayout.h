#pragma once

#include "app/Game.h"
#include "app/HeadlessFrontEnd.h"
#include "platform/ui/Widget.h"

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace rr::test {

// Where the scenes put their controls: the game itself, headless in this process on a store of
// its own, builds each scene as the window's game does, and a control's rectangle in the
// reference frame is read off the built widget, shown or not.
class SceneLayout {
  public:
    explicit SceneLayout(const std::filesystem::path& folder);

    // The one widget of scene `scene` named as the last part of `path`, under objects named as
    // the parts before it ("TutState0/StateOK": a StateOK somewhere under TutState0); fails the
    // test (and returns an empty rectangle) when there is none or more than one.
    struct Control {
        UiRect rect;
        UiColor face; // a button's colour; white for other widgets
    };
    Control control(const std::string& scene, const std::string& path);
    // A button of the play-games sign-in prompt, drawn over every scene.
    Control signinPrompt(const std::string& button);

  private:
    std::ostringstream transcript; // the headless game's scene lines, kept for its lifetime
    std::ostringstream errors;
    std::unique_ptr<Game> game;
    std::unique_ptr<HeadlessFrontEnd> frontEnd;
};

} // namespace rr::test
