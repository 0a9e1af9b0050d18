/*
 * Answers each question from the game's state at the moment of the call and keeps nothing between
 * calls. The two helpers give JSON null when their part of the game is not there, so the state
 * object has the same four keys in every scene.
 */
#include "app/PageProbe.h"

#include "app/Game.h"
#include "garage/MainMenuController.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiQuery.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleControls.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

namespace rr {

namespace {
// The first active, enabled controls decide the answer; with none, the nullptr becomes JSON null.
nlohmann::json driving(const Runtime& runtime) {
    for (VehicleControls* controls : runtime.findObjectsOfType<VehicleControls>()) {
        if (!controls->isActiveAndEnabled())
            continue;
        const VehicleInput asked = controls->read();
        // The car is looked up apart from the controls, so it may be missing; speed then reads 0
        // while the asked input is still reported.
        const VehicleController* car = VehicleController::findPlayer(runtime);
        return {{"throttle", asked.throttle},
                {"brake", asked.brake},
                {"steer", asked.steer},
                {"speed", car ? car->speed() : 0.0f}};
    }
    return nullptr;
}

// How far the garage's shown car stands from the middle of the turntable, along the floor: it
// slides in from the side when the garage opens and rests at 0.
nlohmann::json showroom(Runtime& runtime) {
    MainMenuController* menu = MainMenuController::instance(runtime);
    SceneObject* car = menu ? menu->instantiatedCar.get() : nullptr;
    SceneObject* stand = menu ? menu->CarParent.get() : nullptr;
    if (!car || !stand)
        return nullptr;
    // Height is dropped before measuring, so a gap of (3, 0.5, 4) gives 5.
    glm::vec3 gap = car->transform().position() - stand->transform().position();
    gap.y = 0.0f;
    return {{"fromStand", glm::length(gap)}};
}
} // namespace

std::string PageProbe::state(Game& game) {
    const nlohmann::json out = {{"scene", game.runtime().activeSceneName()},
                                {"coins", game.store().getInt("earn")},
                                {"driving", driving(game.runtime())},
                                {"showroom", showroom(game.runtime())}};
    return out.dump();
}

std::string PageProbe::buttonMiddle(Game& game, const std::string& name) {
    // Several buttons may share the name, so those a finger cannot reach are passed over rather
    // than ending the search.
    for (Button* button : UiQuery::pressableButtons(game.runtime(), name)) {
        if (!UiHitTest::reachable(game.runtime(), *button))
            continue;
        const UiPoint middle = UiHitTest::middleOf(*button);
        return nlohmann::json{{"x", middle.x}, {"y", middle.y}}.dump();
    }
    // This is JSON too, so the caller can parse either result the same way.
    return "null";
}

} // namespace rr
