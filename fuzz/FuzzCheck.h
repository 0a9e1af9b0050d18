#pragma once

#include <cstdio>
#include <cstdlib>

namespace rr {

// An invariant a target checks beyond "no crash": a broken one aborts, which both libFuzzer and
// the replay in ./check report, with the input that did it.
inline void fuzzCheck(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

} // namespace rr
