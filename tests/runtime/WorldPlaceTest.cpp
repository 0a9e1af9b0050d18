#include "platform/runtime/WorldPlace.h"
#include "platform/runtime/Runtime.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace rr {
namespace {

// The kept parent place must give exactly what the transform works out, through every change
// of the chain above the object: its own turn, a parent moved or scaled, a new parent, none.
TEST(WorldPlace, GivesTheTransformsOwnPlaceToTheBitWhateverChangesAboveIt) {
    Runtime rt;
    SceneObject& root = rt.activeScene().create("Root");
    SceneObject& level = root.addChild("Level");
    SceneObject& hurdle = level.addChild("Hurdle");
    SceneObject& other = rt.activeScene().create("Other");
    root.transform().localPosition = {120.3f, -4.1f, 907.7f};
    root.transform().localRotation = glm::angleAxis(0.7f, glm::normalize(glm::vec3(0.2f, 1, 0)));
    level.transform().localPosition = {-3.3f, 2.0f, 17.9f};
    level.transform().localScale = {1.0f, 1.5f, 1.0f};
    hurdle.transform().localPosition = {4.4f, 1.1f, -0.3f};
    other.transform().localPosition = {9.0f, 0.0f, 1.0f};

    WorldPlace place;
    auto same = [&](const char* when) {
        SCOPED_TRACE(when);
        const WorldPlace::Place now = place.of(hurdle);
        EXPECT_EQ(now.position, hurdle.transform().position());
        EXPECT_EQ(now.rotation, hurdle.transform().rotation());
    };
    same("first");
    for (int frame = 0; frame < 5; ++frame) {
        hurdle.transform().localRotation *= glm::angleAxis(0.05f, glm::vec3(0, 1, 0));
        same("turning");
    }
    level.transform().localPosition.x += 0.25f;
    same("its parent moved");
    root.transform().localScale = {2.0f, 2.0f, 2.0f};
    same("the root scaled");
    hurdle.setParent(&other);
    same("a new parent");
    hurdle.setParent(nullptr);
    same("no parent");
}

} // namespace
} // namespace rr
