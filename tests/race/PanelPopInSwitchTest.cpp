#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Image.h"
#include "race/PanelPopIn.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

// A results panel with its drop-in animation, hidden until the race shows it.
struct PanelScene {
    Runtime rt;
    SceneObject& panel = rt.activeScene().create("completePanel");
    Image& image = panel.add<Image>();
    PanelPopIn* drop = nullptr;

    PanelScene() {
        rt.beginBuild();
        image.rect = {340, 160, 600, 400};
        drop = &panel.add<PanelPopIn>();
        panel.setActive(false);
        rt.endBuild();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.frame(1.0f / 60.0f);
    }
};

TEST(PanelAnimationSwitch, ShownThePanelDropsInAndSwitchedOffItStandsAtItsPlace) {
    PanelScene s;
    s.panel.setActive(true);
    s.frames(1);
    EXPECT_LT(s.image.rect.y, 160.0f - 100.0f) << "it starts above the screen";
    s.frames(30); // past the 0.35 s drop
    EXPECT_FLOAT_EQ(s.image.rect.y, 160.0f);
    EXPECT_FLOAT_EQ(s.drop->progress(), 1.0f);

    // Shown again with the animation switched off mid-drop: at its place at once, and it
    // stays there the next time it is shown.
    s.panel.setActive(false);
    s.panel.setActive(true);
    s.frames(2);
    EXPECT_LT(s.image.rect.y, 160.0f);
    s.drop->setEnabled(false);
    EXPECT_FLOAT_EQ(s.image.rect.y, 160.0f);
    s.panel.setActive(false);
    s.panel.setActive(true);
    s.frames(1);
    EXPECT_FLOAT_EQ(s.image.rect.y, 160.0f);
}

} // namespace
} // namespace rr
