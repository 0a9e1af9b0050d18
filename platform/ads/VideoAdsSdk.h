#pragma once

#include <functional>
#include <string>

namespace rr {

// The engine maker's video ad network, as the game uses it: initialised with the game's id, it
// keeps its placements loaded by itself; the game asks whether a placement is ready and shows
// it, optionally with a callback for the result. An empty placement means the default one.
class VideoAdsSdk {
  public:
    enum class ShowResult { Failed, Skipped, Finished };
    struct ShowOptions {
        // Called once, on the game thread, when the shown ad ends (or could not be shown).
        std::function<void(ShowResult)> resultCallback;
    };

    virtual ~VideoAdsSdk() = default;

    // Whether the network runs on this device at all.
    virtual bool isSupported() const = 0;
    virtual bool isInitialized() const = 0;
    virtual void initialize(const std::string& gameId) = 0;
    virtual bool isReady(const std::string& placement = "") const = 0;
    virtual void show(const std::string& placement, ShowOptions options = {}) = 0;
};

} // namespace rr
