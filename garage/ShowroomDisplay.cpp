/*
 * Sets the widgets around the showroom car for its owned, locked or just bought state, writing
 * straight to the garage's references. Each state method finishes through setFace, which gives the
 * shared button its select or buy face.
 */
#include "garage/ShowroomDisplay.h"

#include "garage/CarCatalogue.h"
#include "garage/GarageUi.h"
#include "garage/MainMenuController.h"
#include "platform/ui/Button.h"

namespace rr {

using namespace garageui;

void ShowroomDisplay::owned(MainMenuController& garage) {
    setActive(garage._lock, false);
    setActive(garage.upgradeBtn, true);
    // Taken from count, not from a parameter, so count must already name the shown car.
    setText(garage.priceText, entry(garage.price, garage.count));
    setActive(garage.priceText, false);
    setActive(garage.priceLabel, false);
    setFace(garage, garage.nextSprite);
}

void ShowroomDisplay::locked(MainMenuController& garage, int index) {
    const std::optional<CarCatalogue::Car> car = CarCatalogue::find(index);
    // An index the catalogue does not know counts as a coin car, so its price is shown.
    const bool starCar = car && car->kind == CarCatalogue::Kind::Stars;
    setActive(garage._lock, true);
    setActive(garage.upgradeBtn, false);
    setText(garage.priceText, entry(garage.price, index));
    setActive(garage.priceText, !starCar);
    setActive(garage.priceLabel, !starCar);
    if (starCar) {
        // CarStars has entries for star cars alone, so it is read by the car's slot, not by its
        // index.
        setText(garage.CarStarText, entry(garage.CarStars, car->starTextSlot));
        setActive(garage.CarStar, true);
    }
    setFace(garage, garage.buySprite);
}

void ShowroomDisplay::bought(MainMenuController& garage, bool starCar) {
    setActive(garage._lock, false);
    setActive(garage.priceText, false);
    setActive(garage.priceLabel, false);
    if (starCar)
        setActive(garage.CarStar, false);
    setFace(garage, garage.nextSprite);
}

void ShowroomDisplay::setFace(MainMenuController& garage, const ButtonFace& face) {
    SceneObject* button = garage.nextbtn.get();
    if (!button)
        return;
    if (Button* b = button->get<Button>()) {
        b->picture = face.picture;
        b->caption = face.caption;
    }
}

} // namespace rr
