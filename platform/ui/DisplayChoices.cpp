/*
 * Stores the screen choices and raises the revision only when a stored value really differs, so
 * repeating a choice signals nothing.
 */
#include "platform/ui/DisplayChoices.h"

#include <cstdlib>

namespace rr {

void DisplayChoices::setFullscreen(bool on) {
    if (on == full)
        return;
    full = on;
    ++changes;
}

void DisplayChoices::setTextPercent(int wanted) {
    // Rounded before comparing: at 100, a wanted 112 becomes 100 and counts as no change.
    const int chosen = nearestTextPercent(wanted);
    if (chosen == percent)
        return;
    percent = chosen;
    ++changes;
}

int DisplayChoices::nearestTextPercent(int wanted) {
    int best = textPercents.front();
    // 113 gives 125 (12 away, against 13 from 100); anything below 100 or above 150 lands on that
    // end.
    for (int p : textPercents)
        if (std::abs(static_cast<long>(p) - wanted) < std::abs(static_cast<long>(best) - wanted))
            best = p;
    return best;
}

} // namespace rr
