#pragma once

#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"

namespace rr {

class SceneObject;

// Ad test buttons: two panels to switch between, and one button that runs every operation of
// FBManager in a row.
class TestScript : public Script {
  public:
    Ref<SceneObject> panel01;
    Ref<SceneObject> panel02;

    void Fun01(); // panel01 shown, panel02 hidden
    void Fun02(); // the other way round
    // On FBManager, in this order: ShowInterstitial, ShowBanner (bottom), HideBanner,
    // ShowRewardedVideo.
    void Showads();
};

} // namespace rr
