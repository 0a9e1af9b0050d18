#pragma once

#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"

namespace rr {

class MeshRenderer;

// Scrolls the main texture of its object's material: a moving sign, a running road.
class ScrollTexture : public Script {
  public:
    // Texture units per second along u and v.
    float m_XValue = 0.0f;
    float m_YValue = 0.0f;
    Ref<MeshRenderer> m_mesh;

    void onCreate() override;
    void onFrame() override;
};

} // namespace rr
