#pragma once

#include "platform/runtime/Ref.h"

#include <cstddef>
#include <vector>

namespace rr {

class Material;
class MeshRenderer;

// One paintable section of a car: renderers, and for each the material slot that is painted.
class Array2D {
  public:
    std::vector<Ref<MeshRenderer>> pickerRenderer;
    std::vector<int> _materialNumbers; // same length as pickerRenderer

    // The painted material of entry k, or null when the entry, its renderer or its slot is
    // missing (a section set up with lists of different lengths paints what it can).
    static Material* paintSlot(const std::vector<Ref<MeshRenderer>>& renderers,
                               const std::vector<int>& slots, std::size_t k);
};

} // namespace rr
