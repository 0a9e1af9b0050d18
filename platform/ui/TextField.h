#pragma once

#include "platform/ui/HandlerList.h"
#include "platform/ui/Widget.h"

#include <functional>
#include <string>

namespace rr {

// A one-line text input. The end of an edit (enter, or focus lost) reaches onEndEdit.
class TextField : public Widget {
  public:
    using Handler = std::function<void(const std::string&)>;

    std::string text;
    std::string placeholder;
    std::size_t maxLength = 64;

    // Returns an id for removeEndEdit, for a listener that goes away before the field.
    std::size_t onEndEdit(Handler handler) { return endListeners.add(std::move(handler)); }
    void removeEndEdit(std::size_t id) { endListeners.remove(id); }
    // Replaces the text (cut to maxLength) and ends the edit.
    void endEdit(const std::string& value);

  private:
    HandlerList<std::string> endListeners;
};

} // namespace rr
