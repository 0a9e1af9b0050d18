#include "app/Game.h"

#include "app/StorePaths.h"
#include "content/CityReader.h"
#include "content/TrackError.h"
#include "content/TrackLibrary.h"
#include "platform/ads/SimulatedAdNetworks.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/app/Settings.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/input/InputDevices.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/runtime/Runtime.h"
#include "platform/social/LocalPlayGames.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/DisplayChoices.h"
#include "scenes/GameScenes.h"
#include "scenes/HousePromotions.h"
#include "scenes/SceneSettings.h"
#include "shell/ProgressStore.h"
#include "shell/SaveNotice.h"

#include <ostream>

#ifdef __EMSCRIPTEN__
// web/browser-store.js: copies the page's files to the browser's storage.
extern "C" void rr_store_sync();
#endif

namespace rr {

namespace {
// The city ships with the game, in its data folder beside the shipped settings.
std::filesystem::path cityFile() {
    return StorePaths::settingsFile("").parent_path() / "city.json";
}
} // namespace

// The ad networks of this run and the listeners the app hung on them.
struct GameAds {
    GameAds(Runtime& runtime, const SimulatedAdSettings& settings) : networks(runtime, settings) {
        // The simulated ads promote the game itself, from the player's progress at each ad.
        networks.simulator().houseAds().setSource(
            [&runtime] { return HousePromotions::current(runtime); });
    }
    SimulatedAdNetworks networks;
};

Game::Game(Options options) : options(std::move(options)) {}

Game::~Game() {
    // The networks go first (they withdraw their services), then the scenes, then the store,
    // so every script still finds the store while it is destroyed.
    ads.reset();
    rt.reset();
    playGames.reset();
    quality.reset();
    display.reset();
    input.reset();
    mixer.reset(); // sources reach the mixer as they are destroyed
    clipLibrary.reset();
    app.reset();
    progress.reset();
    kv.reset();
}

std::optional<int> Game::start(std::ostream& out, std::ostream& err) {
    try {
        settings = std::make_unique<Settings>(
            Settings::load(StorePaths::settingsFile(options.configPath)));
        sceneSettings = std::make_unique<SceneSettings>(SceneSettings::parse(*settings));
        city = std::make_unique<CityLayout>(CityReader::read(cityFile()));
    } catch (const SettingsError& e) {
        err << e.what() << std::endl;
        return 2;
    }
    // Every track is checked now, so a broken one stops the game here rather than mid-race.
    try {
        tracks = std::make_unique<TrackLibrary>(
            TrackLibrary::load(StorePaths::settingsFile("").parent_path() / "tracks"));
    } catch (const TrackError& e) {
        err << e.what() << std::endl;
        return 2;
    }

    const auto storeFile = StorePaths::progressStore(options.storePath);
    KeyValueStore::OpenResult opened = KeyValueStore::open(storeFile);
    if (opened.status == KeyValueStore::OpenStatus::AlreadyRunning) {
        err << "Ramp Rush is already running on this progress store (" << storeFile.string() << ")"
            << std::endl;
        return 2;
    }
    kv = std::move(opened.store);
    // In a window the banners show it; headless it goes to the log.
    saveNotice = std::make_unique<SaveNotice>(options.headless);
    saveNotice->update(*kv);

    // The first screen plays no sound: the clips are made while it shows (the window front end
    // starts them once its first picture is up), or now when there is no picture to wait for.
    clipLibrary = std::make_unique<ClipLibrary>(ClipLibrary::synthesiseLater());
    if (options.headless)
        clipLibrary->makeInBackground();
    mixer = std::make_unique<AudioMixer>();
    rt = std::make_unique<Runtime>(options.seed);
    rt->provide<KeyValueStore>(kv.get());
    progress = std::make_unique<ProgressStore>(*kv);
    rt->provide<ProgressStore>(progress.get());
    rt->provide<SaveNotice>(saveNotice.get());
    rt->provide<TrackLibrary>(tracks.get());
    rt->provide<CityLayout>(city.get());
    rt->provide<ClipLibrary>(clipLibrary.get());
    input = std::make_unique<InputDevices>();
    // The bindings belong to the machine's player, beside the window's settings; a headless run
    // keeps them for itself unless it is given a file.
    if (!options.controlsPath.empty())
        input->bindings.attach(options.controlsPath);
    else if (!options.headless)
        input->bindings.attach(ControlBindings::defaultFile());
    input->provideTo(*rt);
    quality = std::make_unique<GraphicsQuality>();
    rt->provide<GraphicsQuality>(quality.get());
    display = std::make_unique<DisplayChoices>();
    rt->provide<DisplayChoices>(display.get());
    mixer->attach(*rt);
    app = std::make_unique<Application>(options.headless);
    rt->provide<Application>(app.get());
    rt->onFrameEnd([pages = &app->webPage()] { pages->reapFinished(); });
    hookStore();
    ads = std::make_unique<GameAds>(*rt, sceneSettings->ads.simulatedNetworks);
    startPlayGames(storeFile);
    if (options.headless)
        hookTranscript(out);
    GameScenes::registerAll(*rt, *sceneSettings);
    rt->startWith(rt->catalogue().at(0)->name);
    return std::nullopt;
}

void Game::startPlayGames(const std::filesystem::path& storeFile) {
    // Its records sit beside the progress store, so a test's store folder holds both.
    playGames = std::make_unique<LocalPlayGames>(
        *rt, sceneSettings->playGames.catalogue,
        PlayGamesRecords::open(LocalPlayGames::fileBeside(storeFile)), !options.headless);
    rt->provide<PlayGamesPlatform>(playGames.get());
    rt->provide<LocalPlayGames>(playGames.get());
}

void Game::hookStore() {
    // A frame's writes land together when it ends; a scene load is also the quiet moment in
    // which to fold the journal back into the store file.
    KeyValueStore* store = kv.get();
    SaveNotice* notice = saveNotice.get();
    rt->onFrameEnd([store, notice] {
        store->commit();
        notice->update(*store);
#ifdef __EMSCRIPTEN__
        rr_store_sync(); // what this frame committed, into the browser's copy
#endif
    });
    rt->onBeforeSceneLoad([store, notice] {
        store->commit();
        store->checkpoint();
        notice->update(*store);
    });
}

void Game::hookTranscript(std::ostream& out) {
    rt->onSceneChange([&out](const std::string& name) { out << "scene: " << name << std::endl; });
    AdEvents& events = ads->networks.events();
    events.onSequenceRequested(
        [&out](int sequence) { out << "ad request: sequence " << sequence << std::endl; });
    events.onAdShown([&out](const AdEvents::ShownAd& ad) {
        out << "ad shown: " << ad.network << " " << adKindText(ad.kind) << std::endl;
    });
}

ScriptAdControls Game::adControls() {
    SimulatedAdNetworks* networks = &ads->networks;
    ScriptAdControls controls;
    controls.setAnswer = [networks](const std::string& name, const std::string& answer) {
        return networks->applyOverride(name, answer);
    };
    controls.takeLastRequest = [networks] { return networks->events().takeLastRequest(); };
    controls.setRewardedEnding = [networks](const std::string& name, const std::string& ending) {
        return networks->applyRewardedEnding(name, ending);
    };
    return controls;
}

void Game::shutdown() {
    if (kv)
        kv->commit();
#ifdef __EMSCRIPTEN__
    rr_store_sync();
#endif
}

} // namespace rr
