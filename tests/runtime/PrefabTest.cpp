/*
 * Checks that an inactive template can be turned into complete, active copies. The fixture's scene
 * holds a template whose recipe adds a script and then two wheels; Prefab::instantiate() applies
 * that recipe to a new object, and Part notes what it finds when it wakes. Its count of children
 * therefore tells whether waking waited for the whole recipe.
 */
#include "platform/runtime/Prefab.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Script.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

// Counts its own callbacks, so the test sees when the copy's scripts wake up.
class Part : public Script {
  public:
    int created = 0;
    // -1 stands for "onCreate has not run", because 0 would also be a possible count.
    int seenWheels = -1;
    void onCreate() override {
        ++created;
        seenWheels = static_cast<int>(object().children().size());
    }
};

struct PrefabFixture : ::testing::Test {
    Runtime rt;
    // Set when startWith() runs the scene builder. The scene owns the object.
    SceneObject* templ = nullptr;

    void SetUp() override {
        rt.catalogue().add("Race", [this](Scene& scene) {
            templ = &scene.create("Car");
            templ->setTag("Player");
            templ->setActive(false);
            templ->add<Prefab>([](SceneObject& copy) {
                // The script goes on before the wheels, so one woken at once would count 0
                // children instead of 2.
                copy.add<Part>();
                copy.addChild("WheelL");
                copy.addChild("WheelR");
            });
        });
        rt.startWith("Race");
    }
};

TEST_F(PrefabFixture, CopiesAreFreshActiveObjectsWiredBeforeTheirScriptsWake) {
    SceneObject* a = Prefab::instantiate(*templ, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    SceneObject* b = Prefab::instantiate(*templ, {4, 5, 6}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->name(), "Car");
    EXPECT_EQ(a->tag(), "Player");
    EXPECT_EQ(glm::vec3(4, 5, 6), b->transform().position());
    // onCreate ran once, after the recipe had added both wheels.
    EXPECT_EQ(1, a->get<Part>()->created);
    EXPECT_EQ(2, a->get<Part>()->seenWheels);
    EXPECT_EQ(nullptr, templ->get<Part>()); // the template itself stays bare
    // The template carries the tag too, but look-ups pass over inactive objects, and of the two
    // copies a was made first.
    EXPECT_EQ(a, rt.findWithTag("Player"));
}

TEST_F(PrefabFixture, CopiesUnderAParentAndRefusalsOfPlainObjects) {
    SceneObject& holder = rt.activeScene().create("CarParent");
    holder.transform().setPosition({10, 0, 0});
    SceneObject* c = Prefab::instantiate(*templ, {10, 1, 0}, glm::quat(1, 0, 0, 0), &holder);
    ASSERT_TRUE(c);
    EXPECT_EQ(&holder, c->parent());
    EXPECT_NEAR(1.0f, c->transform().localPosition.y, 1e-5f);

    SceneObject& plain = rt.activeScene().create("Plain");
    // Without a Prefab component there is no recipe to run, so the answer is null and not an empty
    // object.
    EXPECT_EQ(nullptr, Prefab::instantiate(plain, {}, glm::quat(1, 0, 0, 0)));
}

} // namespace
} // namespace rr
