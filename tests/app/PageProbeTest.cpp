#include "app/PageProbe.h"

#include "tests/support/HeadlessGame.h"

#include <nlohmann/json.hpp>

namespace rr {
namespace {

using PageProbeShowroom = test::HeadlessGame;

nlohmann::json showroom(Game& game) {
    return nlohmann::json::parse(PageProbe::state(game))["showroom"];
}

// The browser test photographs the garage once the probe says its car rests on the turntable:
// the probe has to see the slide in from the side and its end in the middle.
TEST_F(PageProbeShowroom, FollowsTheShownCarFromTheSideOntoTheTurntable) {
    enterScene("Main");
    const nlohmann::json opening = showroom(*game);
    ASSERT_TRUE(opening.is_object()) << PageProbe::state(*game);
    EXPECT_GT(opening["fromStand"].get<float>(), 1.0f);
    ASSERT_TRUE(runUntil([&] { return showroom(*game)["fromStand"].get<float>() == 0.0f; }, 2.0f))
        << PageProbe::state(*game);
    for (int i = 0; i < 30; ++i)
        rt().frame(frameSeconds);
    EXPECT_EQ(showroom(*game)["fromStand"].get<float>(), 0.0f);
}

TEST_F(PageProbeShowroom, IsNullAwayFromTheGarage) {
    enterScene("ModeSelection");
    EXPECT_TRUE(showroom(*game).is_null()) << PageProbe::state(*game);
}

} // namespace
} // namespace rr
