// What a busy race scene costs a frame in the window, drawn by Mesa's software GL at 1280x720
// (no GPU needed; a real one is far faster): a track of several hundred pieces with barriers,
// eight cars with their wheels and shadows, fog, and the rear-view mirror on. Prints the median
// and 95th percentile of 600 frames at each quality level the garage offers (or at the levels
// given on the command line).
//
//   bench_render [LEVEL...]     (SDL_VIDEODRIVER defaults to offscreen; LP_NUM_THREADS sets
//                                how many threads Mesa draws with)

#include "platform/app/Log.h"
#include "platform/input/InputDevices.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Even counts and exact percentages keep the indexing in measure() simple: with 600 sorted times
// the median is read at index 300 and the 95th percentile at index 570.
constexpr int framesPerLevel = 600;
// These frames run before the timing starts, so one-off work in a level's first frames stays out
// of the figures.
constexpr int warmUpFrames = 30;
constexpr int pieces = 320;
constexpr int cars = 8;

// Each call makes a new material, so a caller that wants objects to share one keeps the returned
// pointer and passes it to place() again.
std::shared_ptr<rr::Material> paint(glm::vec3 color,
                                    rr::ProceduralTexture texture = rr::ProceduralTexture::None) {
    auto m = std::make_shared<rr::Material>();
    m->color = glm::vec4(color, 1.0f);
    m->texture = texture;
    return m;
}

// Sets the local position, so for a child such as a wheel the point is relative to its parent. The
// renderer is returned so that the caller can change further settings on it.
rr::MeshRenderer& place(rr::SceneObject& object, const std::shared_ptr<const rr::Mesh>& mesh,
                        const std::shared_ptr<rr::Material>& material, glm::vec3 at) {
    object.transform().localPosition = at;
    auto& r = object.add<rr::MeshRenderer>();
    r.mesh = mesh;
    r.materials = {material};
    return r;
}

// Drives a car down the track at a steady speed, as the autopilot would.
struct Drive : rr::Component {
    float speed = 20.0f;
    void onFrame() override {
        // Scaling by the clock's step makes the speed units per second: at 18 and a 1/60 s step, a
        // car moves 0.3 units a frame.
        object().transform().localPosition.z += speed * runtime().clock().deltaTime();
    }
};

// Keeps the camera behind and above the first car.
struct Follow : rr::Component {
    rr::Ref<rr::SceneObject> target;
    // The offset is along fixed axes and does not turn with the car. The result goes into
    // localPosition, which suits a camera without a parent. With no target the camera stays where
    // it is.
    void onLateFrame() override {
        if (rr::SceneObject* car = target.get())
            object().transform().localPosition = car->transform().position() + glm::vec3(0, 3, -8);
    }
};

void track(rr::Scene& s) {
    // The meshes and materials made here are shared by all the pieces. The box is 10 long, the
    // same as the spacing in the loop, so changing one without the other opens gaps or overlaps.
    const auto road = std::make_shared<const rr::Mesh>(rr::Mesh::box({10, 0.5f, 10}));
    const auto ramp = std::make_shared<const rr::Mesh>(rr::Mesh::wedge({10, 2, 8}));
    const auto post = std::make_shared<const rr::Mesh>(rr::Mesh::cylinder(0.3f, 1.5f, 12));
    const std::shared_ptr<rr::Material> roads[] = {
        paint({0.5f, 0.5f, 0.5f}, rr::ProceduralTexture::Asphalt),
        paint({0.9f, 0.9f, 0.9f}, rr::ProceduralTexture::Stripes)};
    const std::shared_ptr<rr::Material> posts[] = {paint({0.9f, 0.2f, 0.1f}),
                                                   paint({0.95f, 0.95f, 0.95f})};
    const auto ramps = paint({1.0f, 0.7f, 0.1f}, rr::ProceduralTexture::Checker);
    for (int i = 0; i < pieces; ++i) {
        const float z = static_cast<float>(i) * 10.0f;
        // A gentle sideways wave in radians: one full swing takes about 126 pieces, and neighbours
        // differ by at most about 0.3 units, so the road still joins up.
        const float x = 6.0f * std::sin(static_cast<float>(i) * 0.05f);
        // The comparison picks index 0 or 1, so pieces 0, 7, 14 and so on get the stripes and the
        // others asphalt.
        place(s.create("Road"), road, roads[i % 7 == 0], {x, 0.25f, z});
        // Ramps stand on pieces 6, 18, 30 and so on up to 318, 27 in all.
        if (i % 12 == 6)
            place(s.create("Ramp"), ramp, ramps, {x, 1.5f, z});
        for (float side : {-5.5f, 5.5f})
            place(s.create("Post"), post, posts[i % 2], {x + side, 1.25f, z});
    }
    auto& ground =
        place(s.create("Ground"), std::make_shared<const rr::Mesh>(rr::Mesh::plane(800, 4000)),
              paint({0.35f, 0.55f, 0.3f}, rr::ProceduralTexture::Checker), {0, 0, 1600});
    // The ground's material was made in the call above and belongs to this renderer alone, so the
    // new scale touches no other object.
    ground.materials[0]->textureScale = {0.05f, 0.05f};
}

rr::SceneObject& car(rr::Scene& s, int index) {
    // Static, so the first call makes these and every later car, at every level, uses the same
    // ones. Only the body's paint differs from car to car.
    static const auto body = std::make_shared<const rr::Mesh>(rr::Mesh::box({2, 0.8f, 4.2f}));
    static const auto cabin = std::make_shared<const rr::Mesh>(rr::Mesh::box({1.7f, 0.6f, 2}));
    static const auto wheel = std::make_shared<const rr::Mesh>(rr::Mesh::cylinder(0.4f, 0.3f, 16));
    static const auto tyre = paint({0.08f, 0.08f, 0.08f});
    static const auto glass = paint({0.2f, 0.3f, 0.4f});
    rr::SceneObject& root = s.create("Car");
    const float hue = static_cast<float>(index) / cars;
    // Even cars start on one side and odd ones on the other, 15 units apart: car 3 starts at x
    // 2.5, z 45. The cabin and wheels are children, so moving the root moves the whole car.
    place(root, body, paint({0.3f + 0.7f * hue, 0.2f, 1.0f - hue}),
          {index % 2 ? 2.5f : -2.5f, 1.2f, 15.0f * static_cast<float>(index)})
        .castsShadow = true;
    place(root.addChild("Cabin"), cabin, glass, {0, 0.7f, -0.3f});
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.4f, 1.4f}) {
            rr::SceneObject& w = root.addChild("Wheel");
            place(w, wheel, tyre, {x, -0.4f, z});
            // The cylinder stands upright by default, as the posts do; a quarter turn about z lays
            // its axle across the car.
            w.transform().setLocalEuler({0, 0, 90});
        }
    // Cars further ahead are also faster, from 18 for car 0 to 25 for car 7, so the gaps only grow
    // and no car runs into another.
    root.add<Drive>().speed = 18.0f + static_cast<float>(index);
    return root;
}

void busyScene(rr::Scene& s) {
    rr::Environment& env = s.create("Environment").add<rr::Environment>();
    env.fogStart = 60.0f;
    env.fogEnd = 320.0f;
    rr::SceneObject& sun = s.create("Sun");
    sun.transform().setLocalEuler({50, 30, 0});
    sun.add<rr::Light>();
    track(s);
    // Car 0 starts last in the line and is the slowest, so a camera behind it keeps the other
    // seven ahead. The cars must exist before the camera's target is set.
    rr::SceneObject* first = nullptr;
    for (int i = 0; i < cars; ++i) {
        rr::SceneObject& c = car(s, i);
        if (!first)
            first = &c;
    }
    rr::SceneObject& eye = s.create("Main Camera");
    eye.transform().setLocalEuler({12, 0, 0});
    eye.add<rr::Camera>();
    eye.add<Follow>().target = first;
    // As a child of the main camera it moves along with it, and the half turn makes it look back.
    rr::SceneObject& mirror = eye.addChild("RearCamera");
    mirror.transform().setLocalEuler({-12, 180, 0});
    rr::Camera& rear = mirror.add<rr::Camera>();
    rear.depth = 1;
    // A left edge of 0.35 and a width of 0.3 put the middle at 0.5, so the mirror is centred
    // across the picture.
    rear.viewport = {0.35f, 0.02f, 0.3f, 0.25f};
}

struct Row {
    int level;
    rr::GlRenderer::Stats stats;
    double median;
    double p95;
};

// Each level gets a fresh runtime and so the same scene from the same start, which keeps the
// levels comparable. The window and the quality object are shared, and the level is set before the
// first frame.
Row measure(rr::Window& window, rr::GraphicsQuality& quality, int level) {
    rr::Runtime runtime;
    rr::InputDevices devices;
    devices.provideTo(runtime);
    runtime.provide<rr::GraphicsQuality>(&quality);
    quality.setLevel(level);
    runtime.catalogue().add("Busy", busyScene);
    runtime.startWith("Busy");
    for (int i = 0; i < warmUpFrames; ++i)
        window.frame(runtime, rr::Clock::headlessFrameSeconds);
    std::vector<double> ms;
    for (int i = 0; i < framesPerLevel; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        window.frame(runtime, rr::Clock::headlessFrameSeconds);
        // Mesa queues the drawing and returns: wait for the frame to be done, as a display's
        // vsync would.
        glFinish();
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
    }
    std::sort(ms.begin(), ms.end());
    // The times are sorted first because both figures are read by position. Multiplying before
    // dividing keeps the integer index exact: 600 * 95 / 100 is 570. The stats are read once,
    // after the last frame, and are not averaged.
    return {level, window.renderStats(), ms[ms.size() / 2], ms[ms.size() * 95 / 100]};
}

} // namespace

int main(int argc, char** argv) {
    rr::Log::setLevel(rr::LogLevel::Warn);
    // The final 0 keeps a driver already set in the environment. This has to come before the
    // window opens, since SDL picks its driver when video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    rr::Window window{std::filesystem::path()};
    if (!window.open())
        return 2;
    // Frames as fast as they can be drawn, not at the display's pace.
    SDL_GL_SetSwapInterval(0);
    rr::GraphicsQuality quality;
    std::printf("Busy race scene, 1280x720, %d frames per level (%s)\n", framesPerLevel,
                reinterpret_cast<const char*>(SDL_GetCurrentVideoDriver()));
    std::printf("%-8s %-10s %7s %8s %10s %8s %11s %9s\n", "quality", "3D pixels", "cameras",
                "culled", "draw calls", "shadows", "median ms", "p95 ms");
    // Levels run in the order given, and a repeated one is measured again.
    std::vector<int> levels;
    for (int i = 1; i < argc; ++i)
        levels.push_back(std::atoi(argv[i]));
    if (levels.empty())
        levels = {1, 3, 5};
    for (int level : levels) {
        const Row r = measure(window, quality, level);
        std::printf("%-8d %4dx%-5d %7d %8d %10d %8d %11.2f %9.2f\n", r.level, r.stats.pictureWidth,
                    r.stats.pictureHeight, r.stats.cameras, r.stats.culled, r.stats.drawCalls,
                    r.stats.shadows, r.median, r.p95);
    }
    return 0;
}
