/*
 * Puts a simulated banner into the overlay layer as a scene object and repaints its promotion on a
 * repeating timer. setVisible stores what the caller wants; refresh combines that with whether a
 * full-screen ad is up. The simulator is held weakly, so the methods lock it before use.
 */
#include "platform/ads/SimulatedBanner.h"

#include "platform/ads/AdSimulator.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace rr {

std::shared_ptr<SimulatedBanner> SimulatedBanner::create(const std::shared_ptr<AdSimulator>& sim,
                                                         const std::string& title, UiRect rect) {
    std::shared_ptr<SimulatedBanner> banner(new SimulatedBanner());
    banner->simulator = sim;
    SceneObject& root = sim->runtime().overlayLayer().create("AdBanner");
    Image& strip = root.add<Image>();
    strip.rect = rect;
    strip.color = {0.12f, 0.12f, 0.16f, 0.95f};
    banner->strip = &root;
    banner->art = HouseAdArt::banner(root, sim->houseAds().next(), title, rect.width, rect.height);
    // The timer holds only a weak handle, so a pending turn does not keep a dropped banner alive.
    sim->after(turnSeconds, [weak = std::weak_ptr<SimulatedBanner>(banner)] {
        if (auto live = weak.lock())
            live->nextTurn();
    });
    sim->addBanner(banner);
    return banner;
}

SimulatedBanner::~SimulatedBanner() {
    auto sim = simulator.lock();
    if (SceneObject* object = strip.get(); sim && object && sim->runtimeAvailable())
        sim->runtime().destroy(*object);
}

void SimulatedBanner::nextTurn() {
    auto sim = simulator.lock();
    // Returning here books no further turn, which ends the chain of timers.
    if (!sim || !sim->runtimeAvailable() || !strip.get())
        return;
    HouseAdArt::paint(art, sim->houseAds().next());
    sim->after(turnSeconds, [weak = weak_from_this()] {
        if (auto live = weak.lock())
            live->nextTurn();
    });
}

void SimulatedBanner::setVisible(bool on) {
    wanted = on;
    refresh();
}

bool SimulatedBanner::onScreen() const {
    const SceneObject* object = strip.get();
    return object && object->activeSelf() && !object->destroyed();
}

// After setVisible(true) during a full-screen ad, the strip stays inactive until a later refresh
// finds the screen free.
void SimulatedBanner::refresh() {
    auto sim = simulator.lock();
    if (SceneObject* object = strip.get())
        object->setActive(wanted && !(sim && sim->adOnScreen()));
}

} // namespace rr
