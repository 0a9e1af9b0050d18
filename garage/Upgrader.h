#pragma once

#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"
#include "upgrades/UpgradePurchase.h"

#include <optional>
#include <string_view>
#include <vector>

namespace rr {

class Button;
class Image;
class ProgressStore;
class Runtime;

// Buys the next upgrade step of the showroom car's attribute when the player presses that
// attribute's button on the upgrade panel: four paid steps, then a press that marks the
// attribute "UPGRADED".
class Upgrader : public Script {
  public:
    // The live handler, set when its object is created; null once it is gone.
    static Upgrader* instance(Runtime& runtime);
    // The attribute an upgrade button's object name selects; empty for any other name.
    static std::optional<UpgradeAttribute> attributeOf(std::string_view buttonName);

    std::vector<Ref<Image>> speedFillBar;
    std::vector<Ref<Image>> nitroFillBar;
    std::vector<Ref<Image>> accelFillBar;
    std::vector<Ref<Image>> strFillBar;

    // The bar array of an attribute.
    std::vector<Ref<Image>>& fillBars(UpgradeAttribute attribute);

    void onCreate() override;
    // The press of an attribute's button: buys the next step of the showroom car's attribute
    // and shows the outcome on the panel.
    void buy(UpgradeAttribute attribute);
    void ButtonClick(Button& btn);
    void ButtonClick(std::string_view name);
    void StateController();

  private:
    void showPaidStep(ProgressStore& store, UpgradeAttribute attribute, int car,
                      const UpgradePurchase::Outcome& outcome);
    bool tutorialHook(ProgressStore& store, UpgradeAttribute attribute, int car, int step);
    void showLabels(UpgradeAttribute attribute, int car, const UpgradePurchase::Outcome& outcome);
};

} // namespace rr
