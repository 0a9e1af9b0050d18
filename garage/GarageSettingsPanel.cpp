/*
 * Carries values between the progress store, the settings widgets and what they control. Volumes
 * go from the store through the sliders to the audio sources when shown, and from a slider to both
 * store and source when moved. A quality number goes through QualityLevels to the engine level and
 * a single lit mark.
 */
#include "garage/GarageSettingsPanel.h"

#include "garage/GarageUi.h"
#include "garage/MainMenuController.h"
#include "garage/QualityLevels.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Slider.h"
#include "shell/ProgressStore.h"

namespace rr {

using namespace garageui;

void GarageSettingsPanel::showVolumes(MainMenuController& garage, const ProgressStore& store) {
    // Set without notifying, so filling the slider does not count as a move by the player.
    if (Slider* slider = garage._musicSlider.get())
        slider->setValueWithoutNotify(store.getFloat(keys::Music));
    if (Slider* slider = garage._SoundSlider.get())
        slider->setValueWithoutNotify(store.getFloat(keys::Sound));
    // Runs after the slider is filled, since it reads the slider; without one the source keeps its
    // volume.
    if (AudioSource* source = audioOf(garage.music); source && garage._musicSlider)
        source->volume = garage._musicSlider->value();
    if (AudioSource* source = audioOf(garage.sound); source && garage._SoundSlider)
        source->volume = garage._SoundSlider->value();
}

void GarageSettingsPanel::storeVolume(ProgressStore& store, const StoreKey& key,
                                      const Slider* slider, AudioSource* source) {
    if (!slider)
        return;
    store.setFloat(key, slider->value());
    if (source)
        source->volume = slider->value();
}

void GarageSettingsPanel::showQuality(MainMenuController& garage, Runtime& runtime, int value) {
    if (GraphicsQuality* quality = runtime.service<GraphicsQuality>())
        quality->setLevel(QualityLevels::engineLevel(value));
    for (const Ref<SceneObject>& mark : garage.lowHigh)
        setActive(mark, false);
    setEntry(garage.lowHigh, QualityLevels::clamp(value), true);
}

void GarageSettingsPanel::stepQuality(MainMenuController& garage, Runtime& runtime,
                                      ProgressStore& store, int (*step)(int)) {
    const int stored = store.getInt(keys::Quality);
    const int next = step(stored);
    // Compared with the clamped stored value, the one on show, so a step that leads nowhere leaves
    // engine and marks alone.
    if (next != QualityLevels::clamp(stored))
        showQuality(garage, runtime, next);
    store.setInt(keys::Quality, next);
}

} // namespace rr
