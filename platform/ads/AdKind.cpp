/*
 * Turns an ad kind into its display words, with "ad" for values outside the enum.
 */
#include "platform/ads/AdKind.h"

namespace rr {

std::string_view adKindText(AdKind kind) {
    switch (kind) {
    case AdKind::Interstitial:
        return "interstitial";
    case AdKind::RewardedVideo:
        return "rewarded video";
    case AdKind::Banner:
        return "banner";
    }
    return "ad";
}

} // namespace rr
