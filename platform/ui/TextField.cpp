#include "platform/ui/TextField.h"

namespace rr {

void TextField::endEdit(const std::string& value) {
    text = value.substr(0, maxLength);
    std::vector<Handler> copy = endHandlers;
    for (auto& handler : copy)
        handler(text);
}

} // namespace rr
