/*
 * Puts a banner strip into the overlay layer and keeps it active only while it is wanted and no
 * full-screen ad is up. Creation registers the banner with the simulator, while the banner holds
 * the simulator weakly, so each later use checks that it is still there.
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
    Label& text = root.addChild("AdBannerText").add<Label>();
    text.rect = {0.0f, 0.0f, rect.width, rect.height};
    text.fontSize = 22.0f;
    text.text = title;
    banner->strip = &root;
    sim->addBanner(banner);
    return banner;
}

SimulatedBanner::~SimulatedBanner() {
    auto sim = simulator.lock();
    // At shutdown the simulator, its runtime or the strip may already be gone; the object is
    // destroyed only when all three remain.
    if (SceneObject* object = strip.get(); sim && object && sim->runtimeAvailable())
        sim->runtime().destroy(*object);
}

void SimulatedBanner::setVisible(bool on) {
    wanted = on;
    refresh();
}

bool SimulatedBanner::onScreen() const {
    const SceneObject* object = strip.get();
    return object && object->activeSelf() && !object->destroyed();
}

void SimulatedBanner::refresh() {
    auto sim = simulator.lock();
    // Without a simulator nothing counts as covering the strip, so wanted alone decides.
    if (SceneObject* object = strip.get())
        object->setActive(wanted && !(sim && sim->adOnScreen()));
}

} // namespace rr
