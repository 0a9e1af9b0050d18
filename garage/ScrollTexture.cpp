/*
 * Computes the texture offset afresh each frame from the clock's time and the two rates, so
 * nothing accumulates between frames.
 */
#include "garage/ScrollTexture.h"

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"

namespace rr {

void ScrollTexture::onCreate() {
    m_mesh = Ref<MeshRenderer>(object().get<MeshRenderer>());
}

void ScrollTexture::onFrame() {
    MeshRenderer* renderer = m_mesh.get();
    if (!renderer)
        return;
    Material* material = renderer->material();
    if (!material)
        return;
    const double time = runtime().clock().time();
    // Multiplied in double and narrowed last; a rate of 0.5 at time 3 gives 1.5.
    material->textureOffset = {static_cast<float>(time * m_XValue),
                               static_cast<float>(time * m_YValue)};
}

} // namespace rr
