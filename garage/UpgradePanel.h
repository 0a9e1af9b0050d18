#pragma once

namespace rr {

class MainMenuController;
class ProgressStore;
class Upgrader;

// The garage's upgrade panel: filling its labels and the attribute bars from the store (per car,
// the four range texts and prices, the panel's bars, which are the Upgrader's, and the showroom's
// stats bars, the garage's *Property arrays), and closing it. Entries the scene did not give are
// skipped.
class UpgradePanel {
  public:
    static void fillLabels(MainMenuController& garage, const ProgressStore& store, int car);
    static void fillUpgraderBars(Upgrader& upgrader, const ProgressStore& store, int car);
    static void fillShowroomBars(MainMenuController& garage, const ProgressStore& store, int car);
    // Shuts the shown car's upgrade panel and paint picker and brings back the showroom's
    // browsing, its back button and the upgrade button.
    static void close(MainMenuController& garage);
};

} // namespace rr
