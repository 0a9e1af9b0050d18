#include "app/BoundedFrontEnd.h"

namespace rr {

bool BoundedFrontEnd::frame(float seconds) {
    if (left <= 0)
        return false;
    --left;
    return inner.frame(seconds);
}

} // namespace rr
