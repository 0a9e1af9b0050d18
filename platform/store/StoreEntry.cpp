/*
 * Tells whether an entry already holds a given typed value, comparing only the field that its type
 * selects.
 */
#include "platform/store/StoreEntry.h"

#include <bit>

namespace rr {

bool StoreEntry::holds(KeyValueStore::Type other, std::int32_t i, float f,
                       std::string_view otherText) const {
    // Int 1 and Float 1.0 differ here.
    if (type != other)
        return false;
    switch (type) {
    case KeyValueStore::Type::Int:
        return intValue == i;
    case KeyValueStore::Type::Float:
        return std::bit_cast<std::uint32_t>(floatValue) == std::bit_cast<std::uint32_t>(f);
    case KeyValueStore::Type::Text:
        return text == otherText;
    }
    return false;
}

} // namespace rr
