/*
 * Runs the race intro as three sequences started together: one counts `timer` down and ends the
 * intro, the other two pulse the sprite by handing `isFade` back and forth. The race camera and
 * the controls go off at creation and come back in endIntro, which also moves the tutorial on and
 * destroys the object as its last step.
 */
#include "race/SceneCameraRotator.h"

#include "platform/app/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "race/GamePlayController.h"
#include "shell/ProgressStore.h"
#include "shell/Tutorial.h"

#include <cmath>

namespace rr {

void SceneCameraRotator::onCreate() {
    // A fractional length would step past 0 and never end the intro, leaving the race without
    // its camera and controls; it is taken up to the next whole second.
    if (!(timer >= 0.0f) || timer != std::floor(timer)) {
        // Negative and NaN lengths become 0, which ends the intro at the countdown's first test;
        // 2.5 becomes 3.
        const float whole = timer >= 0.0f ? std::ceil(timer) : 0.0f;
        Log::warn("race intro: length ", timer, " s is not a whole number; using ", whole);
        timer = whole;
    }
    if (!canvasTag.empty())
        canvas = runtime().findWithTag(canvasTag);
    setCameraOn(false);
    if (SceneObject* controls = canvas.get())
        controls->setActive(false);
    startSequence(countdown());
    startSequence(fadeInLoop());
    startSequence(fadeOutLoop());
}

Sequence SceneCameraRotator::countdown() {
    while (timer >= 0.0f) {
        // The exact comparison works because a whole number loses exactly 1 each pass: a length of
        // 3 waits at 3, 2 and 1, then ends at 0.
        if (timer == 0.0f) {
            endIntro();
            co_return;
        }
        timer -= 1.0f;
        co_await seconds(1.0);
    }
}

void SceneCameraRotator::endIntro() {
    if (SceneObject* controls = canvas.get())
        controls->setActive(true);
    setCameraOn(true);
    if (KeyValueStore* kv = runtime().service<KeyValueStore>()) {
        ProgressStore store(*kv);
        // The same move feeds the coach marks and the clock; when it carries no time scale, the
        // clock is left alone.
        const TutorialMove move = Tutorial(store).advance(TutorialEvent::RaceIntroEnded);
        if (GamePlayController* race = GamePlayController::instance(runtime()))
            race->showCoachMarks(move);
        if (const std::optional<float> scale = move.timeScale())
            runtime().clock().setTimeScale(*scale);
    }
    runtime().destroy(object());
}

Sequence SceneCameraRotator::fadeOutLoop() {
    for (;;) {
        if (isFade) {
            startSequence(FadeTo(0.0f, 1.0f));
            // Three seconds against a one-second fade lets this fade finish before the flag allows
            // fadeInLoop to start the opposite one.
            co_await seconds(3.0);
            isFade = false;
        }
        co_await seconds(1.0);
    }
}

Sequence SceneCameraRotator::fadeInLoop() {
    for (;;) {
        if (!isFade) {
            startSequence(FadeTo(1.0f, 1.0f));
            co_await seconds(1.5);
            isFade = true;
        }
        co_await seconds(1.0);
    }
}

Sequence SceneCameraRotator::FadeTo(float aValue, float aTime) {
    // Starting from the alpha the sprite has now, rather than a fixed 0 or 1, keeps the brightness
    // from jumping when a fade begins.
    const float from = spriteAlpha();
    for (float t = 0.0f; t < 1.0f;) {
        setSpriteAlpha(from + (aValue - from) * t);
        t += aTime > 0.0f ? runtime().clock().deltaTime() / aTime : 1.0f;
        co_await nextFrame();
    }
}

void SceneCameraRotator::setCameraOn(bool on) {
    if (SceneObject* view = raceCamera.get())
        if (Camera* camera = view->get<Camera>())
            camera->setEnabled(on);
}

float SceneCameraRotator::spriteAlpha() const {
    SceneObject* sprite = _sprite.get();
    if (!sprite)
        return 1.0f;
    // An image wins over a mesh, in the same order as in setSpriteAlpha, so a fade reads the
    // colour it writes; with neither, the sprite counts as opaque.
    if (const Image* image = sprite->get<Image>())
        return image->color.a;
    if (const MeshRenderer* renderer = sprite->get<MeshRenderer>())
        if (const Material* m = renderer->material())
            return m->color.a;
    return 1.0f;
}

void SceneCameraRotator::setSpriteAlpha(float alpha) {
    SceneObject* sprite = _sprite.get();
    if (!sprite)
        return;
    // The sprite turns white as it fades, as the intro has always drawn it.
    if (Image* image = sprite->get<Image>())
        image->color = {1.0f, 1.0f, 1.0f, alpha};
    else if (MeshRenderer* renderer = sprite->get<MeshRenderer>())
        if (Material* m = renderer->material())
            m->color = {1.0f, 1.0f, 1.0f, alpha};
}

} // namespace rr
