#pragma once

namespace rr {

class MainMenuController;
struct ButtonFace;

// What the showroom page shows around the shown car: the lock badge, the price and its frame, the
// star requirement, the upgrade button and the face of the select-or-buy button, for an owned
// car, a locked coin car, a locked star car and a car just bought.
class ShowroomDisplay {
  public:
    // The owned display of the garage's shown car (its count).
    static void owned(MainMenuController& garage);
    // The locked display of car index: a coin car shows its price, a star car its requirement.
    static void locked(MainMenuController& garage, int index);
    // The shown car was bought: its lock, price and (for a star car) requirement go.
    static void bought(MainMenuController& garage, bool starCar);
    // Gives the select-or-buy button one of its faces.
    static void setFace(MainMenuController& garage, const ButtonFace& face);
};

} // namespace rr
