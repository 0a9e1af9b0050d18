#include "platform/input/InputRouter.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiHitTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rr {
namespace {

// The finger on a level list, without a window: the router's calls land through the runtime's
// input queue at the next frame, as the window's events do.
struct ListFinger : testing::Test {
    Runtime rt;
    InputRouter router;
    InputRouter::Finger finger = 1;
    ScrollRect* list = nullptr;
    ScrollRect* column = nullptr;
    std::vector<Button*> levels;
    Button* under = nullptr;
    int downs = 0;
    int ups = 0;
    std::vector<int> clicks;

    void SetUp() override {
        rt.catalogue().add("Levels", [this](Scene& s) {
            // Ten level buttons 200 apart in a view 600 wide; from level 5 on they are locked.
            SceneObject& holder = s.create("Container");
            list = &holder.add<ScrollRect>();
            list->rect = {100, 100, 600, 200};
            list->vertical = false;
            list->contentWidth = 2000;
            list->contentHeight = 200;
            for (int i = 0; i < 10; ++i) {
                auto& level = holder.addChild("Level" + std::to_string(i)).add<Button>();
                level.rect = {static_cast<float>(i * 200 + 10), 20, 180, 160};
                level.interactable = i < 5;
                level.onPointerDown([this] { ++downs; });
                level.onPointerUp([this] { ++ups; });
                level.onClick([this, i] { clicks.push_back(i); });
                levels.push_back(&level);
            }
            column = &s.create("Column").add<ScrollRect>();
            column->rect = {800, 100, 300, 400};
            column->horizontal = false;
            column->contentHeight = 1000;
            under = &s.create("Under").add<Button>();
            under->rect = {800, 550, 200, 150};
            under->onPointerDown([this] { ++downs; });
            s.create("Picker").add<ColorPicker>().rect = under->rect;
        });
        ASSERT_TRUE(rt.startWith("Levels"));
    }
    void frame() { rt.frame(1.0f / 60.0f); }
    void press(float x, float y) {
        router.press(rt, finger, {x, y});
        frame();
    }
    void move(float x, float y) {
        router.move(rt, finger, {x, y});
        frame();
    }
    void release(float x, float y) {
        router.release(rt, finger, {x, y});
        frame();
    }
};

TEST_F(ListFinger, DraggingTheListMovesItsContentAlongItsAxis) {
    // Between level 0 and level 1: the list itself.
    press(300, 200);
    move(200, 260);
    EXPECT_FLOAT_EQ(list->contentPosition().x, -100.0f);
    move(100, 150);
    release(100, 150);
    EXPECT_FLOAT_EQ(list->contentPosition().x, -200.0f);
    EXPECT_FLOAT_EQ(list->contentPosition().y, 0.0f) << "the list does not scroll up and down";
    EXPECT_EQ(downs, 0);
    // A later move without the finger down changes nothing.
    move(600, 200);
    EXPECT_FLOAT_EQ(list->contentPosition().x, -200.0f);
}

TEST_F(ListFinger, AFingerThatMovesOffAPressedLevelScrollsInsteadOfClicking) {
    press(400, 200); // level 1
    EXPECT_EQ(downs, 1);
    move(395, 203); // a tremble is still a press
    EXPECT_TRUE(levels[1]->held());
    EXPECT_FLOAT_EQ(list->contentPosition().x, 0.0f);
    move(300, 200);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(levels[1]->held());
    EXPECT_FLOAT_EQ(list->contentPosition().x, -100.0f) << "measured from where the press was";
    release(300, 200);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(ups, 1);

    press(300, 200); // level 1 again, now under the finger's new place
    release(302, 200);
    EXPECT_EQ(clicks, std::vector<int>{1});
}

TEST_F(ListFinger, ALockedLevelStillDragsTheList) {
    list->setContentPosition({-900, 0});
    press(300, 200); // level 5, locked
    move(200, 200);
    release(200, 200);
    EXPECT_FLOAT_EQ(list->contentPosition().x, -1000.0f);
    EXPECT_EQ(downs, 0);
}

TEST_F(ListFinger, OnlyTheVisiblePartOfTheContentTakesThePointer) {
    // Level 3 lies at 710..890, right of the view's edge at 700.
    EXPECT_EQ(UiHitTest::controlAt(rt, UiPoint{750, 200}), nullptr);
    list->setContentPosition({-300, 0});
    EXPECT_EQ(UiHitTest::controlAt(rt, UiPoint{500, 200}), levels[3]);
    EXPECT_EQ(UiHitTest::controlAt(rt, UiPoint{90, 200}), nullptr) << "level 0 is out on the left";
    // A colour picker covering a button keeps the pointer from it.
    press(900, 600);
    EXPECT_EQ(downs, 0);
}

TEST_F(ListFinger, EachFingerWorksTheWidgetsOnItsOwn) {
    press(100 + 110, 200); // finger 1 holds level 0
    finger = 2;
    press(100 + 510, 200); // finger 2 taps level 2 meanwhile
    release(100 + 510, 200);
    EXPECT_EQ(clicks, std::vector<int>{2});
    EXPECT_TRUE(levels[0]->held());
    // A third finger on the held level leaves it to the first.
    finger = 3;
    press(100 + 110, 200);
    release(100 + 110, 200);
    EXPECT_EQ(clicks, std::vector<int>{2});
    EXPECT_TRUE(levels[0]->held());
    finger = 1;
    release(100 + 110, 200);
    EXPECT_EQ(clicks, (std::vector<int>{2, 0}));
    EXPECT_EQ(downs, ups);
}

TEST_F(ListFinger, TheWheelScrollsTheViewUnderThePointer) {
    InputRouter::wheel(rt, {400, 200}, 0, -2);
    frame();
    EXPECT_FLOAT_EQ(list->contentPosition().x, -2 * InputRouter::wheelStep)
        << "a sideways list takes the up and down turn";
    InputRouter::wheel(rt, {400, 200}, 0, 1);
    frame();
    EXPECT_FLOAT_EQ(list->contentPosition().x, -InputRouter::wheelStep);

    InputRouter::wheel(rt, {900, 200}, 0, -1);
    frame();
    EXPECT_FLOAT_EQ(column->contentPosition().y, -InputRouter::wheelStep)
        << "turned towards the player, the view shows what is further down";
    InputRouter::wheel(rt, {900, 200}, 3, 0);
    frame();
    EXPECT_FLOAT_EQ(column->contentPosition().x, 0.0f);

    InputRouter::wheel(rt, {50, 650}, 0, -1); // over nothing
    frame();
    EXPECT_FLOAT_EQ(list->contentPosition().x, -InputRouter::wheelStep);
    EXPECT_FLOAT_EQ(column->contentPosition().y, -InputRouter::wheelStep);
}

} // namespace
} // namespace rr
