#include "app/Game.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace rr {
namespace {

namespace fs = std::filesystem;

// The whole game, headless on the test settings, with its own store and its mixer, which the
// test drains as the sound device would.
struct GameVolume : ::testing::Test {
    static constexpr float frameSeconds = 1.0f / 60.0f;
    // The process in the name: another build's run of the same test may share the temp folder.
    fs::path dir = fs::temp_directory_path() /
                   ("rr-volume-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::ostringstream out;
    std::ostringstream err;
    std::unique_ptr<Game> game;

    void SetUp() override {
        fs::create_directories(dir);
        Options o;
        o.headless = true;
        o.configPath = std::string(RR_SOURCE_DIR) + "/tests/data/config.test.json";
        o.storePath = (dir / "progress.db").string();
        game = std::make_unique<Game>(o);
        ASSERT_EQ(game->start(out, err), std::nullopt) << err.str();
    }
    void TearDown() override {
        game.reset();
        fs::remove_all(dir);
    }

    Runtime& rt() { return game->runtime(); }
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
    void settings(float music, float sound) {
        game->store().setFloat("Music", music);
        game->store().setFloat("Sound", sound);
    }

    // Every source that has a clip to play, in the scene and among the kept objects.
    std::vector<AudioSource*> sources() {
        std::vector<AudioSource*> found;
        rt().forEachObject([&](SceneObject& o) {
            if (AudioSource* s = o.get<AudioSource>(); s && s->clip)
                found.push_back(s);
        });
        return found;
    }

    // The loudest sample the mixer gives over `seconds` of frames.
    float loudestOver(float seconds) {
        AudioMixer* mixer = rt().service<AudioMixer>();
        EXPECT_NE(mixer, nullptr);
        if (!mixer)
            return 0.0f;
        constexpr int perFrame = AudioMixer::sampleRate / 60;
        std::vector<float> buffer(2 * perFrame);
        float peak = 0.0f;
        for (float t = 0.0f; t < seconds; t += frameSeconds) {
            rt().frame(frameSeconds);
            mixer->mix(buffer.data(), perFrame, 2);
            for (float v : buffer)
                peak = std::max(peak, std::fabs(v));
        }
        return peak;
    }
};

TEST_F(GameVolume, EveryMusicPlayerPlaysAtMusicAndEveryEffectAtSoundInEveryScene) {
    settings(0.3f, 0.6f); // before the first garage, which plays its music at once
    game->store().setInt("TutStates", 17);
    for (const char* scene : {"Main", "ModeSelection", "LevelSelction", "LevelSelctionImpossibe",
                              "LevelsScene", "ImpossibleReradu", "FreeMode", "MainMenuNew"}) {
        SCOPED_TRACE(scene);
        enterScene(scene);
        rt().frame(frameSeconds);
        int music = 0;
        for (const AudioSource* s : sources()) {
            const bool isMusic = s->clip->name().rfind("music", 0) == 0;
            music += isMusic ? 1 : 0;
            EXPECT_FLOAT_EQ(s->volume, isMusic ? 0.3f : 0.6f)
                << s->object().name() << " plays " << s->clip->name();
        }
        EXPECT_GT(music, 0) << "no music player to check";
    }
}

TEST_F(GameVolume, WithMusicAtZeroARaceIsSilentAndAtHalfItIsHeard) {
    game->store().setInt("TutStates", 17);
    for (const float music : {0.0f, 0.5f}) {
        SCOPED_TRACE(music);
        settings(music, 1.0f);
        enterScene("Main"); // the garage's own player, kept into the race, takes the setting
        enterScene("LevelsScene");
        const float peak = loudestOver(1.5f);
        if (music == 0.0f)
            EXPECT_EQ(peak, 0.0f);
        else
            EXPECT_GT(peak, 0.01f);
    }
}

} // namespace
} // namespace rr
