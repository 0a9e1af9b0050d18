/*
 * Keeps the newest rear-view script in the runtime's instance slot and copies its isCamera flag to
 * the Camera on its own object in each of its frames.
 */
#include "race/BackCameraView.h"

#include "platform/render/Camera.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"

namespace rr {

BackCameraView* BackCameraView::instance(Runtime& runtime) {
    BackCameraView* live = runtime.instanceSlot<BackCameraView>().get();
    return live && !live->object().destroyed() ? live : nullptr;
}

void BackCameraView::onCreate() {
    runtime().instanceSlot<BackCameraView>() = this;
    isCamera = false;
}

void BackCameraView::onFrame() {
    if (Camera* camera = object().get<Camera>())
        camera->setEnabled(isCamera);
}

void BackCameraView::onDestroy() {
    // A later instance may hold the slot by now; it must not be cleared.
    if (runtime().instanceSlot<BackCameraView>().get() == this)
        runtime().instanceSlot<BackCameraView>().reset();
}

} // namespace rr
