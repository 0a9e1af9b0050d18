#include "platform/render/Camera.h"
#include "platform/render/CameraView.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/window/ShaderProgram.h"
#include "platform/window/Shaders.h"
#include "tests/window/WindowFixture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace rr::test {
namespace {

std::shared_ptr<Material> paint(glm::vec4 color,
                                ProceduralTexture texture = ProceduralTexture::None) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->texture = texture;
    return m;
}

MeshRenderer& addMesh(Scene& scene, const std::string& name, Mesh mesh,
                      std::shared_ptr<Material> material, glm::vec3 at) {
    SceneObject& object = scene.create(name);
    object.transform().localPosition = at;
    auto& renderer = object.add<MeshRenderer>();
    renderer.mesh = std::make_shared<const Mesh>(std::move(mesh));
    renderer.materials.push_back(std::move(material));
    return renderer;
}

// A test world: a blue sky without fog, the sun high behind the camera, a camera 1.5 m up
// looking along +z, and whatever the test adds.
struct Stage {
    Environment* environment = nullptr;
    Light* light = nullptr;
    Camera* camera = nullptr;

    void build(Scene& s) {
        environment = &s.create("Environment").add<Environment>();
        environment->sky.zenith = {0.1f, 0.3f, 0.9f};
        environment->sky.horizon = {0.8f, 0.85f, 0.9f};
        environment->sky.sunDirection = {0.0f, 0.5f, -1.0f};
        environment->fog = false;
        SceneObject& sun = s.create("Sun");
        sun.transform().setLocalEuler({50.0f, 20.0f, 0.0f});
        light = &sun.add<Light>();
        SceneObject& eye = s.create("Main Camera");
        eye.transform().localPosition = {0.0f, 1.5f, -8.0f};
        camera = &eye.add<Camera>();
    }

    // Where a world point lands in the 1280x720 screenshot, as the camera sees it.
    static Letterbox::Point pixelOf(const Camera& cam, glm::vec3 world) {
        const Transform& t = cam.object().transform();
        const glm::vec4 clip = CameraView::projection(cam, 1280.0f / 720.0f, 0.0f) *
                               CameraView::view(t.position(), t.rotation()) *
                               glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const float x = cam.viewport.x + (ndc.x * 0.5f + 0.5f) * cam.viewport.width;
        const float y = cam.viewport.y + (0.5f - ndc.y * 0.5f) * cam.viewport.height;
        return {x * 1280.0f, y * 720.0f};
    }
    Rgb seen(const Picture& shot, glm::vec3 world) const {
        const Letterbox::Point p = pixelOf(*camera, world);
        return shot.at(static_cast<int>(p.x), static_cast<int>(p.y));
    }
};

bool reddish(Rgb c) {
    return c.r > 120 && c.r > c.g + 60 && c.r > c.b + 60;
}

using RendererTest = WindowTest;

TEST_F(RendererTest, DrawsTheWorldThroughTheCameraUnderTheSky) {
    Stage stage;
    start([&](Scene& s) {
        stage.build(s);
        addMesh(s, "Red", Mesh::box({2, 2, 2}), paint({0.9f, 0.1f, 0.1f, 1}), {0, 1, 0});
        addMesh(s, "Green", Mesh::box({1, 1, 1}), paint({0.1f, 0.9f, 0.1f, 1}), {4, 1, 0});
        MeshRenderer& ground = addMesh(s, "Ground", Mesh::plane(60, 60),
                                       paint({1, 1, 1, 1}, ProceduralTexture::Checker), {0, 0, 0});
        // Cells of 2 m: the checker has two cells per texture repeat.
        ground.material()->textureScale = {0.25f, 0.25f};
    });
    const Picture shot = shoot();
    ASSERT_EQ(shot.width, 1280);

    EXPECT_TRUE(reddish(stage.seen(shot, {0, 1, -1}))) << "the box's front face";
    // The content's right (+x) is on the screen's right.
    const Rgb green = stage.seen(shot, {4, 1, -0.5f});
    EXPECT_GT(green.g, green.r + 60);
    EXPECT_GT(Stage::pixelOf(*stage.camera, {4, 1, 0}).x, 700.0f);

    // The sky: bluer towards the zenith than at the horizon.
    const Rgb top = shot.at(200, 4);
    const Rgb horizon = shot.at(200, 350);
    EXPECT_GT(horizon.r - top.r, 60);
    EXPECT_GT(top.b, top.r);

    // The ground alternates between two colours, cell by cell.
    const int a = stage.seen(shot, {1, 0, -3}).brightness();
    const int b = stage.seen(shot, {3, 0, -3}).brightness();
    const int c = stage.seen(shot, {5, 0, -3}).brightness();
    EXPECT_GT(std::abs(a - b), 60);
    EXPECT_LT(std::abs(a - c), 15);
    EXPECT_EQ(window.renderStats().cameras, 1);
}

TEST_F(RendererTest, TheSunShowsWhereTheSkySaysItIs) {
    Stage stage;
    start([&](Scene& s) { stage.build(s); });
    const glm::vec3 toSun = glm::normalize(glm::vec3(0.0f, 0.25f, 1.0f));
    stage.environment->sky.sunDirection = toSun;
    stage.environment->sky.sunColor = {1.0f, 0.9f, 0.6f};
    const Picture shot = shoot();
    const Letterbox::Point sun = Stage::pixelOf(*stage.camera, glm::vec3(0, 1.5f, -8) + toSun);
    const Rgb disc = shot.at(static_cast<int>(sun.x), static_cast<int>(sun.y));
    const Rgb beside = shot.at(static_cast<int>(sun.x) - 250, static_cast<int>(sun.y));
    EXPECT_GT(disc.r, 240);
    EXPECT_GT(disc.brightness(), beside.brightness() + 40);
}

TEST_F(RendererTest, ARearViewCameraDrawsAsAPictureAtTheTopCentre) {
    Stage stage;
    Camera* rear = nullptr;
    start([&](Scene& s) {
        stage.build(s);
        // Behind the main camera: only the mirror sees it.
        addMesh(s, "Behind", Mesh::box({6, 6, 2}), paint({1, 0.9f, 0.1f, 1}), {0, 1.5f, -20})
            .material()
            ->unlit = true;
        SceneObject& mirror = s.create("RearCamera");
        mirror.transform().localPosition = {0, 1.5f, -8};
        mirror.transform().setLocalEuler({0, 180, 0});
        rear = &mirror.add<Camera>();
        rear->depth = 1;
        rear->viewport = {0.35f, 0.02f, 0.3f, 0.25f};
    });
    auto yellow = [](Rgb c) { return c.r > c.b + 100 && c.g > c.b + 100; };
    Picture shot = shoot();
    EXPECT_TRUE(yellow(shot.at(640, 104))) << "the mirror's middle";
    EXPECT_FALSE(yellow(shot.at(640, 6))) << "above the mirror";
    EXPECT_FALSE(yellow(shot.at(300, 104))) << "beside the mirror";
    EXPECT_EQ(window.renderStats().cameras, 2);

    // Its enable switch: off, the main view shows through.
    rear->setEnabled(false);
    shot = shoot();
    EXPECT_FALSE(yellow(shot.at(640, 104)));
    EXPECT_EQ(window.renderStats().cameras, 1);

    // With no camera on, the frame shows the backdrop and the widgets only.
    stage.camera->setEnabled(false);
    shot = shoot();
    EXPECT_EQ(window.renderStats().cameras, 0);
    EXPECT_LT(shot.at(640, 360).brightness(), 40);
}

// The frame's colour is cleared only where no camera draws: a camera that stops covering the
// whole frame leaves black beside it, never the previous frame's picture, whether the picture
// is drawn straight into the window or stretched from a smaller one.
TEST_F(RendererTest, WhereNoCameraDrawsStaysBlackAfterAFullView) {
    Stage stage;
    start([&](Scene& s) { stage.build(s); });
    for (int level : {5, 1}) {
        SCOPED_TRACE(level);
        quality.setLevel(level);
        stage.camera->viewport = {0.0f, 0.0f, 1.0f, 1.0f};
        EXPECT_GT(shoot().at(1000, 100).brightness(), 100) << "the sky over the whole frame";
        stage.camera->viewport = {0.0f, 0.0f, 0.5f, 1.0f};
        const Picture half = shoot();
        EXPECT_GT(half.at(300, 100).brightness(), 100) << "the sky in the left half";
        EXPECT_LT(half.at(1000, 100).brightness(), 10) << "nothing drawn in the right half";
    }
}

TEST_F(RendererTest, QualityDecidesShadowsAndResolution) {
    Stage stage;
    start([&](Scene& s) {
        stage.build(s);
        addMesh(s, "Ground", Mesh::plane(80, 80), paint({0.8f, 0.8f, 0.8f, 1}), {0, 0, 0});
        // A car-sized box in the air over the ground, seen from above and behind.
        addMesh(s, "Car", Mesh::box({2, 1, 4}), paint({0.2f, 0.3f, 0.9f, 1}), {0, 2.5f, 0})
            .castsShadow = true;
    });
    Transform& eye = stage.camera->object().transform();
    eye.localPosition = {0, 7, -12};
    eye.setLocalEuler({30, 0, 0});
    // A spot under the front of the car that the car itself does not hide, and open ground.
    const glm::vec3 underCar{0, 0, -0.8f};
    const glm::vec3 open{6, 0, -0.8f};

    quality.setLevel(5);
    const Picture best = shoot();
    EXPECT_EQ(window.renderStats().shadows, 1);
    EXPECT_EQ(window.renderStats().pictureWidth, 1280);
    EXPECT_LT(stage.seen(best, underCar).brightness() + 40, stage.seen(best, open).brightness());

    quality.setLevel(1);
    const Picture fast = shoot();
    EXPECT_EQ(window.renderStats().shadows, 0);
    EXPECT_NEAR(stage.seen(fast, underCar).brightness(), stage.seen(fast, open).brightness(), 6);
    // Fewer pixels drawn, stretched to the same frame.
    EXPECT_EQ(window.renderStats().pictureWidth, 640);
    EXPECT_EQ(window.renderStats().pictureHeight, 360);
    EXPECT_EQ(fast.width, 1280);
    EXPECT_NEAR(stage.seen(fast, open).brightness(), stage.seen(best, open).brightness(), 6);
}

TEST_F(RendererTest, FogBlendsFarThingsIntoTheHorizonAndQualityBringsItCloser) {
    struct Case {
        const char* name;
        bool fog;
        int level;
        int minRed, maxRed; // how much redder than green the far box still looks
    };
    const Case cases[] = {
        {"no fog: red", false, 5, 120, 255},
        {"fog: mostly the horizon", true, 5, 10, 80},
        {"fog at half the distance: all horizon", true, 1, -5, 5},
    };
    Stage stage;
    start([&](Scene& s) {
        stage.build(s);
        addMesh(s, "Far", Mesh::box({8, 8, 2}), paint({0.9f, 0.1f, 0.1f, 1}), {0, 1.5f, 40});
    });
    // A grey horizon, so the fog's colour is neither red nor green.
    stage.environment->sky.horizon = {0.85f, 0.85f, 0.85f};
    stage.environment->fogStart = 10;
    stage.environment->fogEnd = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage.environment->fog = c.fog;
        quality.setLevel(c.level);
        const Picture shot = shoot();
        const Rgb far = stage.seen(shot, {0, 1.5f, 39});
        EXPECT_GE(far.r - far.g, c.minRed);
        EXPECT_LE(far.r - far.g, c.maxRed);
    }
}

TEST_F(RendererTest, MaterialTextureOffsetAndLightChangesShowOnTheNextFrame) {
    Stage stage;
    MeshRenderer* box = nullptr;
    MeshRenderer* ground = nullptr;
    start([&](Scene& s) {
        stage.build(s);
        box = &addMesh(s, "Box", Mesh::box({2, 2, 2}), paint({0.9f, 0.1f, 0.1f, 1}), {0, 1, 0});
        ground = &addMesh(s, "Ground", Mesh::plane(60, 60),
                          paint({1, 1, 1, 1}, ProceduralTexture::Checker), {0, 0, 0});
        ground->material()->textureScale = {0.25f, 0.25f};
    });
    const glm::vec3 cell{1, 0, -3};
    const glm::vec3 face{0, 1, -1};
    const Picture before = shoot();

    box->material()->color = {0.1f, 0.1f, 0.9f, 1};
    // One cell along: every cell takes its neighbour's colour.
    ground->material()->textureOffset = {0.5f, 0};
    const Picture after = shoot();
    const Rgb blue = stage.seen(after, face);
    EXPECT_GT(blue.b, blue.r + 60);
    EXPECT_GT(
        std::abs(stage.seen(before, cell).brightness() - stage.seen(after, cell).brightness()), 60);

    stage.light->intensity = 0.0f;
    const Picture dark = shoot();
    EXPECT_LT(stage.seen(dark, face).b + 40, blue.b) << "ambient light only";

    // A see-through pane in front of the box shows both.
    stage.light->intensity = 1.0f;
    addMesh(runtime->activeScene(), "Glass", Mesh::box({3, 3, 0.1f}),
            paint({1.0f, 1.0f, 1.0f, 0.5f}), {0, 1, -3});
    const Rgb through = stage.seen(shoot(), face);
    EXPECT_GT(through.b, through.r + 20);
    EXPECT_GT(through.r, blue.r + 40);
}

// The showroom floor's and the city's ground's form: a grid lit and fogged at its corners must
// look like the same plane shaded pixel by pixel, in the light, the checker, the highlight and
// the fog, textured or in one colour.
TEST_F(RendererTest, AVertexLitGridLooksLikeThePixelLitPlane) {
    for (const ProceduralTexture texture : {ProceduralTexture::Checker, ProceduralTexture::None}) {
        SCOPED_TRACE(texture == ProceduralTexture::None ? "one colour" : "checker");
        Stage stage;
        MeshRenderer* ground = nullptr;
        start([&](Scene& s) {
            stage.build(s);
            ground = &addMesh(s, "Ground", Mesh::plane(80, 80),
                              paint({0.8f, 0.7f, 0.6f, 1}, texture), {0, 0, 0});
            ground->material()->textureScale = {0.25f, 0.25f};
            ground->material()->shininess = 0.6f;
        });
        stage.environment->fog = true;
        stage.environment->fogStart = 8;
        stage.environment->fogEnd = 40;
        stage.environment->sky.horizon = {0.3f, 0.5f, 0.9f};
        const Picture pixelLit = shoot();
        ground->mesh = std::make_shared<const Mesh>(Mesh::grid(80, 2));
        ground->material()->vertexLit = true;
        const Picture vertexLit = shoot();
        // Near and far, on both checker colours, and deep in the fog.
        const glm::vec3 spots[] = {{1, 0, -3}, {3, 0, -3}, {-5, 0, 2}, {2, 0, 10}, {-3, 0, 25}};
        for (const glm::vec3& at : spots) {
            const Rgb a = stage.seen(pixelLit, at);
            const Rgb b = stage.seen(vertexLit, at);
            SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.z));
            EXPECT_NEAR(a.r, b.r, 12);
            EXPECT_NEAR(a.g, b.g, 12);
            EXPECT_NEAR(a.b, b.b, 12);
        }
        // The checker still alternates and the far floor still fades into the blue horizon.
        const float step = std::abs(stage.seen(vertexLit, {1, 0, -3}).brightness() -
                                    stage.seen(vertexLit, {3, 0, -3}).brightness());
        if (texture == ProceduralTexture::Checker)
            EXPECT_GT(step, 40);
        else
            EXPECT_LT(step, 12);
        const Rgb far = stage.seen(vertexLit, {-3, 0, 25});
        EXPECT_GT(far.b, far.r + 40);
    }
}

// Every face of each shape shows from outside: the winding matches the view's culling.
TEST_F(RendererTest, EveryShapeIsSolidFromEverySide) {
    const struct {
        const char* name;
        Mesh mesh;
    } shapes[] = {{"box", Mesh::box({2, 2, 2})},
                  {"wedge", Mesh::wedge({2, 2, 2})},
                  {"cylinder", Mesh::cylinder(1, 2, 24)}};
    const glm::vec3 sides[] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    Stage stage;
    MeshRenderer* shape = nullptr;
    start([&](Scene& s) {
        stage.build(s);
        shape = &addMesh(s, "Shape", Mesh::box({1, 1, 1}), paint({0.9f, 0.1f, 0.1f, 1}), {0, 0, 0});
        shape->material()->unlit = true;
    });
    Transform& eye = stage.camera->object().transform();
    for (const auto& s : shapes) {
        shape->mesh = std::make_shared<const Mesh>(s.mesh);
        for (const glm::vec3& side : sides) {
            SCOPED_TRACE(std::string(s.name) + " from " + std::to_string(side.x) + "," +
                         std::to_string(side.y) + "," + std::to_string(side.z));
            eye.localPosition = side * 6.0f;
            // Look back at the shape, keeping "up" sideways when looking straight up or down.
            const glm::vec3 up = std::abs(side.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
            eye.localRotation = glm::quatLookAtLH(-side, up);
            // A point just off the middle of the face towards the camera (the wedge's slope
            // faces up and back).
            const Rgb c = shoot().at(640, 380);
            EXPECT_TRUE(reddish(c)) << c.r << "," << c.g << "," << c.b;
        }
    }
}

TEST_F(RendererTest, TheShadersCompileAsOpenGlEsToo) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_SHADING_LANGUAGE_VERSIONS, &count);
    bool embedded = false;
    for (GLint i = 0; i < count; ++i) {
        const auto* name = reinterpret_cast<const char*>(
            glGetStringi(GL_SHADING_LANGUAGE_VERSION, static_cast<GLuint>(i)));
        embedded = embedded || (name && std::string(name) == "300 es");
    }
    if (!embedded)
        GTEST_SKIP() << "this driver does not take GLSL ES 3.00 on a desktop context";
    const struct {
        const char* name;
        std::string_view vertex, fragment;
    } programs[] = {
        {"mesh", Shaders::meshVertex, Shaders::meshFragment},
        {"textured mesh", Shaders::texturedMeshVertex, Shaders::texturedMeshFragment},
        {"vertex-lit mesh", Shaders::vertexLitMeshVertex, Shaders::vertexLitMeshFragment},
        {"plain vertex-lit mesh", Shaders::plainVertexLitMeshVertex,
         Shaders::plainVertexLitMeshFragment},
        {"sky", Shaders::skyVertex, Shaders::skyFragment},
        {"sun", Shaders::sunVertex, Shaders::sunFragment},
        {"shadow", Shaders::blobVertex, Shaders::blobFragment},
        {"picture", Shaders::pictureVertex, Shaders::pictureFragment}};
    for (const auto& p : programs) {
        ShaderProgram program;
        EXPECT_TRUE(program.build(p.name, p.vertex, p.fragment, ShaderProgram::Dialect::Embedded))
            << p.name;
    }
}

} // namespace
} // namespace rr::test
