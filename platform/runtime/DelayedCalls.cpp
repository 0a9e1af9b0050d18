/*
 * Keeps calls with an absolute due time and runs those that have come due, by due time and then by
 * order of adding. runDue moves the due entries out of the list before it makes the first call, so
 * a call can add or cancel without disturbing the loop. cancelledInRun carries cancellations made
 * meanwhile to the entries already moved out.
 */
#include "platform/runtime/DelayedCalls.h"

#include "platform/runtime/Component.h"

#include <algorithm>
#include <cmath>

namespace rr {

void DelayedCalls::add(const Component& owner, double delay, std::function<void()> call,
                       double now) {
    if (!std::isfinite(delay) || delay < 0.0)
        delay = 0.0;
    // Added at 2.0 with a delay of 0.5, a call is due at 2.5.
    entries.push_back({now + delay, nextOrder++, &owner, owner.lifeToken(), std::move(call)});
}

// Counts the delay from the time last given to runDue or setNow.
void DelayedCalls::add(const Component& owner, double delay, std::function<void()> call) {
    add(owner, delay, std::move(call), current);
}

void DelayedCalls::cancel(const Component& owner) {
    std::erase_if(entries, [&](const Entry& e) { return e.owner == &owner; });
    if (running)
        cancelledInRun.push_back(&owner);
}

bool DelayedCalls::cancelledDuringRun(const Entry& entry) const {
    return std::find(cancelledInRun.begin(), cancelledInRun.end(), entry.owner) !=
           cancelledInRun.end();
}

void DelayedCalls::runDue(double now) {
    current = now;
    const std::uint64_t madeBefore = nextOrder;
    std::vector<Entry> due;
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->order < madeBefore && it->due <= now) {
            due.push_back(std::move(*it));
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    running = true;
    cancelledInRun.clear();
    for (Entry& entry : due) {
        // An owner destroyed since is known by its token alone; its pointer is compared but not
        // followed.
        if (entry.life.expired())
            continue;
        // A call made earlier in this run may have cancelled this one.
        if (cancelledDuringRun(entry))
            continue;
        entry.call();
    }
    running = false;
    cancelledInRun.clear();
}

std::size_t DelayedCalls::pending() const {
    return static_cast<std::size_t>(std::count_if(
        entries.begin(), entries.end(), [](const Entry& e) { return !e.life.expired(); }));
}

} // namespace rr
