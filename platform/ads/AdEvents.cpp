#include "platform/ads/AdEvents.h"

#include <utility>

namespace rr {

void AdEvents::sequenceRequested(int sequenceId) {
    ++requests;
    sinceTake = sequenceId;
    requested.fire(sequenceId);
}

void AdEvents::adShown(std::string network, AdKind kind, int sequenceId) {
    ++shownAds;
    last = ShownAd{std::move(network), kind, sequenceId};
    const ShownAd told = *last;
    shown.fire(told);
}

// The two lists count their ids apart; odd ids for one, even for the other keeps them unique.
AdEvents::ListenerId AdEvents::onSequenceRequested(std::function<void(int)> listener) {
    return requested.subscribe(std::move(listener)) * 2 - 1;
}

AdEvents::ListenerId AdEvents::onAdShown(std::function<void(const ShownAd&)> listener) {
    return shown.subscribe(std::move(listener)) * 2;
}

void AdEvents::removeListener(ListenerId id) {
    if (id == 0)
        return;
    if (id % 2 == 1)
        requested.unsubscribe((id + 1) / 2);
    else
        shown.unsubscribe(id / 2);
}

std::optional<int> AdEvents::takeLastRequest() {
    return std::exchange(sinceTake, std::nullopt);
}

} // namespace rr
