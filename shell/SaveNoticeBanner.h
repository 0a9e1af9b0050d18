#pragma once

#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"
#include "platform/ui/Widget.h"

namespace rr {

class Label;
class SceneObject;

// The banner that shows the game's SaveNotice: a strip with the notice's text and a close
// button, shown while the notice is. A scene places one with place().
class SaveNoticeBanner : public Script {
  public:
    // The banner as a child of parent, its strip at rect (reference pixels).
    static SaveNoticeBanner& place(SceneObject& parent, UiRect rect);

    void onFrame() override;

  private:
    void close();

    Ref<SceneObject> strip;
    Ref<Label> text;
};

} // namespace rr
