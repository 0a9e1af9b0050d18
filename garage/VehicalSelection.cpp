/*
 * Runs a showroom whose state hangs on count, the index of the car on display. The arrows move
 * count, then showDisplay sets the lock and price for it and showOnly switches the car objects.
 * BuyVehical passes the car to CarPurchase::press and turns the outcome into a panel, a scene
 * change or nothing; UnlockYes repeats that press with isbool set. Choosing a car stores its
 * index, copies it to the main menu's key and loads nextScene.
 */
#include "garage/VehicalSelection.h"

#include "garage/CarCatalogue.h"
#include "garage/CarPurchase.h"
#include "platform/app/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Label.h"
#include "shell/ProgressStore.h"

#include <algorithm>

namespace rr {

namespace {
// The cars this screen can sell.
constexpr int lastCar = CarPurchase::arrowsLastCar;

void setActive(const Ref<SceneObject>& object, bool on) {
    if (SceneObject* o = object.get())
        o->setActive(on);
}
// Widgets are switched through the object that carries them, so hiding a label deactivates its
// whole object.
template <class W> void setActive(const Ref<W>& widget, bool on) {
    if (W* w = widget.get())
        w->object().setActive(on);
}
// An index outside the list is ignored, so vehicalList and properties may differ in length.
void setEntry(const std::vector<Ref<SceneObject>>& list, int index, bool on) {
    if (index >= 0 && static_cast<std::size_t>(index) < list.size())
        setActive(list[static_cast<std::size_t>(index)], on);
}
std::string entry(const std::vector<std::string>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return {};
    return list[static_cast<std::size_t>(index)];
}
} // namespace

ProgressStore VehicalSelection::store() {
    KeyValueStore* kv = runtime().service<KeyValueStore>();
    if (!kv) {
        // The fallback store is made once and kept in ownStore, so a value written through one
        // call is found by the next.
        if (!ownStore) {
            Log::warn("the showroom has no progress store; nothing it shows will be kept");
            ownStore = KeyValueStore::inMemory();
        }
        kv = ownStore.get();
    }
    return ProgressStore(*kv);
}

// The last index that both the screen and the sale allow.
int VehicalSelection::lastIndex() const {
    // The size becomes an int before the subtraction: an empty list gives -1, where unsigned
    // arithmetic would wrap to a huge number. With four cars in the list the result is at most 3.
    return std::min(lastCar, static_cast<int>(vehicalList.size()) - 1);
}

void VehicalSelection::onCreate() {
    runtime().clock().setTimeScale(1.0f);
    ProgressStore s = store();
    // Defaults go only into missing keys, so an earlier choice or unlock survives each visit.
    if (!s.hasKey(keys::vehical))
        s.setInt(keys::vehical, 0);
    if (Label* coins = totalCoins.get())
        coins->text = std::to_string(s.getInt(keys::earn));
    // The loop starts at 1 because car 0 needs no unlock: BuyVehical chooses it without a
    // purchase.
    for (int i = 1; i <= lastCar; ++i) {
        const StoreKey key = keys::UnlockVehical(i);
        if (!s.hasKey(key))
            s.setInt(key, 0);
    }
    setEntry(vehicalList, 0, true);
    setEntry(properties, 0, true);
    setActive(leftArrow, false);
    if (s.getInt(keys::Music) == 1)
        if (AudioSource* own = object().get<AudioSource>())
            own->play();
}

void VehicalSelection::showDisplay() {
    if (count < 1 || count > lastCar) {
        setActive(_lock, false);
        setActive(priceText, false);
        setActive(priceLabel, false);
        return;
    }
    if (Label* label = priceText.get())
        label->text = entry(price, count);
    // A car counts as owned only if the catalogue has an unlock key for it and the store holds 1
    // there; a car without a key is shown as locked.
    if (const auto key = CarCatalogue::unlockKey(count); key && store().getInt(*key) == 1) {
        setActive(_lock, false);
        setActive(priceText, false);
        setActive(priceLabel, false);
    } else {
        setActive(_lock, true);
        setActive(priceText, true);
    }
}

void VehicalSelection::showOnly(int index) {
    // Everything goes off first, the wanted index included, so the two calls after the loop must
    // come last.
    for (std::size_t i = 0; i < vehicalList.size(); ++i) {
        setActive(vehicalList[i], false);
        setEntry(properties, static_cast<int>(i), false);
    }
    setEntry(vehicalList, index, true);
    setEntry(properties, index, true);
}

void VehicalSelection::right() {
    btnClickSound();
    // The arrow is hidden at the last car; a press that still arrives must not run past it.
    if (count >= lastIndex())
        return;
    // count moves before the refresh because showDisplay reads it. With a last index of 3, a press
    // at car 2 shows car 3 and hides the right arrow.
    ++count;
    setActive(leftArrow, true);
    showDisplay();
    if (count >= lastIndex())
        setActive(rightArow, false);
    showOnly(count);
}

void VehicalSelection::left() {
    btnClickSound();
    if (count <= 0)
        return;
    setActive(rightArow, true);
    --count;
    showDisplay();
    if (count == 0)
        setActive(leftArrow, false);
    showOnly(count);
}

void VehicalSelection::choose() {
    ProgressStore s = store();
    // The index must be stored before MainMenuCar_Setting runs, since that method reads it back
    // from the store.
    s.setInt(keys::vehical, count);
    MainMenuCar_Setting();
    runtime().loadScene(nextScene);
}

void VehicalSelection::BuyVehical() {
    if (count == 0) {
        choose();
        return;
    }
    ProgressStore s = store();
    // isbool is false on a plain press and true when UnlockYes makes the call.
    const CarPurchase::Outcome outcome =
        CarPurchase::press(s, count, entry(price, count), isbool, CarPurchase::Showroom::Arrows);
    earn = outcome.coinsLeft;
    switch (outcome.result) {
    case CarPurchase::Result::Choose:
        choose();
        break;
    case CarPurchase::Result::Unpriced:
        Log::warn("car ", count, " has no usable price; it cannot be bought");
        break;
    // All three shortages open the same panel, which LockOk closes.
    case CarPurchase::Result::InsufficientCoins:
    case CarPurchase::Result::InsufficientCoinsOrStars:
    case CarPurchase::Result::InsufficientStars:
        setActive(lockPanel, true);
        break;
    case CarPurchase::Result::Confirm:
        setActive(UnlockPanel, true);
        break;
    // The lock and price are hidden here because count has not changed and no arrow press
    // refreshes the display.
    case CarPurchase::Result::Bought:
        setActive(UnlockPanel, true);
        setActive(_lock, false);
        setActive(priceText, false);
        setActive(priceLabel, false);
        isbool = false;
        break;
    case CarPurchase::Result::NotForSale:
        break;
    }
}

void VehicalSelection::UnlockYes() {
    btnClickSound();
    isbool = true;
    BuyVehical();
    // Never left armed: a later first press must ask again.
    isbool = false;
    // The total is read from the store again, after BuyVehical has finished with it.
    if (Label* coins = totalCoins.get())
        coins->text = std::to_string(store().getInt(keys::earn));
    setActive(UnlockPanel, false);
}

void VehicalSelection::UnlockNo() {
    btnClickSound();
    setActive(UnlockPanel, false);
}

void VehicalSelection::LockOk() {
    btnClickSound();
    setActive(lockPanel, false);
}

void VehicalSelection::Back() {
    btnClickSound();
    runtime().loadScene(backScene);
}

// Leaves without storing count, so the car chosen earlier stays the selected one.
void VehicalSelection::Next() {
    btnClickSound();
    runtime().loadScene(nextScene);
}

void VehicalSelection::MainMenuCar_Setting() {
    ProgressStore s = store();
    s.setInt(keys::MainMenu_Vehical, s.getInt(keys::vehical));
}

void VehicalSelection::btnClickSound() {
    if (store().getInt(keys::Sound) != 1)
        return;
    if (SceneObject* player = SoundPlay.get())
        if (AudioSource* source = player->get<AudioSource>()) {
            // Unmuting comes first, as a muted source would play the click silently.
            source->mute = false;
            source->play();
        }
}

} // namespace rr
