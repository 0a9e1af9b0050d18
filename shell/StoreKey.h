#pragma once

#include "shell/KeyInfo.h"
#include "shell/StoreKeys.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace rr {

// The name of one stored value, as the progress store takes it. Game code gets one only from
// the catalogue (shell/StoreKeys.h): a fixed key converts to it, a family builds it from a car
// index, and a literal name compiles only when the catalogue has it. So a key the catalogue does
// not know never reaches the store from a game script.
class StoreKey {
  public:
    constexpr StoreKey(const FixedKey& row) : external(row.name) {}

    // A literal name, checked against the catalogue while compiling: "earn" and "speed3" build,
    // "ern" does not.
    template <std::size_t N>
    consteval StoreKey(const char (&literal)[N]) : external(literal, N - 1) {
        if (!keys::lookup::known(external))
            throw "not a key of the catalogue";
    }

    // The key a family row names for car: "speed" and 3 -> "speed3", "speedCount" and 3 ->
    // "speedCount33". The car is written as it is; an index outside the family's cars gives a
    // key the catalogue does not type, as the store has always taken it.
    static constexpr StoreKey forCar(const KeyInfo& row, int car) {
        StoreKey key;
        key.append(row.name);
        key.appendIndex(car);
        if (row.family == KeyFamily::PerCarTwice)
            key.appendIndex(car);
        return key;
    }

    constexpr std::string_view name() const {
        return length == 0 ? external : std::string_view(text.data(), length);
    }

  private:
    // Scripts, tests and the store tools name keys the player's store may hold outside the
    // catalogue; shell/StoreKeyByName.h gives them this, game code does not include it.
    friend StoreKey storeKeyByName(std::string_view name);

    constexpr StoreKey() = default;

    constexpr void append(std::string_view part) {
        for (const char c : part)
            push(c);
    }
    constexpr void appendIndex(int car) {
        long long value = car; // -INT_MIN fits
        if (value < 0) {
            push('-');
            value = -value;
        }
        std::array<char, 12> digits{};
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0);
        while (count > 0)
            push(digits[--count]);
    }
    constexpr void push(char c) {
        // The longest prefix (13 letters) with two signed ten-digit indices fits.
        if (length < text.size())
            text[length++] = c;
    }

    std::string_view external; // a fixed row's name, a checked literal or a name given by a test
    std::array<char, 40> text{};
    std::size_t length = 0;
};

constexpr StoreKey CarKey::operator()(int car) const {
    return StoreKey::forCar(*this, car);
}

} // namespace rr
