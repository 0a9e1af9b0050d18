#include "platform/ui/TextField.h"

namespace rr {

void TextField::endEdit(const std::string& value) {
    text = value.substr(0, maxLength);
    // A copy: a listener that edits the field must not change what the others are told.
    const std::string told = text;
    endListeners.notify(told);
}

} // namespace rr
