/*
 * Drives what the player's car throws off: exhaust flames, tyre smoke, landing dust, sparks, skid
 * marks and confetti. build() makes the renderers with their materials and puts the kick and speed
 * lines on the camera. From then on onLateFrame() does the work in a fixed order: size the pools,
 * find the car, emit from sliding, landing and winning, move the particles, then rebuild the
 * meshes. The particle pools, the marks and the running time `now` are shared by these steps, and
 * fractions of a particle still due are carried from frame to frame.
 */
#include "race/CarEffects.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Transform.h"
#include "platform/vehicle/VehicleController.h"
#include "race/Booster.h"
#include "race/CameraKick.h"
#include "race/GamePlayController.h"
#include "race/SpeedLines.h"
#include "race/TyreSlide.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace rr {

namespace {
// These counts must match the tints and alphas listed in build(), as draw() passes them on to lay
// out the submeshes: 2 smoke tints by 4 fades need 8 materials.
constexpr int smokeTints = 2; // tyre smoke, landing dust
constexpr int smokeFades = 4;
constexpr int sparkFades = 2;
constexpr int confettiTints = 5;
constexpr int confettiFades = 2;
// The share of the confetti thrown at once over the line; the rest showers over the car for
// the seconds after.
constexpr float confettiBurst = 0.4f;
// The shower spreads the remaining 0.6 of the confetti over this time: with a level of 100, 40
// pieces burst at once and 60 follow at 40 per second.
constexpr float confettiShowerSeconds = 1.5f;
// Smoke from a wheel sliding fully, per second, at a pool of this size; a smaller pool puffs
// less often rather than running out.
constexpr float smokePerSecond = 14.0f;
// The pool size at which smokePerSecond holds as it stands; a pool of 12 gets half of it, 7 per
// second.
constexpr float smokePool = 24.0f;
// A landing raises dust from this fall speed (m/s), fully at the second; sparks fly from the
// third, when the car bottoms out on the road.
constexpr float dustFrom = 3.0f;
constexpr float dustFull = 14.0f;
constexpr float sparksFrom = 7.0f;
// Skid marks darken again as they fade: rebuilt this often while nothing new is laid.
constexpr float marksRefresh = SkidMarks::lifeSeconds / (SkidMarks::fadeSteps * 2.0f);

// Where value lies between from and full, clamped to 0..1: a fall of 8.5 between 3 and 14 gives
// 0.5. The two bounds must differ, as their difference is the divisor.
float share(float value, float from, float full) {
    return std::clamp((value - from) / (full - from), 0.0f, 1.0f);
}

std::shared_ptr<Material> glow(const char* name, const glm::vec4& color) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    m->unlit = true;
    return m;
}

// One material per tint and fade step, in the order Particles and SkidMarks lay submeshes.
std::vector<std::shared_ptr<Material>> fading(const char* name, const std::vector<glm::vec4>& tints,
                                              const std::vector<float>& alphas, bool lit) {
    std::vector<std::shared_ptr<Material>> out;
    // Tints outside, fades inside: with four fades, smoke takes materials 0 to 3 and dust 4 to 7.
    // Swapping the loops would give particles the wrong colours.
    for (const glm::vec4& tint : tints)
        for (float alpha : alphas) {
            auto m = glow(name, {tint.r, tint.g, tint.b, tint.a * alpha});
            m->unlit = !lit;
            m->shininess = 0.0f;
            out.push_back(m);
        }
    return out;
}

MeshRenderer& effectRenderer(SceneObject& holder, const char* name,
                             std::vector<std::shared_ptr<Material>> materials) {
    SceneObject& child = holder.addChild(name);
    MeshRenderer& draw = child.add<MeshRenderer>();
    draw.materials = std::move(materials);
    // An empty mesh rather than none, because draw() reads the old mesh's indices without a null
    // check.
    draw.mesh = std::make_shared<const Mesh>();
    draw.receivesShadow = false;
    return draw;
}

// A cone from a ring of `radius` at the origin to its tip `length` behind (-z), its sides
// facing outwards; open at the base, which sits inside the car.
Mesh cone(float radius, float length, int segments) {
    Mesh m;
    const glm::vec3 tip(0.0f, 0.0f, -length);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(segments);
        glm::vec3 a(std::cos(a0) * radius, std::sin(a0) * radius, 0.0f);
        glm::vec3 b(std::cos(a1) * radius, std::sin(a1) * radius, 0.0f);
        const glm::vec3 outward = (a + b) * 0.5f;
        // The cross product gives the face normal; if it points towards the axis, swapping a and b
        // turns the triangle round. The normal is then taken again from the new order.
        if (glm::dot(glm::cross(b - a, tip - a), outward) < 0.0f)
            std::swap(a, b);
        const glm::vec3 normal = glm::normalize(glm::cross(b - a, tip - a));
        // Each side gets three vertices of its own, so its flat normal is not shared with its
        // neighbours: 10 segments make 30 vertices.
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        for (const glm::vec3& p : {a, b, tip}) {
            m.positions.push_back(p);
            m.normals.push_back(normal);
        }
        m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {0.5f, 1}});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
    m.submeshes.push_back({0, static_cast<std::uint32_t>(m.indices.size())});
    return m;
}

// The camera the player sees through: the enabled one over the whole screen drawn last.
const Camera* viewingCamera(const Runtime& runtime) {
    const Camera* best = nullptr;
    for (const Camera* camera : runtime.findObjectsOfType<Camera>()) {
        // Small views, such as an inset, are passed over: half the width at full height gives 0.5
        // and still counts, anything less does not.
        if (!camera->enabled() || camera->viewport.width * camera->viewport.height < 0.5f)
            continue;
        // On equal depth the later one found wins.
        if (!best || camera->depth >= best->depth)
            best = camera;
    }
    return best;
}
} // namespace

CarEffects& CarEffects::build(SceneObject& holder, SceneObject& camera) {
    CarEffects& effects = holder.add<CarEffects>();
    effects.buildFlame(holder);
    const glm::vec4 smoke(0.86f, 0.86f, 0.88f, 1.0f);
    const glm::vec4 dust(0.72f, 0.64f, 0.52f, 1.0f);
    effects.renderers.smoke = &effectRenderer(
        holder, "TyreSmoke", fading("Smoke", {smoke, dust}, {0.42f, 0.3f, 0.18f, 0.07f}, false));
    effects.renderers.sparks = &effectRenderer(
        holder, "Sparks", fading("Spark", {{1.0f, 0.78f, 0.35f, 1.0f}}, {0.95f, 0.6f}, false));
    effects.renderers.marks = &effectRenderer(
        holder, "SkidMarks",
        fading("SkidMark", {{0.04f, 0.04f, 0.05f, 1.0f}}, {0.55f, 0.42f, 0.27f, 0.12f}, false));
    // The confetti is the one lit effect here, so its pieces take the scene's light; smoke, sparks
    // and marks keep their plain colour.
    effects.renderers.confetti = &effectRenderer(holder, "Confetti",
                                                 fading("Confetti",
                                                        {{0.95f, 0.2f, 0.25f, 1.0f},
                                                         {1.0f, 0.85f, 0.15f, 1.0f},
                                                         {0.2f, 0.55f, 1.0f, 1.0f},
                                                         {0.25f, 0.85f, 0.35f, 1.0f},
                                                         {0.95f, 0.4f, 0.85f, 1.0f}},
                                                        {1.0f, 0.55f}, true));
    effects.cameraKick = &camera.add<CameraKick>();
    effects.speedLines = &SpeedLines::build(camera);
    return effects;
}

void CarEffects::buildFlame(SceneObject& holder) {
    SceneObject& flame = holder.addChild("NitroFlame");
    auto outer = std::make_shared<const Mesh>(cone(0.17f, 1.3f, 10));
    auto inner = std::make_shared<const Mesh>(cone(0.09f, 0.75f, 8));
    auto orange = glow("NitroFlameOuter", {1.0f, 0.5f, 0.12f, 0.62f});
    auto blue = glow("NitroFlameCore", {0.6f, 0.8f, 1.0f, 0.9f});
    // Both pipes share the two meshes and two materials; what differs between them is their
    // transform, set in showFlame().
    for (std::size_t side = 0; side < exhausts.size(); ++side) {
        SceneObject& pipe = flame.addChild(side == 0 ? "ExhaustLeft" : "ExhaustRight");
        for (auto [mesh, material] : {std::pair{outer, orange}, std::pair{inner, blue}}) {
            SceneObject& part = pipe.addChild(material->name);
            MeshRenderer& draw = part.add<MeshRenderer>();
            draw.mesh = mesh;
            draw.materials = {material};
            draw.receivesShadow = false;
        }
        exhausts[side] = &pipe;
    }
    flame.setActive(false);
    flameHolder = &flame;
}

void CarEffects::sizePools(const EffectLevels& wanted) {
    levels = wanted;
    puffs.setCapacity(static_cast<std::size_t>(levels.smoke));
    bits.setCapacity(static_cast<std::size_t>(levels.sparks));
    flakes.setCapacity(static_cast<std::size_t>(levels.confetti));
    // Compared first because marksChanged forces a new mesh in draw(); setting it every frame
    // would rebuild the marks every frame.
    if (marks.capacity() != static_cast<std::size_t>(levels.skidMarks)) {
        marks.setCapacity(static_cast<std::size_t>(levels.skidMarks));
        marksChanged = true;
    }
    if (CameraKick* k = cameraKick.get())
        k->on = levels.camera;
    if (SpeedLines* l = speedLines.get())
        l->lines = levels.speedLines;
}

bool CarEffects::nitroBurning() const {
    const Booster* booster = Booster::instance(runtime());
    // Booster sets this flag on press and clears it on release or when the tank runs dry. It is
    // also set in free drive, where nothing drains.
    return booster && booster->IsFillAmount;
}

glm::vec3 CarEffects::jitter(float reach) {
    return {random.range(-reach, reach), random.range(-reach, reach), random.range(-reach, reach)};
}

void CarEffects::showFlame(const VehicleController* car, bool burning) {
    SceneObject* flame = flameHolder.get();
    if (!flame)
        return;
    // The flame needs a car to sit on, so it is hidden without one, whatever the button says.
    const bool shown = burning && car && levels.flame;
    if (flame->activeSelf() != shown)
        flame->setActive(shown);
    if (!shown)
        return;
    const Transform& pose = car->object().transform();
    flame->transform().setPosition(pose.position());
    flame->transform().setRotation(pose.rotation());
    // The pipes at the back of the body, low and a little apart.
    glm::vec3 size(1.8f, 0.7f, 4.2f);
    glm::vec3 centre(0.0f);
    if (const BoxCollider* box = car->object().get<BoxCollider>()) {
        size = box->size;
        centre = box->center;
    }
    for (std::size_t side = 0; side < exhausts.size(); ++side) {
        SceneObject* pipe = exhausts[side].get();
        if (!pipe)
            continue;
        // The offsets are shares of the body's size, in the car's own axes. The default body of
        // 1.8 by 0.7 by 4.2 puts the pipes 0.504 to either side, 0.21 below the centre and 2.1
        // behind it.
        const float x = (side == 0 ? -0.28f : 0.28f) * size.x;
        pipe->transform().localPosition = centre + glm::vec3(x, -0.3f * size.y, -0.5f * size.z);
        // A flame flickers: its length changes every frame.
        const float flicker = random.range(0.7f, 1.25f);
        // The cones start at the pipe's origin and run along -z, so scaling z changes the length
        // while the base stays on the exhaust: the 1.3 outer cone varies from 0.91 to about 1.63.
        pipe->transform().localScale = {1.0f, 1.0f, flicker};
    }
}

std::vector<CarEffects::Wheel> CarEffects::wheelsOf(const VehicleController& car) const {
    std::vector<Wheel> out;
    const Transform& pose = car.object().transform();
    // The contact point is the hub moved down the car's own up axis by the wheel radius. It is not
    // tested against the ground, so it exists for a wheel in the air too.
    const glm::vec3 down = -pose.up() * car.setup.wheelRadius;
    for (const VehicleSetup::Wheel& w : car.setup.wheels) {
        glm::vec3 hub;
        if (const SceneObject* visual = w.visual.get())
            hub = visual->transform().position();
        else
            hub = glm::vec3(
                pose.worldMatrix() *
                glm::vec4(w.mount - glm::vec3(0.0f, car.setup.suspensionRest, 0.0f), 1.0f));
        // A wheel that does not steer counts as a rear one, and slide() takes its smoke from
        // those.
        out.push_back({hub + down, !w.steered});
    }
    return out;
}

void CarEffects::slide(const VehicleController& car, const std::vector<Wheel>& wheels,
                       float seconds) {
    const float amount = TyreSlide::of(car);
    const Transform& pose = car.object().transform();
    // Runs before the early return below, so the marks are also told when a wheel has stopped
    // sliding.
    for (std::size_t i = 0; i < wheels.size() && i < SkidMarks::wheels; ++i)
        marksChanged |= marks.track(static_cast<int>(i), wheels[i].contact, pose.up(),
                                    pose.forward(), amount, now);
    if (levels.smoke == 0 || amount < SkidMarks::slideFrom)
        return;
    // Builds up the smoke due until it makes a whole puff. A full slide at 60 frames a second with
    // a pool of 24 adds 0.233 a frame: the fifth frame reaches 1.167, emits, and carries 0.167 on.
    // One puff due means one particle at each rear wheel.
    smokeDue += amount * smokePerSecond * seconds * static_cast<float>(levels.smoke) / smokePool;
    const RigidBody* body = car.body();
    const glm::vec3 carVelocity = body ? body->velocity() : glm::vec3(0.0f);
    while (smokeDue >= 1.0f) {
        smokeDue -= 1.0f;
        for (const Wheel& w : wheels) {
            if (!w.rear)
                continue;
            Particles::Particle p;
            p.position = w.contact + pose.up() * 0.15f + jitter(0.12f);
            p.velocity = carVelocity * 0.25f + pose.up() * 0.7f + jitter(0.5f);
            p.life = random.range(0.9f, 1.4f);
            p.size = 0.2f;
            p.growth = 0.4f;
            p.angle = random.range(0.0f, 6.28f);
            p.spin = random.range(-1.0f, 1.0f);
            p.tint = 0;
            puffs.emit(p);
        }
    }
}

void CarEffects::land(const VehicleController& car, const std::vector<Wheel>& wheels,
                      float fallSpeed) {
    // A fall of 8.5 gives 0.5: the shake is then 0.625, and a smoke level of 24 raises two dust
    // puffs at each wheel.
    const float hard = share(fallSpeed, dustFrom, dustFull);
    if (hard <= 0.0f)
        return;
    if (CameraKick* k = cameraKick.get())
        k->shake(0.25f + 0.75f * hard);
    const Transform& pose = car.object().transform();
    const RigidBody* body = car.body();
    // The dust is kicked up by a car still moving: it trails after the car a while.
    const glm::vec3 carVelocity = body ? body->velocity() : glm::vec3(0.0f);
    // Rounded up, so even a light landing that counts raises one puff per wheel, while a smoke
    // level of 0 still gives none.
    const int dustEach =
        static_cast<int>(std::ceil(hard * static_cast<float>(levels.smoke) / 8.0f));
    for (const Wheel& w : wheels)
        for (int i = 0; i < dustEach; ++i) {
            Particles::Particle p;
            // Points from the car's centre to the wheel, slightly scattered. Taking its upward
            // part away below makes the dust spread along the ground instead of down into it.
            const glm::vec3 out = glm::normalize(w.contact - pose.position() + jitter(0.4f));
            p.position = w.contact + pose.up() * 0.1f;
            p.velocity = carVelocity * 0.6f +
                         (out - pose.up() * glm::dot(out, pose.up())) * random.range(2.0f, 5.0f) *
                             (0.5f + hard) +
                         pose.up() * random.range(0.5f, 1.5f);
            p.life = random.range(0.8f, 1.4f);
            p.size = 0.3f;
            p.growth = 0.9f;
            p.angle = random.range(0.0f, 6.28f);
            p.tint = 1;
            puffs.emit(p);
        }
    if (fallSpeed < sparksFrom)
        return;
    // A third of the level flies as soon as sparks start, and more with the fall: at 8.5 with a
    // level of 12, 2 + 4 = 6.
    const int sparkCount = static_cast<int>(share(fallSpeed, sparksFrom, dustFull) *
                                            static_cast<float>(levels.sparks)) +
                           levels.sparks / 3;
    for (int i = 0; i < sparkCount; ++i) {
        // Shares the sparks out among the wheels in turn. The list must not be empty, or the
        // remainder would divide by zero; onLateFrame() checks this before calling.
        const Wheel& w = wheels[static_cast<std::size_t>(i) % wheels.size()];
        Particles::Particle p;
        p.position = w.contact + pose.up() * 0.05f;
        p.velocity = carVelocity * 0.6f + pose.up() * random.range(1.5f, 4.0f) + jitter(3.0f);
        p.life = random.range(0.25f, 0.5f);
        p.size = 0.045f;
        bits.emit(p);
    }
}

void CarEffects::watchFinish(const VehicleController* car, float seconds) {
    const GamePlayController* race = GamePlayController::instance(runtime());
    const bool won = race && race->isWin;
    // The burst belongs to the frame in which the win first shows. `finished` follows isWin, so it
    // comes again only after isWin has been false in between.
    if (won && !finished && car) {
        // A burst over the finish line as the car crosses it (over the car where a track has
        // no finish marked), then a shower over the car as it rolls on under the finish
        // camera's eye.
        const SceneObject* line = runtime().findWithTag("Finish");
        const Transform& from = line ? line->transform() : car->object().transform();
        const int burst = static_cast<int>(confettiBurst * static_cast<float>(levels.confetti));
        for (int i = 0; i < burst; ++i)
            throwConfetti(from.position() +
                              glm::vec3(random.range(-3.0f, 3.0f), 1.0f, random.range(-3.0f, 3.0f)),
                          glm::vec3(0.0f), random.range(4.0f, 8.0f));
        showerLeft = confettiShowerSeconds;
    }
    finished = won;
    if (showerLeft <= 0.0f || !car)
        return;
    showerLeft -= seconds;
    showerDue += (1.0f - confettiBurst) * static_cast<float>(levels.confetti) * seconds /
                 confettiShowerSeconds;
    const Transform& pose = car->object().transform();
    const RigidBody* body = car->body();
    const glm::vec3 carried = body ? body->velocity() * 0.8f : glm::vec3(0.0f);
    // Throws the whole pieces that are due and leaves the fraction for the next frame, so the rate
    // holds at any frame length.
    for (; showerDue >= 1.0f; showerDue -= 1.0f)
        throwConfetti(pose.position() + pose.forward() * 3.0f + glm::vec3(0.0f, 5.0f, 0.0f) +
                          glm::vec3(random.range(-3.0f, 3.0f), 0.0f, random.range(-3.0f, 3.0f)),
                      carried, random.range(-1.0f, 2.0f));
}

void CarEffects::throwConfetti(const glm::vec3& at, const glm::vec3& carried, float rise) {
    Particles::Particle p;
    p.position = at;
    // An even spread of directions around the vertical, at 1 to 4 sideways; `rise` alone sets the
    // upward speed added to what is carried.
    const float angle = random.range(0.0f, 6.2831853f);
    const float out = random.range(1.0f, 4.0f);
    p.velocity = carried + glm::vec3(std::cos(angle) * out, rise, std::sin(angle) * out);
    p.life = random.range(2.5f, 4.0f);
    p.size = 0.13f;
    p.spin = random.range(-9.0f, 9.0f);
    p.angle = random.range(0.0f, 6.28f);
    p.tint = random.range(0, confettiTints);
    flakes.emit(p);
}

void CarEffects::move(float seconds) {
    puffs.update(seconds, {{0.0f, 0.35f, 0.0f}, 1.6f});
    bits.update(seconds, {{0.0f, -9.81f, 0.0f}, 0.4f});
    // Paper flutters: it falls slowly, held by the air.
    flakes.update(seconds, {{0.0f, -5.0f, 0.0f}, 1.4f});
    // Joined with |= so that a change slide() noted earlier in the frame is not lost.
    marksChanged |= marks.expire(now);
}

void CarEffects::draw() {
    // Smoke and sparks are built to face this camera's right and up axes; without a camera the
    // world's axes stand in. The flakes take no camera axes.
    const Camera* camera = viewingCamera(runtime());
    glm::vec3 right(1.0f, 0.0f, 0.0f);
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    if (camera) {
        right = camera->object().transform().right();
        up = camera->object().transform().up();
    }
    auto show = [](const Ref<MeshRenderer>& target, const Particles& pool, auto makeMesh) {
        MeshRenderer* draw = target.get();
        if (!draw)
            return;
        // A pool with particles gets a new mesh each frame. Once it runs empty, one empty mesh
        // replaces the last, or the final particles would stay on screen; after that nothing is
        // allocated.
        if (!pool.empty())
            draw->mesh = std::make_shared<const Mesh>(makeMesh());
        else if (!draw->mesh->indices.empty())
            draw->mesh = std::make_shared<const Mesh>();
    };
    show(renderers.smoke, puffs,
         [&] { return puffs.billboards(right, up, smokeTints, smokeFades); });
    show(renderers.sparks, bits, [&] { return bits.billboards(right, up, 1, sparkFades); });
    show(renderers.confetti, flakes, [&] { return flakes.flakes(confettiTints, confettiFades); });
    MeshRenderer* marksDraw = renderers.marks.get();
    // The marks change far less often than the particles, so their mesh is kept until one is laid
    // or expires, or until marksRefresh has passed and the fading needs to show.
    if (marksDraw && (marksChanged || (marks.size() > 0 && now - marksBuiltAt >= marksRefresh))) {
        marksDraw->mesh = std::make_shared<const Mesh>(marks.mesh(now));
        marksBuiltAt = now;
        marksChanged = false;
    }
}

void CarEffects::onLateFrame() {
    const float seconds = runtime().clock().deltaTime();
    now += seconds;
    // Comes before anything is emitted, so a change of effect levels applies to this frame's
    // particles already.
    sizePools(EffectLevels::of(runtime()));
    VehicleController* car = VehicleController::findPlayer(runtime());
    const RigidBody* body = car ? car->body() : nullptr;
    // A car whose body is missing or not in the physics world is treated as no car at all, so the
    // steps below need not tell the cases apart.
    if (car && (!body || !body->inWorld()))
        car = nullptr;
    const bool burning = car && nitroBurning();
    if (CameraKick* k = cameraKick.get())
        k->nitro = burning;
    if (SpeedLines* l = speedLines.get())
        l->nitro = burning;
    showFlame(car, burning);
    if (car) {
        const std::vector<Wheel> wheels = wheelsOf(*car);
        if (!wheels.empty()) {
            slide(*car, wheels, seconds);
            if (const auto landed = landings.update(*car, seconds))
                land(*car, wheels, landed->fallSpeed);
        }
    } else {
        // Without a car the landing state is dropped, so a fall begun before is not carried over
        // to the next car. The zero slide tells the marks that no wheel is sliding.
        landings.reset();
        for (int i = 0; i < SkidMarks::wheels; ++i)
            marks.track(i, {}, {0, 1, 0}, {0, 0, 1}, 0.0f, now);
    }
    watchFinish(car, seconds);
    // Moving and drawing come after all emitting, so particles born in this frame are already in
    // its meshes.
    move(seconds);
    draw();
}

} // namespace rr
