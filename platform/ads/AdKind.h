#pragma once

#include <string_view>

namespace rr {

// What an ad network shows. Banners stay on screen beside the game; the other two take the
// whole screen and suspend the game while they are up.
enum class AdKind { Interstitial, RewardedVideo, Banner };

// "interstitial", "rewarded video", "banner": the words the overlay and the demo lines use.
std::string_view adKindText(AdKind kind);

} // namespace rr
