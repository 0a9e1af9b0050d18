#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace rr {

// One scene of the build list: its name, as scripts load it and players' scripts wait for it,
// and its position in the list. Game code names a scene only through this table, so a scene's
// name is spelled once and a mistyped one does not compile.
struct SceneId {
    std::string_view name;
    int position;

    static const SceneId Splash;
    // The two loaders are named by the settings ("loaderScene", "secondLoaderScene"); their rows
    // hold the names the shipped settings give them.
    static const SceneId StartupLoader;
    static const SceneId ModeSelection;
    static const SceneId Main;
    static const SceneId FreeMode;
    static const SceneId LevelSelction;
    static const SceneId LevelSelctionImpossibe;
    static const SceneId LevelsScene;
    static const SceneId ImpossibleReradu;
    static const SceneId MainMenuNew;
    static const SceneId NativeBannerAdScene;
    static const SceneId AdTestScene;
    static const SceneId MenuLoader;

    // Every scene in build-list order: row i has position i.
    static const std::array<SceneId, 13> buildList;
};

inline constexpr SceneId SceneId::Splash{"Splash", 0};
inline constexpr SceneId SceneId::StartupLoader{"StartupLoader", 1};
inline constexpr SceneId SceneId::ModeSelection{"ModeSelection", 2};
inline constexpr SceneId SceneId::Main{"Main", 3};
inline constexpr SceneId SceneId::FreeMode{"FreeMode", 4};
inline constexpr SceneId SceneId::LevelSelction{"LevelSelction", 5};
inline constexpr SceneId SceneId::LevelSelctionImpossibe{"LevelSelctionImpossibe", 6};
inline constexpr SceneId SceneId::LevelsScene{"LevelsScene", 7};
inline constexpr SceneId SceneId::ImpossibleReradu{"ImpossibleReradu", 8};
inline constexpr SceneId SceneId::MainMenuNew{"MainMenuNew", 9};
inline constexpr SceneId SceneId::NativeBannerAdScene{"NativeBannerAdScene", 10};
inline constexpr SceneId SceneId::AdTestScene{"AdTestScene", 11};
inline constexpr SceneId SceneId::MenuLoader{"MenuLoader", 12};

inline constexpr std::array<SceneId, 13> SceneId::buildList{
    Splash,           StartupLoader, ModeSelection,          Main,
    FreeMode,         LevelSelction, LevelSelctionImpossibe, LevelsScene,
    ImpossibleReradu, MainMenuNew,   NativeBannerAdScene,    AdTestScene,
    MenuLoader,
};

static_assert(
    [] {
        for (std::size_t i = 0; i < SceneId::buildList.size(); ++i)
            if (SceneId::buildList[i].position != static_cast<int>(i))
                return false;
        return true;
    }(),
    "each scene's row sits at its build position");

} // namespace rr
