#pragma once

#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"

namespace rr {

class Label;
class SceneObject;

// The free cash popup's close button.
class FreeCashScript : public Script {
  public:
    Ref<SceneObject> FreeCashPopup;
    Ref<Label> TotalCoinsText; // not written
    Ref<Label> TotalScoreText; // not written

    void CloseFreeCashPopup();
};

} // namespace rr
