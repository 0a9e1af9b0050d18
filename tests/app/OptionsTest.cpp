#include "app/Options.h"

#include <gtest/gtest.h>

#include <regex>

namespace rr {
namespace {

TEST(Options, HelpAndVersionAreAnsweredFlagsNotErrors) {
    const Options version = Options::parse({"--version"});
    EXPECT_TRUE(version.version);
    EXPECT_FALSE(version.help);
    EXPECT_TRUE(version.error.empty());

    const Options help = Options::parse({"-h"});
    EXPECT_TRUE(help.help);
    EXPECT_FALSE(help.version);

    // A wrong word after them is still a wrong command line, not a quiet answer.
    EXPECT_FALSE(Options::parse({"--version", "--verison"}).error.empty());
    EXPECT_FALSE(Options::parse({"--versions"}).error.empty());
}

TEST(Options, VersionLineNamesTheGameAndADottedVersion) {
    EXPECT_TRUE(std::regex_match(Options::versionLine(),
                                 std::regex("Ramp Rush [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << Options::versionLine();
    EXPECT_NE(Options::usage().find("--version"), std::string::npos);
}

} // namespace
} // namespace rr
