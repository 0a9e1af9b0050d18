#pragma once

#include "platform/ads/AdKind.h"
#include "platform/ads/AdNotification.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace rr {

// What the ad layer did, for whoever watches: the app prints "ad request: sequence 0" lines in
// the demo, the script driver checks the last requested sequence. The game's ad managers tell
// it about every sequence request and every ad they handed to a network for showing. Provided
// to the runtime as a service (rt.provide<AdEvents>); it never names an id or a key.
class AdEvents {
  public:
    using ListenerId = std::uint64_t;

    struct ShownAd {
        std::string network; // "AdMob", "Chartboost", "VideoAds"
        AdKind kind = AdKind::Interstitial;
        int sequenceId = -1; // the sequence whose request showed it; -1 outside a request
    };

    // Told by the ad managers.
    void sequenceRequested(int sequenceId);
    void adShown(std::string network, AdKind kind, int sequenceId);

    // Listeners (ids never 0). A listener may remove itself while it is being told.
    ListenerId onSequenceRequested(std::function<void(int sequenceId)> listener);
    ListenerId onAdShown(std::function<void(const ShownAd&)> listener);
    void removeListener(ListenerId id);

    // The sequence of the last request made since the previous call, or none when no request
    // was made in between; each call starts a new interval (the script driver's expect-ad).
    std::optional<int> takeLastRequest();

    std::size_t requestCount() const { return requests; }
    std::size_t shownCount() const { return shownAds; }
    const std::optional<ShownAd>& lastShown() const { return last; }

  private:
    AdNotification<int> requested;
    AdNotification<const ShownAd&> shown;
    std::optional<int> sinceTake;
    std::optional<ShownAd> last;
    std::size_t requests = 0;
    std::size_t shownAds = 0;
};

} // namespace rr
