/*
 * Lets an autopilot drive a simulated car along a line of points and checks where the car went,
 * how fast, and when it pressed a button. The test gives the autopilot a path and then runs
 * frames, sampling the car and the autopilot's place on the line between them. The last test
 * checks the line's own geometry on small shapes whose answers can be worked out by hand.
 */
#include "CarTestScene.h"

#include "platform/ui/Button.h"
#include "platform/vehicle/Autopilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace rr {
namespace {

using test::CarTestScene;
using Point = DrivingLine::Point;

// Adds a point every 5 degrees, with angles measured from +x towards +z. It starts at step 1
// because the line must already end at the arc's first point: centre (30, 0, 40), radius 30 at 180
// degrees is (0, 0, 40), where the first straight stops. A quarter turn adds 18 points.
void arc(std::vector<Point>& line, const glm::vec3& centre, float radius, float fromDegrees,
         float toDegrees) {
    const int steps = static_cast<int>(std::abs(toDegrees - fromDegrees) / 5.0f);
    for (int i = 1; i <= steps; ++i) {
        const float a = glm::radians(fromDegrees + (toDegrees - fromDegrees) * i / steps);
        line.push_back({centre + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * radius});
    }
}

// A road of straights and two curves, a wide right one and a tight left one.
std::vector<Point> curvyRoad() {
    std::vector<Point> line{{{0, 0, 0}}, {{0, 0, 40}}};
    arc(line, {30, 0, 40}, 30.0f, 180.0f, 90.0f); // right, ends at (30, 0, 70) heading +x
    line.push_back({{70, 0, 70}});
    arc(line, {70, 0, 90}, 20.0f, -90.0f, 0.0f); // left, ends at (90, 0, 90) heading +z
    line.push_back({{90, 0, 150}});
    return line;
}

TEST(Autopilot, DrivesACurvedLineToItsEndWithoutLeavingTheRoad) {
    CarTestScene s;
    Autopilot& pilot = s.car.add<Autopilot>();
    pilot.setPath(DrivingLine(curvyRoad()));
    EXPECT_EQ(s.drive.inputSource, InputSource::Autopilot);

    float widest = 0.0f;
    float fastestOnTheFirstStraight = 0.0f;
    float throughTheTightCurve = 0.0f;
    // When the time runs out, runUntil returns at least the limit, so the check on "took" below
    // fails if the car never arrives and stops.
    const float took = s.runUntil(
        [&] {
            const DrivingLine::Place& at = pilot.place();
            widest = std::max(widest, at.offset);
            if (at.distance < 40.0f)
                fastestOnTheFirstStraight = std::max(fastestOnTheFirstStraight, s.drive.speed());
            // Measured back from the end: 60 m of last straight, then half of the tight curve. A
            // quarter circle of radius 20 is about 31.4 m long, so its middle lies 15.7 m in.
            const float tightMiddle = pilot.path().length() - 60.0f - 15.7f;
            if (std::abs(at.distance - tightMiddle) < 2.0f)
                throughTheTightCurve = s.drive.speed();
            return pilot.finished() && std::abs(s.drive.speed()) < 0.5f;
        },
        40.0f);
    EXPECT_LT(took, 40.0f);
    EXPECT_LT(widest, 5.0f); // within a road 10 m wide
    EXPECT_GT(fastestOnTheFirstStraight, 50.0f);
    EXPECT_GT(throughTheTightCurve, 20.0f);
    // The cornering limit is the root of grip times radius in m/s, times 3.6 for km/h, with 8 km/h
    // of leeway. A grip of 5, for example, would allow 10 m/s, so 36 + 8 = 44 km/h.
    EXPECT_LT(throughTheTightCurve, std::sqrt(pilot.cornerGrip * 20.0f) * 3.6f + 8.0f);
    const glm::vec3 end = s.car.transform().position();
    EXPECT_LT(glm::length(glm::vec2(end.x - 90.0f, end.z - 150.0f)), pilot.arriveDistance + 8.0f);
    EXPECT_FALSE(s.drive.reversing());

    // Switching the autopilot off must hand the car back to the controls and clear the throttle,
    // or its last command would keep driving.
    pilot.setEnabled(false);
    EXPECT_EQ(s.drive.inputSource, InputSource::Controls);
    EXPECT_EQ(s.drive.input.throttle, 0.0f);
}

TEST(Autopilot, HoldsTheShownNitroButtonBeforeAGap) {
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "button shown" : "button hidden");
        CarTestScene s;
        SceneObject& nos = s.rt.activeScene().create("NOS");
        Button& button = nos.add<Button>();
        std::vector<float> pressedAt;
        std::vector<float> releasedAt;
        button.onPointerDown([&] { pressedAt.push_back(s.car.transform().position().z); });
        button.onPointerUp([&] { releasedAt.push_back(s.car.transform().position().z); });
        // In the second pass the button exists but is inactive, and the autopilot must then leave
        // it alone.
        nos.setActive(shown);

        Autopilot& pilot = s.car.add<Autopilot>();
        pilot.nitroButton = "NOS";
        pilot.setPath(DrivingLine(
            {{{0, 0, 0}}, {{0, 0, 60}}, {{0, 0, 120}, DrivingLine::Hint::Boost}, {{0, 0, 220}}}));
        s.runUntil([&] { return pilot.finished(); }, 20.0f);
        if (!shown) {
            EXPECT_TRUE(pressedAt.empty());
            continue;
        }
        ASSERT_EQ(pressedAt.size(), 1u);
        ASSERT_EQ(releasedAt.size(), 1u);
        // The boost hint sits on the point at z = 120, so the press comes boostLead metres before
        // it and the release boostTrail metres after it. The 3 m leeway covers the ground the car
        // makes between frames.
        EXPECT_NEAR(pressedAt[0], 120.0f - pilot.boostLead, 3.0f);
        EXPECT_NEAR(releasedAt[0], 120.0f + pilot.boostTrail, 3.0f);
    }
}

TEST(DrivingLine, FollowsTheLineInOrderWhereItComesBackNearItself) {
    // A hairpin: the way back runs 4 m beside the way out.
    const DrivingLine line({{{0, 0, 0}}, {{0, 0, 50}}, {{4, 0, 50}}, {{4, 0, 0}}});
    // 50 m out, 4 m across and 50 m back. Distance 52 is therefore halfway across the link, at x =
    // 2.
    EXPECT_FLOAT_EQ(line.length(), 104.0f);
    EXPECT_EQ(line.pointAt(52.0f), glm::vec3(2, 0, 50));
    const DrivingLine::Place out = line.locate({1.5f, 0.0f, 20.0f}, 0, 30.0f);
    EXPECT_FLOAT_EQ(out.distance, 20.0f);
    EXPECT_FLOAT_EQ(out.offset, 1.5f);
    // Searching from index 2 finds the way back, which starts 54 m along. Coming down from z = 50
    // to z = 20 adds 30 m, which makes 84.
    const DrivingLine::Place back = line.locate({2.5f, 0.0f, 20.0f}, 2, 30.0f);
    EXPECT_FLOAT_EQ(back.distance, 84.0f);
    // The corner turns 90 degrees, spread over half of the two pieces that meet there: (50 + 4) /
    // 2 = 27 m.
    EXPECT_NEAR(line.curvature(1), glm::radians(90.0f) / 27.0f, 1e-5f);
    EXPECT_EQ(line.curvature(0), 0.0f); // the ends, and past them, run straight
    EXPECT_EQ(line.curvature(3), 0.0f);
    EXPECT_EQ(line.curvature(9), 0.0f);
    // Repeated points are dropped rather than dividing by a zero length.
    EXPECT_FLOAT_EQ(DrivingLine({{{0, 0, 0}}, {{0, 0, 0}}, {{0, 0, 10}}}).length(), 10.0f);
    // Dropping the repeat leaves a single point, which makes no line at all.
    EXPECT_TRUE(DrivingLine({{{1, 2, 3}}, {{1, 2, 3}}}).empty());
}

} // namespace
} // namespace rr
