#pragma once

#include "shell/ProgressStore.h"

#include <array>
#include <optional>

namespace rr {

class Label;
class Runtime;
template <class T> class Ref;

// What both menu screens take from the progress store: the store itself, and the three counters
// they show at the top.
class MenuStore {
  public:
    // The run's one ProgressStore (see ProgressStore::of); never null.
    static ProgressStore* open(Runtime& runtime, const char* screen);
    // "earn", "Score" and "TotalStars" into the coins, score and stars labels.
    static void showCounters(const ProgressStore& store, const std::array<Ref<Label>, 3>& labels);
};

} // namespace rr
