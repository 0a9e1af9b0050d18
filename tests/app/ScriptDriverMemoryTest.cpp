/*
 * Runs a script with the single command "print-memory" on an empty scene and checks the exact text
 * it writes and that its two numbers make sense together.
 */
#include "app/HeadlessFrontEnd.h"
#include "app/ScriptDriver.h"
#include "app/ScriptParser.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

namespace rr {
namespace {

// The benchmark reads the game's memory through this line, so its shape is what matters.
TEST(ScriptDriverMemory, PrintMemoryTellsTheResidentAndPeakSizeInKilobytes) {
    Runtime rt;
    rt.catalogue().add("Empty", [](Scene&) {});
    rt.startWith("Empty");
    auto store = KeyValueStore::inMemory();
    HeadlessFrontEnd frontEnd(rt);
    std::ostringstream out;
    auto parsed = ScriptParser(ScriptDriver::commands()).parse("print-memory\n", "m.rrs");
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(ScriptDriver(rt, *store, frontEnd, {}, out).run(parsed.commands, "m.rrs"), 0);
    std::smatch m;
    // The match results point into this string, so it needs a name and must outlive them.
    const std::string said = out.str();
    ASSERT_TRUE(std::regex_match(
        said, m, std::regex("memory: rss ([0-9]+) kB, peak ([0-9]+) kB\n0 passed, 0 failed\n")))
        << said;
    EXPECT_GT(std::stol(m[1]), 0);
    // The peak covers the whole life of the process, so it cannot be below the current size.
    EXPECT_GE(std::stol(m[2]), std::stol(m[1]));
}

} // namespace
} // namespace rr
