/*
 * Runs the game headless and reads where its built scenes place their widgets. The constructor
 * starts the game on a store in the given folder; control() then switches to a scene, lets some
 * frames pass and looks one widget up by path, while signinPrompt() looks in the overlay layer
 * instead. Both lookups go through theOne(), which reports a missing or ambiguous path as a test
 * failure. If the game did not start, game stays null and both return an empty Control.
 */
#include "tests/firstrun/SceneLayout.h"

#include "app/Options.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneObject.h"
#include "platform/social/PlayGamesScreens.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <sstream>

#include <vector>

namespace rr::test {

namespace {

// Root first and the object's own name last, because each parent met on the way up is put in
// front.
std::vector<std::string> namesOf(const SceneObject& object) {
    std::vector<std::string> names;
    for (const SceneObject* o = &object; o; o = o->parent())
        names.insert(names.begin(), o->name());
    return names;
}

// An empty path gives no parts, and matches() refuses that.
std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(path);
    while (std::getline(in, part, '/'))
        parts.push_back(part);
    return parts;
}

// "FailPanel/Restart": an object named Restart somewhere under one named FailPanel.
bool matches(const SceneObject& object, const std::vector<std::string>& path) {
    const std::vector<std::string> names = namesOf(object);
    if (path.empty() || names.back() != path.back())
        return false;
    // Walks down from the root and moves on in path at each ancestor that matches, skipping those
    // between. With names Canvas, TutState0, Box, StateOK and path TutState0/StateOK, at becomes 1
    // at TutState0, and 1 + 1 equals the two parts. The object's own name is left out of the walk,
    // so it cannot stand in for its own ancestor.
    std::size_t at = 0;
    for (std::size_t i = 0; i + 1 < names.size() && at + 1 < path.size(); ++i)
        at += names[i] == path[at];
    return at + 1 == path.size();
}

void collect(const std::vector<std::unique_ptr<SceneObject>>& objects,
             const std::vector<std::string>& path, std::vector<const Widget*>& found) {
    // Goes on into the children after a match too, so a second widget at the same path is found
    // and counted.
    for (const auto& o : objects) {
        if (const Widget* w = o->get<Widget>(); w && matches(*o, path))
            found.push_back(w);
        collect(o->children(), path, found);
    }
}

SceneLayout::Control theOne(const std::vector<std::unique_ptr<SceneObject>>& roots,
                            const std::string& where, const std::string& path) {
    std::vector<const Widget*> found;
    collect(roots, split(path), found);
    if (found.size() != 1) {
        ADD_FAILURE() << where << " has " << found.size() << " widgets at \"" << path << "\"";
        return {};
    }
    SceneLayout::Control control{found[0]->screenRect(), {}};
    if (const auto* button = dynamic_cast<const Button*>(found[0]))
        control.face = button->color;
    return control;
}

} // namespace

SceneLayout::SceneLayout(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    Options options;
    options.headless = true;
    options.storePath = (folder / "layout.db").string();
    options.configPath = std::string(RR_SOURCE_DIR) + "/tests/data/config.test.json";
    game = std::make_unique<Game>(options);
    // A non-zero return means failure. The front end is made only after a good start, so checking
    // game covers both pointers.
    if (game->start(transcript, errors)) {
        ADD_FAILURE() << "the headless game for the layout did not start: " << errors.str();
        game.reset();
        return;
    }
    frontEnd = std::make_unique<HeadlessFrontEnd>(game->runtime());
}

SceneLayout::Control SceneLayout::control(const std::string& scene, const std::string& path) {
    if (!game)
        return {};
    Runtime& runtime = game->runtime();
    // A scene already open is not loaded again, so a run of lookups in one scene shares a single
    // load.
    if (runtime.activeSceneName() != scene) {
        runtime.loadScene(scene);
        // The load lands at the end of a frame; the next one starts the scene's scripts, which
        // may place their controls (a list's scroll place, a car's panel).
        for (int i = 0; i < 3; ++i)
            frontEnd->frame(frontEnd->naturalFrameSeconds());
    }
    if (runtime.activeSceneName() != scene) {
        ADD_FAILURE() << "the layout's game did not open scene " << scene;
        return {};
    }
    return theOne(runtime.activeScene().roots(), scene, path);
}

SceneLayout::Control SceneLayout::signinPrompt(const std::string& button) {
    if (!game)
        return {};
    Runtime& runtime = game->runtime();
    PlayGamesScreen& prompt = PlayGamesScreens::signinPrompt(runtime.overlayLayer(), {});
    // The rectangle and colour are copied out before the prompt is destroyed, since the widget
    // goes with it.
    const Control found = theOne(runtime.overlayLayer().roots(), "the sign-in prompt", button);
    runtime.destroy(prompt.object());
    frontEnd->frame(frontEnd->naturalFrameSeconds());
    return found;
}

} // namespace rr::test
