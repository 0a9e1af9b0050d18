/*
 * Turns the store's saving state into notices by comparing it with the state at the previous
 * update, so an unchanged problem is announced once and stays dismissed.
 */
#include "shell/SaveNotice.h"

#include "platform/app/Log.h"
#include "platform/store/KeyValueStore.h"

namespace rr {

void SaveNotice::update(const KeyValueStore& store) {
    const std::string& now = store.savingProblem();
    // The first call has nothing to compare with; a saving problem takes precedence over the open
    // note, which is read only here.
    if (!started) {
        started = true;
        problem = now;
        if (!now.empty())
            show("Progress is not being saved: " + now + ".");
        else if (!store.openNote().empty())
            show("Progress is saved, but " + store.openNote() + ".");
        return;
    }
    if (now == problem)
        return;
    const bool wasSaving = problem.empty();
    problem = now;
    if (!now.empty())
        show("Progress is not being saved: " + now + ".");
    else if (!wasSaving)
        show("Progress is being saved again.");
}

void SaveNotice::show(std::string text) {
    message = std::move(text);
    shown = true;
    if (logNotices)
        Log::warn("saving: ", message);
}

} // namespace rr
