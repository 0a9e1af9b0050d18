/*
 * Checks that the UI draw order and the hit test stay in step while widgets are disabled, objects
 * deactivated, and objects created or destroyed. One runtime is changed step by step in a single
 * test, so each expectation rests on the changes before it. The order runs from back to front, and
 * the hit test is expected to find the last widget in it that lies under the point.
 */
#include "platform/ui/UiQuery.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiHitTest.h"

#include <gtest/gtest.h>

#include <string>

namespace rr {
namespace {

std::string namesOf(const std::vector<Widget*>& widgets) {
    std::string names;
    for (const Widget* w : widgets)
        names += (names.empty() ? "" : ",") + w->object().name();
    return names;
}

// The draw order is kept between changes of the objects; a widget switched on or off is no
// such change, and must show at once all the same, in the hit test too.
TEST(UiQuery, TheDrawOrderFollowsWidgetsSwitchedOnAndOffAndObjectsChanged) {
    Runtime rt;
    SceneObject& canvas = rt.activeScene().create("Canvas");
    Button& play = canvas.addChild("Play").add<Button>();
    play.rect = {100, 100, 200, 100};
    Image& panel = canvas.addChild("Panel").add<Image>();
    panel.rect = {0, 0, 1280, 720};
    SceneObject& note = rt.overlayLayer().create("Note");
    // The note's 10 by 10 rect does not reach the point at 150,150, so it comes last in the order
    // without being the hit.
    note.add<Image>().rect = {0, 0, 10, 10};
    const UiPoint onPlay{150, 150};

    EXPECT_EQ(namesOf(UiQuery::drawOrder(rt)), "Play,Panel,Note");
    EXPECT_EQ(&UiHitTest::topmostAt(rt, onPlay)->object(), &panel.object());
    panel.setEnabled(false);
    EXPECT_EQ(namesOf(UiQuery::drawOrder(rt)), "Play,Note");
    EXPECT_EQ(UiHitTest::topmostAt(rt, onPlay), &play);
    panel.setEnabled(true);
    EXPECT_EQ(namesOf(UiQuery::drawOrder(rt)), "Play,Panel,Note");

    panel.object().setActive(false);
    EXPECT_EQ(namesOf(UiQuery::drawOrder(rt)), "Play,Note");
    Image& cover = rt.keptScene().create("Cover").add<Image>();
    cover.rect = {0, 0, 1280, 720};
    EXPECT_EQ(namesOf(UiQuery::drawOrder(rt)), "Play,Cover,Note");
    EXPECT_EQ(&UiHitTest::topmostAt(rt, onPlay)->object(), &cover.object());
    rt.destroy(cover.object());
    // The destroyed object has to leave the order at once, before the next frame runs.
    EXPECT_EQ(namesOf(UiQuery::drawOrder(rt)), "Play,Note");
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(UiHitTest::topmostAt(rt, onPlay), &play);
}

} // namespace
} // namespace rr
