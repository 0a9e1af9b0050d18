/*
 * Checks that Letterbox scales a 1280x720 reference frame to fit a window, centres it, converts
 * points both ways, and takes no point into the frame when the window has no area.
 */
#include "platform/window/Letterbox.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
    float windowWidth;
    float windowHeight;
    float scale;
    rr::UiRect frame;
};

TEST(Letterbox, FitsTheReferenceFrameCentredWithItsShape) {
    // The scale is the smaller of width/1280 and height/720: for 1024x768 that is 0.8 rather than
    // 1.07, so the frame is 1024x576 and the spare 192 of height splits into 96 above and below.
    const FitCase cases[] = {
        {1280, 720, 1.0f, {0, 0, 1280, 720}},
        {2560, 1440, 2.0f, {0, 0, 2560, 1440}},
        {640, 360, 0.5f, {0, 0, 640, 360}},
        {1280, 1000, 1.0f, {0, 140, 1280, 720}}, // taller: bands above and below
        {1920, 720, 1.0f, {320, 0, 1280, 720}},  // wider: bands left and right
        {1024, 768, 0.8f, {0, 96, 1024, 576}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight);
        const rr::Letterbox box(c.windowWidth, c.windowHeight);
        EXPECT_FLOAT_EQ(box.scale(), c.scale);
        const rr::UiRect f = box.frame();
        EXPECT_FLOAT_EQ(f.x, c.frame.x);
        EXPECT_FLOAT_EQ(f.y, c.frame.y);
        EXPECT_FLOAT_EQ(f.width, c.frame.width);
        EXPECT_FLOAT_EQ(f.height, c.frame.height);

        // A widget's place in the window maps back to the same reference point.
        const rr::Letterbox::Point p = box.toWindow(rr::Letterbox::Point{200, 140});
        const rr::Letterbox::Point back = box.toReference(p);
        EXPECT_NEAR(back.x, 200.0f, 1e-3f);
        EXPECT_NEAR(back.y, 140.0f, 1e-3f);
    }
}

TEST(Letterbox, AWindowWithoutAreaMapsNothingIntoTheFrame) {
    for (const rr::Letterbox& box :
         {rr::Letterbox(0, 0), rr::Letterbox(1280, 0), rr::Letterbox()}) {
        // One zero side is enough: for 1280x0 the smaller ratio is 0.
        EXPECT_EQ(box.scale(), 0.0f);
        const rr::Letterbox::Point p = box.toReference(rr::Letterbox::Point{10, 10});
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // argument.
        EXPECT_FALSE((rr::UiRect{0, 0, 1280, 720}.contains(p.x, p.y)));
    }
}

} // namespace
