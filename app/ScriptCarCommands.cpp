/*
 * Runs the script commands for the player's car. run looks the verb up in a table and calls its
 * handler, or returns nothing so that the caller can try elsewhere. A handler finds the car
 * afresh, reports a missing one, and then changes who holds the car's input: the script or the
 * autopilot. Both handlers return true even after a failed check, so the script goes on and the
 * failure stays in the shared report. They index words and numbers unchecked, so a command must
 * arrive with these filled.
 */
#include "app/ScriptCarCommands.h"

#include "platform/runtime/Runtime.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/VehicleController.h"

#include <utility>
#include <vector>

namespace rr {

namespace {
// The player's car, or an explanation of why there is none.
VehicleController* playerCar(const Runtime& runtime, std::string& why) {
    VehicleController* car = VehicleController::findPlayer(runtime);
    if (!car)
        why = "none";
    return car;
}

const std::string carWanted = "a car tagged \"Player\" with a vehicle controller";
} // namespace

std::optional<bool> ScriptCarCommands::run(const ScriptCommand& c) {
    using Command = bool (ScriptCarCommands::*)(const ScriptCommand&);
    static const std::vector<std::pair<std::string, Command>> table{
        {"drive", &ScriptCarCommands::drive},
        {"input", &ScriptCarCommands::input},
    };
    for (const auto& [verb, command] : table)
        if (verb == c.verb)
            return (this->*command)(c);
    return std::nullopt;
}

bool ScriptCarCommands::drive(const ScriptCommand& c) {
    std::string why;
    VehicleController* car = playerCar(runtime, why);
    if (!report.check(c, car != nullptr, carWanted, why) || !car)
        return true;
    Autopilot* pilot = car->object().get<Autopilot>();
    // Off also works on a car without an autopilot, so this branch comes before the autopilot is
    // required.
    if (c.words[0] == "off") {
        if (pilot)
            pilot->setEnabled(false);
        car->releaseInput(InputSource::Script);
        return true;
    }
    if (!report.check(c, pilot != nullptr, "an autopilot on the player's car", "none") || !pilot)
        return true;
    // An earlier input command may have taken the car for the script; that hold is given up before
    // the autopilot takes over.
    car->releaseInput(InputSource::Script);
    pilot->setEnabled(true);
    car->takeInput(InputSource::Autopilot);
    return true;
}

bool ScriptCarCommands::input(const ScriptCommand& c) {
    const std::string& control = c.words[0];
    const double value = c.numbers[0];
    // Steering runs from -1 to 1, throttle and brake from 0 to 1: -0.5 is accepted for steer, but
    // for brake it is reported and the car is left alone.
    const double low = control == "steer" ? -1.0 : 0.0;
    const bool inRange = value >= low && value <= 1.0;
    report.check(c, inRange, control + " from " + ScriptReport::number(low) + " to 1",
                 ScriptReport::number(value));
    if (!inRange)
        return true;
    std::string why;
    VehicleController* car = playerCar(runtime, why);
    if (!report.check(c, car != nullptr, carWanted, why) || !car)
        return true;
    // Driving by hand takes the car from the autopilot and the player's controls alike.
    if (Autopilot* pilot = car->object().get<Autopilot>())
        pilot->setEnabled(false);
    car->takeInput(InputSource::Script);
    const auto v = static_cast<float>(value);
    if (control == "throttle")
        car->input.throttle = v;
    else if (control == "brake")
        car->input.brake = v;
    else
        car->input.steer = v;
    return true;
}

} // namespace rr
