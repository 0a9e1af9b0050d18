#pragma once

#include "app/Options.h"
#include "app/ScriptDriver.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>

namespace rr {

class Application;
class AudioMixer;
class ClipLibrary;
class DisplayChoices;
class GraphicsQuality;
class InputDevices;
class KeyValueStore;
class ProgressStore;
class SaveNotice;
class LocalPlayGames;
class Runtime;
class Settings;
class TrackLibrary;
struct CityLayout;
struct SceneSettings;
struct GameAds;

// The composition root: settings, the progress store, the runtime with its scenes and the
// simulated ad networks, wired together once at start-up.
class Game {
  public:
    explicit Game(Options options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Loads the settings, opens the store and builds the first scene. Returns the exit code to
    // stop with when the game cannot start (one line on `err` says why), else nullopt.
    std::optional<int> start(std::ostream& out, std::ostream& err);

    Runtime& runtime() { return *rt; }
    KeyValueStore& store() { return *kv; }
    Application& application() { return *app; }
    ScriptAdControls adControls();
    // Commits what is pending; the store also commits at the end of every frame.
    void shutdown();

  private:
    void hookStore();
    void startPlayGames(const std::filesystem::path& storeFile);
    void hookTranscript(std::ostream& out);

    Options options;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<SceneSettings> sceneSettings;
    std::unique_ptr<TrackLibrary> tracks;
    std::unique_ptr<CityLayout> city;
    std::unique_ptr<Application> app;
    std::unique_ptr<ClipLibrary> clipLibrary;
    std::unique_ptr<AudioMixer> mixer;
    std::unique_ptr<KeyValueStore> kv;
    std::unique_ptr<ProgressStore> progress; // the run's one view of kv
    std::unique_ptr<SaveNotice> saveNotice;
    std::unique_ptr<InputDevices> input;
    std::unique_ptr<GraphicsQuality> quality;
    std::unique_ptr<DisplayChoices> display;
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<GameAds> ads;
    std::unique_ptr<LocalPlayGames> playGames;
};

} // namespace rr
