#pragma once

#include "app/Game.h"
#include "app/Options.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace rr::test {

// The whole game, headless on the test settings, with a store of its own in a folder named
// after the test and the process (another build's run of the same test may share the temp
// folder).
struct HeadlessGame : ::testing::Test {
    static constexpr float frameSeconds = 1.0f / 60.0f;
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("rr-game-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::ostringstream out;
    std::ostringstream err;
    std::unique_ptr<Game> game;

    void SetUp() override {
        std::filesystem::create_directories(dir);
        Options o;
        o.headless = true;
        o.configPath = std::string(RR_SOURCE_DIR) + "/tests/data/config.test.json";
        o.storePath = (dir / "progress.db").string();
        game = std::make_unique<Game>(o);
        ASSERT_EQ(game->start(out, err), std::nullopt) << err.str();
    }
    void TearDown() override {
        game.reset();
        std::filesystem::remove_all(dir);
    }

    Runtime& rt() { return game->runtime(); }
    // Runs frames until `done` holds or `limit` seconds of unscaled time passed.
    bool runUntil(const std::function<bool()>& done, float limit) {
        for (float t = 0.0f; t < limit; t += frameSeconds) {
            if (done())
                return true;
            rt().frame(frameSeconds);
        }
        return done();
    }
    void enterScene(const std::string& name) {
        rt().loadScene(name);
        ASSERT_TRUE(runUntil([&] { return rt().activeSceneName() == name; }, 10.0f)) << name;
    }
};

} // namespace rr::test
