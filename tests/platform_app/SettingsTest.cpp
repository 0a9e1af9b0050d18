#include "platform/app/Settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace rr {
namespace {

std::string errorOf(const std::string& text, int low = -5, int high = 5) {
    try {
        Settings::fromText(text, "c.json").top().integer("n", low, high);
    } catch (const SettingsError& e) {
        return e.what();
    }
    return "(no error)";
}

// Whatever the file holds, reading it ends in a value or in the one line start-up prints: no
// other exception, and no number read as another.
TEST(Settings, ABadFileOrNumberIsOneLineNamingIt) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {R"({"n": 3})", "(no error)"},
        {R"({"n": -5})", "(no error)"},
        {R"({"n": 1e999})", "c.json: a number: expected one no larger than a double holds"},
        {R"({"n": -1e400})", "c.json: a number: expected one no larger than a double holds"},
        {R"({"n": )", "c.json: byte 7: expected well-formed JSON"},
        {R"([1])", "c.json: top level: expected an object"},
        {R"({"n": 6})", "c.json: n: expected a whole number from -5 to 5"},
        {R"({"n": 2.5})", "c.json: n: expected a whole number from -5 to 5"},
        // 2^64 - 1 and 2^63 + 3 wrap to -1 and a large negative number as a long long.
        {R"({"n": 18446744073709551615})", "c.json: n: expected a whole number from -5 to 5"},
        {R"({"n": 9223372036854775811})", "c.json: n: expected a whole number from -5 to 5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.text), c.error) << c.text;
    EXPECT_EQ(errorOf(R"({"n": 18446744073709551615})", INT32_MIN, INT32_MAX),
              "c.json: n: expected a whole number from -2147483648 to 2147483647");
}

} // namespace
} // namespace rr
