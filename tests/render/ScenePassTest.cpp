/*
 * Follows the way from scene objects to what a frame draws. Cameras become matrices and pixel
 * rectangles, and active renderers become a snapshot, from which the draw list and the blob
 * shadows are built. The CameraView tests send known points through the matrices; the
 * ScenePassTest ones fill a small scene with add(), take a snapshot() and inspect the outcome. A
 * snapshot shows the scene as it stood at the call, so objects have to be moved or switched before
 * it is taken. The quality levels are checked on their own, without a scene.
 */
#include "platform/render/BlobShadows.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraView.h"
#include "platform/render/DrawList.h"
#include "platform/render/Environment.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneCollector.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace rr {
namespace {

// Where a world point lands in normalised device coordinates.
glm::vec3 ndcOf(const glm::mat4& viewProjection, glm::vec3 world) {
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    // The perspective divide brings points in view between -1 and 1 on each axis. The point must
    // not lie in the camera's own plane, where w would be 0.
    return glm::vec3(clip) / clip.w;
}

TEST(CameraView, LooksAlongForwardWithRightOnTheRight) {
    Camera camera;
    const glm::mat4 proj = CameraView::projection(camera, 16.0f / 9.0f, 0.0f);
    // Unturned, the camera looks along +z with +x on its right. A turn of 90 degrees about y takes
    // ahead to +x and right to -z, so (10, 0, -3) lies 10 ahead and 3 to the right.
    struct Case {
        const char* name;
        glm::vec3 euler;
        glm::vec3 ahead; // a point straight ahead of the camera at the origin
        glm::vec3 right; // a point ahead and to its right
    };
    const Case cases[] = {
        {"unturned", {0, 0, 0}, {0, 0, 10}, {3, 0, 10}},
        {"turned right", {0, 90, 0}, {10, 0, 0}, {10, 0, -3}},
        {"looking down", {90, 0, 0}, {0, -10, 0}, {3, -10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::quat rotation(glm::radians(c.euler));
        const glm::mat4 vp = proj * CameraView::view(glm::vec3(0.0f), rotation);
        const glm::vec3 ahead = ndcOf(vp, c.ahead);
        EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
        EXPECT_NEAR(ahead.y, 0.0f, 1e-4f);
        // Strictly between -1 and 1 means between the near and the far plane.
        EXPECT_GT(ahead.z, -1.0f);
        EXPECT_LT(ahead.z, 1.0f);
        // A mirrored view would pass the checks for the point ahead but would put this one at a
        // negative x.
        EXPECT_GT(ndcOf(vp, c.right).x, 0.1f);
        // Behind the camera is not in view.
        EXPECT_FALSE(
            DrawList::boxInView(vp, -c.ahead - glm::vec3(0.5f), -c.ahead + glm::vec3(0.5f)));
    }
    // Up is up, and the camera's own position is what it moves.
    const glm::mat4 moved = proj * CameraView::view({5, 2, 0}, glm::quat(1, 0, 0, 0));
    // The camera stands at height 2, so a point at height 4 is above the middle. The next point
    // shares the camera's x of 5 and must land in the centre column.
    EXPECT_GT(ndcOf(moved, {5, 4, 10}).y, 0.1f);
    EXPECT_NEAR(ndcOf(moved, {5, 2, 10}).x, 0.0f, 1e-4f);
}

TEST(CameraView, ProjectionSurvivesNonsenseAndHonoursTheFarLimit) {
    Camera odd;
    // A zero field of view and, below, a zero aspect ratio would each divide by zero in the plain
    // perspective formula, so the projection may not use them as they come.
    odd.fieldOfView = 0.0f;
    odd.nearPlane = -1.0f;
    odd.farPlane = -5.0f;
    const glm::mat4 p = CameraView::projection(odd, 0.0f, 0.0f);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_TRUE(std::isfinite(p[i][j]));
    Camera camera;
    const glm::mat4 vp =
        CameraView::projection(camera, 1.0f, 100.0f) * CameraView::view({}, {1, 0, 0, 0});
    // 99 is just inside the limit of 100 and keeps a depth below 1, while the box from 140 to 150
    // lies wholly beyond it.
    EXPECT_LT(ndcOf(vp, {0, 0, 99}).z, 1.0f);
    EXPECT_FALSE(DrawList::boxInView(vp, {-1, -1, 140}, {1, 1, 150})) << "past the far limit";
}

TEST(CameraView, ViewportFractionsFromTheTopLeftBecomeGlPixels) {
    const CameraView::PixelRect full = CameraView::viewportIn({}, 1280, 720);
    EXPECT_EQ(full.x, 0);
    EXPECT_EQ(full.y, 0);
    EXPECT_EQ(full.width, 1280);
    EXPECT_EQ(full.height, 720);
    // The rear-view mirror at the top centre: GL counts rows from the bottom.
    const CameraView::PixelRect mirror =
        CameraView::viewportIn({0.35f, 0.02f, 0.3f, 0.25f}, 1280, 720);
    // 0.35 of 1280 is 448, and 0.3 of 1280 is 384.
    EXPECT_EQ(mirror.x, 448);
    EXPECT_EQ(mirror.width, 384);
    // 0.02 of 720 is 14.4, which becomes 14 rows from the top. With a height of 180 the lower edge
    // is at 720 - 14 - 180 = 526 from the bottom.
    EXPECT_EQ(mirror.y + mirror.height, 720 - 14);
    EXPECT_EQ(mirror.height, 180);
    // Past the edges it is cut to the frame.
    const CameraView::PixelRect cut = CameraView::viewportIn({0.9f, -0.5f, 0.5f, 1.0f}, 100, 100);
    // The width would run from 90 to 140 and is cut at 100. The height runs from -50 to 50 counted
    // from the top, so only the upper half of the frame is left, and in GL rows that half begins
    // at 50.
    EXPECT_EQ(cut.x, 90);
    EXPECT_EQ(cut.width, 10);
    EXPECT_EQ(cut.height, 50);
    EXPECT_EQ(cut.y, 50);
}

// A runtime with a scene of renderers, read into a snapshot.
class ScenePassTest : public testing::Test {
  protected:
    // The builder leaves the scene empty, since the tests create their objects once it runs. If
    // the start fails, the ASSERT keeps the test body from running without an active scene.
    void SetUp() override {
        runtime.catalogue().add("Test", [](Scene&) {});
        ASSERT_TRUE(runtime.startWith("Test"));
    }
    // Places a renderer in the running scene and returns it, so that a test can switch it off or
    // reach its object. The local position serves as the world position because the object has no
    // parent. The mesh is held as const, so a test changes a shape by replacing the pointer, as
    // the "No mesh" renderer does with reset().
    MeshRenderer& add(const std::string& name, Mesh mesh, glm::vec3 at,
                      std::vector<std::shared_ptr<Material>> materials = {}) {
        SceneObject& object = runtime.activeScene().create(name);
        object.transform().localPosition = at;
        auto& r = object.add<MeshRenderer>();
        r.mesh = std::make_shared<const Mesh>(std::move(mesh));
        r.materials = std::move(materials);
        return r;
    }
    // An alpha below 1, like the 0.4 of the glass, is what sends a part to the transparent list.
    static std::shared_ptr<Material> material(float alpha = 1.0f,
                                              ProceduralTexture t = ProceduralTexture::None) {
        auto m = std::make_shared<Material>();
        m->color.a = alpha;
        m->texture = t;
        return m;
    }
    // Collects again on each call, so changes made since the last one are seen.
    const SceneSnapshot& snapshot() { return collector.collect(runtime); }
    static glm::mat4 lookingAlongZ() {
        Camera camera;
        return CameraView::projection(camera, 1.0f, 0.0f) *
               CameraView::view({0, 0, 0}, {1, 0, 0, 0});
    }

    Runtime runtime;
    SceneCollector collector;
};

TEST_F(ScenePassTest, TheSnapshotHoldsWhatIsOnAndCamerasInDepthOrder) {
    // Of these four renderers only the first may reach the snapshot. The others fail for one
    // reason each: an inactive object, a disabled renderer and a missing mesh.
    add("Shown", Mesh::box({1, 1, 1}), {0, 0, 5});
    add("Hidden", Mesh::box({1, 1, 1}), {0, 0, 5}).object().setActive(false);
    add("Switched off", Mesh::box({1, 1, 1}), {0, 0, 5}).setEnabled(false);
    add("No mesh", Mesh{}, {0, 0, 5}).mesh.reset();
    Scene& scene = runtime.activeScene();
    auto camera = [&](const char* name, int depth) -> Camera& {
        Camera& c = scene.create(name).add<Camera>();
        c.depth = depth;
        return c;
    };
    // The viewport's x serves as a label by which the cameras are told apart later. They are
    // created out of depth order, with two at depth 0, so the check covers both the sorting and
    // the ties.
    camera("Mirror", 5).viewport.x = 0.5f;
    camera("Main", 0).viewport.x = 0.1f;
    camera("Off", -3).setEnabled(false);
    camera("Second", 0).viewport.x = 0.2f;
    // The disabled light comes before the sun, so taking the first light without looking at its
    // state would fail.
    scene.create("Dimmed").add<Light>().setEnabled(false);
    Light& sun = scene.create("Sun").add<Light>();
    sun.intensity = 0.7f;
    Environment& env = scene.create("Env").add<Environment>();
    env.fogEnd = 123.0f;

    const SceneSnapshot& s = snapshot();
    ASSERT_EQ(s.items.size(), 1u);
    EXPECT_EQ(s.items[0].worldMin, glm::vec3(-0.5f, -0.5f, 4.5f));
    ASSERT_EQ(s.cameras.size(), 3u);
    EXPECT_FLOAT_EQ(s.cameras[0].viewport.x, 0.1f) << "main";
    EXPECT_FLOAT_EQ(s.cameras[1].viewport.x, 0.2f) << "equal depths keep their order";
    EXPECT_FLOAT_EQ(s.cameras[2].viewport.x, 0.5f) << "the mirror last";
    EXPECT_TRUE(s.sun.present);
    EXPECT_FLOAT_EQ(s.sun.intensity, 0.7f);
    EXPECT_FLOAT_EQ(s.look.fogEnd, 123.0f);

    // The world box follows the object's turn.
    runtime.findByName("Shown")->transform().setLocalEuler({0, 90, 0});
    // Four times the width makes a half length of 2, and the quarter turn lays it along z. The far
    // side then is at 5 + 2 = 7 instead of 5.5.
    runtime.findByName("Shown")->transform().localScale = {4, 1, 1};
    EXPECT_NEAR(snapshot().items[0].worldMax.z, 5.0f + 2.0f, 1e-4f);
}

TEST_F(ScenePassTest, DrawsEachSubmeshWithItsSlotSortedByMaterial) {
    auto a = material(1.0f, ProceduralTexture::Asphalt);
    auto b = material(1.0f, ProceduralTexture::None);
    auto glass = material(0.4f);
    // Without a third argument each append starts a submesh of its own, so this mesh ends up with
    // three.
    Mesh twoParts = Mesh::box({1, 1, 1});
    twoParts.append(Mesh::box({1, 1, 1}), glm::mat4(1.0f));
    twoParts.append(Mesh::box({1, 1, 1}), glm::mat4(1.0f));
    // Three submeshes, two slots: the last slot serves the third.
    add("Car", twoParts, {0, 0, 10}, {a, b});
    add("Sign", Mesh::box({1, 1, 1}), {1, 0, 10}, {b});
    add("Near glass", Mesh::box({1, 1, 1}), {0, 0, 4}, {glass});
    add("Far glass", Mesh::box({1, 1, 1}), {0, 0, 30}, {glass});
    add("Behind", Mesh::box({1, 1, 1}), {0, 0, -10}, {a});
    add("Too far", Mesh::box({1, 1, 1}), {0, 0, 500}, {a});
    Mesh broken = Mesh::box({1, 1, 1});
    broken.submeshes.push_back({30, 100}); // past the indices
    add("Broken", broken, {-1, 0, 10}, {a});

    DrawList list;
    list.build(snapshot(), lookingAlongZ(), {0, 0, 0}, 200.0f);
    // One is the box behind the camera, the other the box at 500, beyond the distance of 200 given
    // to build().
    EXPECT_EQ(list.culled(), 2u);
    const auto& opaque = list.opaque();
    // Material b serves the car's second part, its third part by the fallback, and the sign.
    // Material a serves the car's first part and the broken box, which gives three entries of b
    // and then two of a.
    ASSERT_EQ(opaque.size(), 5u) << "car 3, sign 1, the broken box's good part 1";
    // No texture sorts first (None), then asphalt; entries of one material sit together.
    EXPECT_EQ(opaque[0].material, b.get());
    EXPECT_EQ(opaque[1].material, b.get());
    EXPECT_EQ(opaque[2].material, b.get());
    EXPECT_EQ(opaque[3].material, a.get());
    EXPECT_EQ(opaque[4].material, a.get());
    const auto& see = list.transparent();
    ASSERT_EQ(see.size(), 2u);
    // Blending needs what lies behind to be drawn already, so the glass at 30 comes before the one
    // at 4.
    EXPECT_GT(see[0].distance, see[1].distance) << "farthest first";
}

TEST_F(ScenePassTest, AShadowLiesOnWhatIsBelowTheCar) {
    add("Ground", Mesh::plane(100, 100), {0, 0, 0});
    // A ramp rising towards +z, 4 high over 10.
    add("Ramp", Mesh::wedge({6, 4, 10}), {20, 2, 0});
    MeshRenderer& car = add("Car", Mesh::box({2, 1, 4}), {0, 0.6f, 0});
    car.castsShadow = true;
    // Other shadow casters (the car's wheels) do not catch its shadow.
    add("Wheel", Mesh::cylinder(0.3f, 0.2f, 8), {0, 0.3f, 0}).castsShadow = true;

    struct Case {
        const char* name;
        glm::vec3 at;
        bool shadow;
        float surfaceY;
        bool tilted;
    };
    // The ramp is centred at height 2 and 4 high, so its surface is 2 high in the middle, where
    // the car hangs above it. The ground ends at x 50, so nothing lies below a car at x 80.
    const Case cases[] = {
        {"on the ground", {0, 0.6f, 0}, true, 0.0f, false},
        {"on the ramp", {20, 3.5f, 0}, true, 2.0f, true},
        {"off the edge of the world", {80, 0.6f, 0}, false, 0, false},
        {"too high above the ground", {0, 40.0f, 0}, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        car.object().transform().localPosition = c.at;
        const std::vector<BlobShadows::Blob> blobs = BlobShadows::place(snapshot());
        // The wheel casts a shadow of its own, so the number of blobs alone says nothing about the
        // car. The length of axisV tells them apart.
        std::size_t mine = 0;
        for (const BlobShadows::Blob& b : blobs)
            mine += glm::length(b.axisV) > 2.0f; // the car's, not the wheel's
        // Has to be an ASSERT, because the result of find_if below is dereferenced without a check
        // for the end.
        ASSERT_EQ(mine, c.shadow ? 1u : 0u);
        if (!c.shadow)
            continue;
        const BlobShadows::Blob& b = *std::find_if(
            blobs.begin(), blobs.end(), [](const auto& x) { return glm::length(x.axisV) > 2.0f; });
        EXPECT_NEAR(b.centre.y, c.surfaceY, 0.05f);
        // A surface that rises towards +z has a normal leaning towards -z, while on flat ground
        // its z is 0.
        EXPECT_EQ(b.normal.z < -0.1f, c.tilted) << "the ramp faces back and up";
        EXPECT_GT(b.strength, 0.0f);
    }

    // Higher is fainter.
    car.object().transform().localPosition = {0, 0.6f, 0};
    const float low = BlobShadows::place(snapshot())[0].strength;
    // At height 10 there still is a shadow, where at 40 it is gone, but it has to be more than a
    // fifth fainter.
    car.object().transform().localPosition = {0, 10.0f, 0};
    EXPECT_LT(BlobShadows::place(snapshot())[0].strength, low * 0.8f);
    // Turned, the patch turns with the car's length.
    car.object().transform().localPosition = {0, 0.6f, 0};
    car.object().transform().setLocalEuler({0, 90, 0});
    const std::vector<BlobShadows::Blob> turned = BlobShadows::place(snapshot());
    const auto longest = std::max_element(turned.begin(), turned.end(), [](auto& x, auto& y) {
        return glm::length(x.axisV) < glm::length(y.axisV);
    });
    // The quarter turn takes the car's length from z to x. Either direction along x will do, hence
    // the absolute value.
    EXPECT_GT(std::abs(longest->axisV.x), 2.0f);
}

TEST(GraphicsQuality, LevelsChooseWhatIsDrawn) {
    GraphicsQuality quality;
    EXPECT_EQ(quality.level(), 3);
    const auto low = GraphicsQuality::profileOf(1);
    const auto mid = GraphicsQuality::profileOf(3);
    const auto high = GraphicsQuality::profileOf(5);
    EXPECT_FALSE(low.shadows);
    EXPECT_TRUE(mid.shadows);
    EXPECT_TRUE(high.shadows);
    EXPECT_LT(low.fogDistance, mid.fogDistance);
    EXPECT_LT(mid.fogDistance, high.fogDistance);
    EXPECT_LT(low.renderScale, high.renderScale);
    EXPECT_FLOAT_EQ(high.renderScale, 1.0f);
    // Levels are clamped to the range 0 to 5, so 9 becomes 5 and -2 becomes 0.
    quality.setLevel(9);
    EXPECT_EQ(quality.level(), 5);
    quality.setLevel(-2);
    EXPECT_EQ(quality.level(), 0);
}

} // namespace
} // namespace rr
