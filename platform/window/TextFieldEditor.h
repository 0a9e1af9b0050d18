#pragma once

#include "platform/runtime/Ref.h"
#include "platform/ui/Widget.h"

#include <string>

namespace rr {

class Runtime;
class TextField;

// Shows text fields as ImGui text inputs. The text being typed stays here until the edit ends
// (enter, or a click elsewhere), then reaches the field through the runtime's input queue as
// one endEdit, as a player's edit does.
class TextFieldEditor {
  public:
    // Call once per ImGui frame, before the fields are drawn.
    void beginFrame() { seenEditing = false; }
    // Draws `field` as an input box over `box` (window points), text `pixels` tall, inside the
    // current ImGui window.
    void edit(Runtime& runtime, TextField& field, const UiRect& box, float pixels);
    // Call after the fields are drawn: an edit whose field vanished from the screen is dropped.
    void endFrame();
    // A press somewhere other than the field being edited ends the edit at once, so what the
    // press does (an OK button reading the field) already sees the typed text.
    void pressedOn(Runtime& runtime, const Widget* target);

  private:
    void finish(Runtime& runtime);

    Ref<TextField> editing;
    std::string buffer;  // the text of the field being edited
    std::string showing; // the text of a field shown but not edited
    bool seenEditing = false;
};

} // namespace rr
