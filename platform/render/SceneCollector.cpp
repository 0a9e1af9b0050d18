/*
 * Turns a runtime's live components into one snapshot for drawing: renderers with something to
 * draw, cameras in depth order, and the first enabled light and environment. Each collect
 * overwrites the same snapshot and returns a reference to it, so a caller's view lasts only until
 * the next call. Local mesh boxes are cached by mesh address between calls, because measuring one
 * walks all its vertices, and entries of dead meshes are swept out now and then.
 */
#include "platform/render/SceneCollector.h"

#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <limits>

namespace rr {

namespace {
// Counted in calls to collect: about ten seconds at 60 a second.
constexpr int sweepEveryFrames = 600;

// The world box around a local box moved by `model`.
void worldBox(const glm::mat4& model, const glm::vec3& low, const glm::vec3& high,
              glm::vec3& outLow, glm::vec3& outHigh) {
    outLow = glm::vec3(std::numeric_limits<float>::max());
    outHigh = glm::vec3(std::numeric_limits<float>::lowest());
    // The three low bits of `corner` pick low or high on x, y and z: 5 is high x, low y, high z.
    // All eight are needed, since a rotation can make any of them the outermost; a box of ±1
    // turned 45 degrees about y reaches ±1.41 in x and z.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                          (corner & 4) ? high.z : low.z);
        const glm::vec3 w(model * glm::vec4(p, 1.0f));
        outLow = glm::min(outLow, w);
        outHigh = glm::max(outHigh, w);
    }
}

template <class T> T* firstEnabled(const Runtime& runtime) {
    for (T* found : runtime.findObjectsOfType<T>())
        if (found->enabled())
            return found;
    return nullptr;
}
} // namespace

const SceneCollector::Bounds& SceneCollector::boundsOf(const std::shared_ptr<const Mesh>& mesh) {
    // A first lookup creates an entry whose weak pointer is expired, so it is measured below like
    // a dead one.
    Bounds& entry = bounds[mesh.get()];
    // A dead mesh's address can come back with a new mesh; a known one keeps its numbers.
    if (entry.mesh.expired() || entry.mesh.lock() != mesh ||
        entry.vertexCount != mesh->positions.size()) {
        entry.mesh = mesh;
        entry.vertexCount = mesh->positions.size();
        entry.low = mesh->boundsMin();
        entry.high = mesh->boundsMax();
    }
    return entry;
}

void SceneCollector::forgetDeadMeshes() {
    if (++framesSinceSweep < sweepEveryFrames)
        return;
    framesSinceSweep = 0;
    // The weak pointers do not keep meshes alive, but their entries would pile up as meshes come
    // and go.
    std::erase_if(bounds, [](const auto& entry) { return entry.second.mesh.expired(); });
}

const SceneSnapshot& SceneCollector::collect(const Runtime& runtime) {
    current.items.clear();
    current.cameras.clear();
    for (MeshRenderer* renderer : runtime.findObjectsOfType<MeshRenderer>()) {
        if (!renderer->enabled() || !renderer->mesh || renderer->mesh->indices.empty())
            continue;
        SceneSnapshot::Item item;
        item.mesh = renderer->mesh;
        item.materials = renderer->materials;
        item.castsShadow = renderer->castsShadow;
        item.receivesShadow = renderer->receivesShadow;
        item.model = renderer->object().transform().worldMatrix();
        // Keeps normals at right angles to the surface under uneven scale: a model stretched by 2
        // in x scales normals by 0.5 there.
        item.normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        const Bounds& local = boundsOf(item.mesh);
        item.localMin = local.low;
        item.localMax = local.high;
        worldBox(item.model, local.low, local.high, item.worldMin, item.worldMax);
        current.items.push_back(std::move(item));
    }
    for (Camera* camera : runtime.findObjectsOfType<Camera>()) {
        if (!camera->enabled())
            continue;
        const Transform& t = camera->object().transform();
        current.cameras.push_back(
            {camera->lens(), camera->viewport, camera->depth, t.position(), t.rotation()});
    }
    // Lower depths come first, and the stable sort keeps cameras of equal depth in the order they
    // were found.
    std::stable_sort(current.cameras.begin(), current.cameras.end(),
                     [](const auto& a, const auto& b) { return a.depth < b.depth; });

    // Reset first, so a light disabled since the last call does not linger; `present` turns true
    // only when one is found.
    current.sun = {};
    if (const Light* light = firstEnabled<Light>(runtime)) {
        current.sun.present = true;
        current.sun.direction = light->object().transform().forward();
        current.sun.color = light->color;
        current.sun.intensity = light->intensity;
    }
    current.look = {};
    if (const Environment* env = firstEnabled<Environment>(runtime)) {
        current.look.sky = env->sky;
        current.look.ambient = env->ambient;
        current.look.fog = env->fog;
        current.look.fogStart = env->fogStart;
        current.look.fogEnd = env->fogEnd;
    }
    forgetDeadMeshes();
    return current;
}

} // namespace rr
