#pragma once

#include "platform/runtime/Script.h"

namespace rr {

// Marks an object as a piece of scenery; it does nothing of its own.
class mesh : public Script {};

} // namespace rr
