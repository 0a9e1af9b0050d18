#include "garage/CarCatalogue.h"

#include <array>
#include <charconv>

namespace rr {

namespace {
using Kind = CarCatalogue::Kind;

// One row per vehicle index, 0 to 10, as the game was tuned.
constexpr std::array<CarCatalogue::Car, 11> kCars{{
    {Kind::Free, 0, -1, 0},
    {Kind::Coins, 0, -1, 5},
    {Kind::Stars, 20, 0, 7},
    {Kind::Coins, 0, -1, 11},
    {Kind::Stars, 50, 1, 13},
    {Kind::Coins, 0, -1, 15},
    {Kind::Coins, 0, -1, 17},
    {Kind::Stars, 75, 2, 18},
    {Kind::Coins, 0, -1, 19},
    {Kind::Coins, 0, -1, 20},
    {Kind::Coins, 0, -1, 0},
}};
} // namespace

std::optional<CarCatalogue::Car> CarCatalogue::find(int index) {
    if (index < 0 || index > lastIndex)
        return std::nullopt;
    // The array has lastIndex + 1 rows; the two must change together or this read leaves the
    // table.
    return kCars[static_cast<std::size_t>(index)];
}

std::optional<StoreKey> CarCatalogue::unlockKey(int index) {
    if (index < 1 || index > lastIndex)
        return std::nullopt;
    return keys::UnlockVehical(index);
}

std::optional<std::int32_t> CarCatalogue::parsePrice(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    // from_chars would accept a leading minus, so anything but digits is refused first.
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits can still overflow: 2147483648 is one too many and gives no price.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace rr
