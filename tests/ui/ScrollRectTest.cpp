/*
 * Checks how a scroll view limits and reports the position of its content, and how views inside
 * one another combine. Positions run from 0 down to minus the length that does not fit, so showing
 * later content makes them more negative. The first tests drive a single view by position, by
 * normalized value and by player scrolling. The NestedViews tests start a scene with one view
 * inside another and check screen rectangles, clipping and the nearest enclosing view.
 */
#include "platform/ui/ScrollRect.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <limits>

namespace rr {
namespace {

// A level list: a view 1000 wide, its content 8000 wide and 400 tall in a view 300 tall.
void makeLevelList(ScrollRect& view) {
    // These sizes let x run from 0 to -(8000 - 1000) = -7000 and y from 0 to -(400 - 300) = -100;
    // the expected values below rest on them.
    view.rect = {100, 200, 1000, 300};
    view.contentWidth = 8000;
    view.contentHeight = 400;
}

TEST(ScrollRect, ContentPositionStopsAtTheContentsEdges) {
    struct Case {
        UiPoint asked;
        UiPoint shown;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}},
        {{-178, -50}, {-178, -50}},
        {{-6287, 0}, {-6287, 0}},       // the list's stored place for level 14
        {{-7000, -100}, {-7000, -100}}, // the very end on both axes
        {{-9000, -500}, {-7000, -100}},
        {{250, 30}, {0, 0}},
    };
    for (const Case& c : cases) {
        // A new view for each case, so no earlier position can affect the result.
        ScrollRect view;
        makeLevelList(view);
        view.setContentPosition(c.asked);
        EXPECT_FLOAT_EQ(view.contentPosition().x, c.shown.x) << c.asked.x;
        EXPECT_FLOAT_EQ(view.contentPosition().y, c.shown.y) << c.asked.y;
    }
}

TEST(ScrollRect, ContentThatFitsDoesNotMove) {
    ScrollRect view;
    makeLevelList(view);
    // 600 fits in the 1000 wide view, which leaves no distance to scroll. The normalized position
    // must then read 0 rather than come from a division by zero.
    view.contentWidth = 600;
    view.setContentPosition({-200, 0});
    EXPECT_FLOAT_EQ(view.contentPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(view.horizontalNormalizedPosition(), 0.0f);
    view.setHorizontalNormalizedPosition(1.0f);
    EXPECT_FLOAT_EQ(view.contentPosition().x, 0.0f);
}

TEST(ScrollRect, APlacementMadeBeforeTheContentIsSizedHolds) {
    // The list is placed from the store when its screen opens, whichever is set up first.
    ScrollRect view;
    view.rect = {0, 0, 1000, 300};
    view.setContentPosition({-4283, 0});
    // With no content width there is nowhere to scroll, so 0 is shown, yet the request must
    // survive. Limiting the stored value when it is set would lose the -4283 expected below.
    EXPECT_FLOAT_EQ(view.contentPosition().x, 0.0f);
    view.contentWidth = 8000;
    EXPECT_FLOAT_EQ(view.contentPosition().x, -4283.0f);
}

TEST(ScrollRect, NormalizedPositionRunsFromStartToEnd) {
    ScrollRect view;
    makeLevelList(view);
    const float t[] = {0.0f, 0.25f, 1.0f};
    // Each x is t times the full distance of -7000, so 0.25 gives -1750.
    const float x[] = {0.0f, -1750.0f, -7000.0f};
    for (int i = 0; i < 3; ++i) {
        view.setHorizontalNormalizedPosition(t[i]);
        EXPECT_FLOAT_EQ(view.contentPosition().x, x[i]);
        EXPECT_FLOAT_EQ(view.horizontalNormalizedPosition(), t[i]);
    }
    view.setVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(view.contentPosition().y, -50.0f);
    EXPECT_FLOAT_EQ(view.verticalNormalizedPosition(), 0.5f);
    EXPECT_FLOAT_EQ(view.contentPosition().x, -7000.0f) << "the other axis stays";

    // A value past the end is limited to 1, while NaN is ignored and leaves the position as it
    // was.
    view.setHorizontalNormalizedPosition(3.0f);
    EXPECT_FLOAT_EQ(view.horizontalNormalizedPosition(), 1.0f);
    view.setHorizontalNormalizedPosition(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(view.horizontalNormalizedPosition(), 1.0f);
}

TEST(ScrollRect, ThePlayerScrollsOnlyAlongTheAxesSwitchedOn) {
    ScrollRect view;
    makeLevelList(view);
    view.vertical = false;
    view.scrollBy(-500, -80);
    EXPECT_FLOAT_EQ(view.contentPosition().x, -500.0f);
    EXPECT_FLOAT_EQ(view.contentPosition().y, 0.0f);
    // Past the end and back: nothing of the overshoot is kept.
    view.scrollBy(-20000, 0);
    // From -500 the large scroll stops at -7000, and 100 back gives -6900. Had the overshoot been
    // kept, the view would still stand at -7000.
    view.scrollBy(100, 0);
    EXPECT_FLOAT_EQ(view.contentPosition().x, -6900.0f);
    // The scene may still place the content on a fixed axis.
    view.setContentPosition({-6900, -60});
    EXPECT_FLOAT_EQ(view.contentPosition().y, -60.0f);
    // An infinite target is ignored, not taken as the far end.
    view.scrollTo({std::numeric_limits<float>::infinity(), 0});
    EXPECT_FLOAT_EQ(view.contentPosition().x, -6900.0f);
}

struct NestedViews : testing::Test {
    Runtime rt;
    ScrollRect* outer = nullptr;
    ScrollRect* inner = nullptr;
    Image* entry = nullptr;
    Image* loose = nullptr;

    // The builder runs when the scene starts and fills in the pointers, which the fixture only
    // borrows. A failed ASSERT_TRUE in SetUp skips the test body, so no test goes on without its
    // scene.
    void SetUp() override {
        rt.catalogue().add("List", [this](Scene& s) {
            SceneObject& list = s.create("List");
            outer = &list.add<ScrollRect>();
            outer->rect = {100, 100, 400, 300};
            outer->contentWidth = 2000;
            outer->contentHeight = 300;
            SceneObject& box = list.addChild("Box");
            inner = &box.add<ScrollRect>();
            // Placed to overhang: it spans 350 to 550 inside a view only 400 wide, so the outer
            // view cuts off its right part.
            inner->rect = {350, 50, 200, 200};
            inner->contentHeight = 1000;
            entry = &box.addChild("Entry").add<Image>();
            entry->rect = {10, 20, 100, 50};
            loose = &s.create("Loose").add<Image>();
            loose->rect = {0, 0, 50, 50};
        });
        ASSERT_TRUE(rt.startWith("List"));
    }
};

TEST_F(NestedViews, ContentMovesWithEveryViewAroundIt) {
    outer->setContentPosition({-300, 0});
    inner->setContentPosition({0, -40});
    const UiRect r = entry->screenRect();
    // Outer view, outer scroll, inner view, then the entry's own offset: x is 160, and y adds up
    // to 130 in the same way. Both scrolls lie within their limits, so neither is cut short.
    EXPECT_FLOAT_EQ(r.x, 100 - 300 + 350 + 10);
    EXPECT_FLOAT_EQ(r.y, 100 + 50 - 40 + 20);
    EXPECT_FLOAT_EQ(r.width, 100);
    // A view moves its content, not itself.
    EXPECT_FLOAT_EQ(outer->screenRect().x, 100);
}

TEST_F(NestedViews, ContentIsSeenOnlyWhereEveryViewShowsIt) {
    EXPECT_FALSE(ScrollRect::clipFor(*loose).has_value());
    // The point is far outside the image's own 50 by 50 rectangle: shows() asks only whether a
    // surrounding view hides the point, not whether it hits the element.
    EXPECT_TRUE(ScrollRect::shows(*loose, {2000, 2000}));
    EXPECT_FALSE(ScrollRect::clipFor(*outer).has_value()) << "a view is not cut by itself";

    // The inner view starts at x 450 and reaches past the outer one's right edge at 500.
    const std::optional<UiRect> clip = ScrollRect::clipFor(*entry);
    ASSERT_TRUE(clip.has_value());
    // On screen the inner view covers x 450 to 650 and the outer one 100 to 500, leaving 50 in
    // common. Vertically the inner view's 150 to 350 lies wholly within the outer one's 100 to
    // 400.
    EXPECT_FLOAT_EQ(clip->x, 450);
    EXPECT_FLOAT_EQ(clip->width, 50);
    EXPECT_FLOAT_EQ(clip->y, 150);
    EXPECT_FLOAT_EQ(clip->height, 200);
    EXPECT_TRUE(ScrollRect::shows(*entry, {470, 180}));
    EXPECT_FALSE(ScrollRect::shows(*entry, {520, 180})) << "inside the inner view only";
    // Below the inner view's bottom edge at 350, though still inside the outer view.
    EXPECT_FALSE(ScrollRect::shows(*entry, {470, 360}));

    EXPECT_EQ(ScrollRect::enclosing(*entry), inner);
    // Once the inner view is disabled, the search must go on outwards instead of ending there.
    inner->setEnabled(false);
    EXPECT_EQ(ScrollRect::enclosing(*entry), outer) << "a switched-off view does not scroll";
    EXPECT_EQ(ScrollRect::enclosing(*loose), nullptr);
}

} // namespace
} // namespace rr
