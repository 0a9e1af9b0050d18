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
    Ref<Label> TotalCoinsText; // kept for the scene data that names it
    Ref<Label> TotalScoreText; // kept for the scene data that names it

    void CloseFreeCashPopup();
};

} // namespace rr
