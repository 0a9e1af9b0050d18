#pragma once

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace rr {
class Game;
class HeadlessFrontEnd;
class Runtime;
} // namespace rr

namespace rr::bench {

// The game as `ramprush --headless` runs it (the shipped settings, every scene, the store
// committing at the end of each frame), on a store of its own in a temporary folder, driven
// by script lines as a test script drives it.
class HeadlessSession {
  public:
    HeadlessSession();
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // False when the game could not start; why() says what went wrong.
    bool ok() const { return game != nullptr; }
    const std::string& why() const { return problem; }

    // Runs script lines; false (with why() set) when one failed or did not parse.
    bool play(std::string_view script);
    // One frame of the fixed 1/60 s step, as the headless front end runs it.
    void frame();
    Runtime& runtime();
    // True when an object of that name is active.
    bool active(std::string_view name);

  private:
    std::filesystem::path folder;
    std::ostringstream transcript; // what the headless game tells as it plays; outlives it
    std::unique_ptr<Game> game;
    std::unique_ptr<HeadlessFrontEnd> frontEnd;
    std::string problem;
};

} // namespace rr::bench
