#pragma once

#include "platform/runtime/Script.h"

namespace rr {

// Marks an object as a piece of scenery, with no behaviour of its own; kept for the scenes
// that place it.
class mesh : public Script {};

} // namespace rr
