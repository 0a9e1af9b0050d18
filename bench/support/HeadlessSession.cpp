/*
 * Starts a game on a throwaway store, lets a benchmark play scripts or step frames on it, and
 * deletes the store at the end. The game pointer is set only after a successful start, which is
 * what ok() tests. play() checks that itself, but frame(), runtime() and active() use the pointers
 * directly, so callers must check ok() first.
 */
#include "bench/support/HeadlessSession.h"

#include "app/Game.h"
#include "app/HeadlessFrontEnd.h"
#include "app/Options.h"
#include "app/ScriptDriver.h"
#include "app/ScriptParser.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"

#include <unistd.h>

#include <random>
#include <sstream>
#include <system_error>

namespace rr::bench {

HeadlessSession::HeadlessSession()
    : folder(std::filesystem::temp_directory_path() /
             ("rr-bench-game-" + std::to_string(::getpid()) + "-" +
              std::to_string(std::random_device{}()))) {
    std::filesystem::create_directories(folder);
    Options options;
    options.headless = true;
    options.storePath = (folder / "progress.db").string();
    auto started = std::make_unique<Game>(options);
    // A returned value means the game is not going to run; an empty result means it started.
    if (started->start(transcript, transcript)) {
        problem = "the game did not start: " + transcript.str();
        return;
    }
    game = std::move(started);
    frontEnd = std::make_unique<HeadlessFrontEnd>(game->runtime());
}

HeadlessSession::~HeadlessSession() {
    // The front end was built on the game's runtime, so it goes first. The game is then shut down
    // and destroyed before its store's folder is removed.
    frontEnd.reset();
    if (game)
        game->shutdown();
    game.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

bool HeadlessSession::play(std::string_view script) {
    if (!ok())
        return false;
    auto parsed = ScriptParser(ScriptDriver::commands()).parse(script, "bench");
    if (!parsed.error.empty()) {
        problem = parsed.error;
        return false;
    }
    std::ostringstream said;
    ScriptDriver driver(game->runtime(), game->store(), *frontEnd, game->adControls(), said);
    if (driver.run(parsed.commands, "bench") != 0) {
        problem = said.str();
        return false;
    }
    return true;
}

void HeadlessSession::frame() {
    frontEnd->frame(Clock::headlessFrameSeconds);
}

Runtime& HeadlessSession::runtime() {
    return game->runtime();
}

bool HeadlessSession::active(std::string_view name) {
    SceneObject* found = game->runtime().findByName(name);
    return found && found->activeInHierarchy();
}

} // namespace rr::bench
