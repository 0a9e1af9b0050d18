#pragma once

// Store keys by any name, for the script driver, tests and the store tools, which name what a
// player's store may hold, inside the catalogue or not. Game scripts name keys through
// shell/StoreKeys.h only.
#ifdef RR_GAME_CODE
#error "game code names store keys through shell/StoreKeys.h"
#endif

#include "shell/StoreKey.h"

namespace rr {

// The key spelt name; name must outlive the key (pass it where the store call is made).
inline StoreKey storeKeyByName(std::string_view name) {
    StoreKey key;
    key.external = name;
    return key;
}

} // namespace rr
