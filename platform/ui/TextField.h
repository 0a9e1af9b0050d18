#pragma once

#include "platform/ui/Widget.h"

#include <functional>
#include <string>
#include <vector>

namespace rr {

// A one-line text input. The end of an edit (enter, or focus lost) reaches onEndEdit.
class TextField : public Widget {
  public:
    using Handler = std::function<void(const std::string&)>;

    std::string text;
    std::string placeholder;
    std::size_t maxLength = 64;

    void onEndEdit(Handler handler) { endHandlers.push_back(std::move(handler)); }
    // Replaces the text (cut to maxLength) and ends the edit.
    void endEdit(const std::string& value);

  private:
    std::vector<Handler> endHandlers;
};

} // namespace rr
