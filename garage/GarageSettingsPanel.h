#pragma once

namespace rr {

class AudioSource;
class MainMenuController;
class ProgressStore;
class Runtime;
class Slider;
class StoreKey;

// The garage's settings panel: the music and effects volumes (sliders and the two audio sources)
// and the graphics quality (the engine level and the low, medium and high marks), kept in the
// progress store.
class GarageSettingsPanel {
  public:
    // Both sliders show the stored volumes; each audio source plays at its slider's value.
    static void showVolumes(MainMenuController& garage, const ProgressStore& store);
    // A slider moved: its value is stored under key and is the source's volume.
    static void storeVolume(ProgressStore& store, const StoreKey& key, const Slider* slider,
                            AudioSource* source);
    // The engine runs at the level of a stored quality value and its mark alone is shown.
    static void showQuality(MainMenuController& garage, Runtime& runtime, int value);
    // A quality arrow: one step (raised or lowered) from the stored value, applied only when it
    // changes anything, and stored.
    static void stepQuality(MainMenuController& garage, Runtime& runtime, ProgressStore& store,
                            int (*step)(int));
};

} // namespace rr
