#include "scenes/GameScenes.h"
#include "platform/app/Settings.h"
#include "platform/runtime/Runtime.h"
#include "scenes/SceneSettings.h"
#include "shell/SceneId.h"

#include <gtest/gtest.h>

#include <string>

namespace rr {
namespace {

// A scene loaded by its position (the splash opens the loader at 1, the mode screen opens free
// drive at 4) must be the scene its row names.
TEST(GameScenes, EverySceneIsRegisteredAtItsRowsBuildPosition) {
    Runtime rt;
    const SceneSettings settings = SceneSettings::parse(
        Settings::load(std::string(RR_SOURCE_DIR) + "/tests/data/config.test.json"));
    GameScenes::registerAll(rt, settings);
    const SceneCatalogue& scenes = rt.catalogue();
    ASSERT_EQ(scenes.size(), SceneId::buildList.size());
    for (const SceneId& id : SceneId::buildList) {
        // The loaders go by the names the settings give them.
        const std::string name =
            id.position == SceneId::StartupLoader.position ? settings.loaderScene
            : id.position == SceneId::MenuLoader.position  ? settings.secondLoaderScene
                                                           : std::string(id.name);
        EXPECT_EQ(scenes.positionOf(name), id.position) << id.name;
    }
}

} // namespace
} // namespace rr
