/*
 * Hands menu screens the run's progress store and writes its counters into their labels; the
 * screen name given to open does not affect the result.
 */
#include "menus/MenuStore.h"

#include "platform/app/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Label.h"

#include <string>

namespace rr {

ProgressStore* MenuStore::open(Runtime& runtime, const char* /*screen*/) {
    return &ProgressStore::of(runtime);
}

void MenuStore::showCounters(const ProgressStore& store, const std::array<Ref<Label>, 3>& labels) {
    // The order must match the labels, because both arrays share one index.
    const FixedKey* counters[] = {&keys::earn, &keys::Score, &keys::TotalStars};
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (Label* label = labels[i].get())
            label->text = std::to_string(store.getInt(*counters[i]));
}

} // namespace rr
