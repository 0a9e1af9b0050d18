#pragma once

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/runtime/Component.h"

#include <memory>
#include <vector>

namespace rr {

// Draws a mesh at its object's transform, submesh i with material slot i (the last slot serves
// any submesh beyond the slots).
class MeshRenderer : public Component {
  public:
    std::shared_ptr<const Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    bool castsShadow = false; // the soft blob under cars
    // A blob shadow may land on it. Effects (smoke, skid marks) say no: a shadow lies on the
    // road beneath them, not on a puff of smoke.
    bool receivesShadow = true;

    // The material of a slot, or null when there is none.
    Material* material(std::size_t slot = 0) const;
};

} // namespace rr
