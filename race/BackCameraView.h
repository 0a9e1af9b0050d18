#pragma once

#include "platform/runtime/Script.h"

namespace rr {

class Runtime;

// The rear-view camera: its camera is on exactly while the player's car is in reverse. The
// vehicle controller's reverse report sets `isCamera` through the instance.
class BackCameraView : public Script {
  public:
    bool isCamera = false;

    // The live rear-view camera, or null.
    static BackCameraView* instance(Runtime& runtime);

    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;
};

} // namespace rr
