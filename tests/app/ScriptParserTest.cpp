/*
 * Checks how script text becomes a list of commands, using the driver's own command table so that
 * verbs and argument kinds are the ones the driver runs. Good scripts are compared field by field:
 * the source line, words, numbers, whether an optional value was given, and the partner of a block
 * command. Bad scripts must give one message with file and line, and no commands at all, so a
 * script with a mistake never runs halfway.
 */
#include "app/ScriptParser.h"
#include "app/ScriptDriver.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace rr {
namespace {

// The name passed here is what each expected error message starts with.
ScriptParser::Result parse(const std::string& text) {
    return ScriptParser(ScriptDriver::commands()).parse(text, "t.rrs");
}

TEST(ScriptParser, ReadsTextsNamesAndNumbersAsWritten) {
    const auto r = parse("# a comment\n"
                         "   # indented comment\n"
                         "\n"
                         "expect-label TimerText 0 : 00\r\n"
                         "set-text CarColor0 \"say \\\"hi\\\" \\\\ # not a comment\"\n"
                         "set-text Empty \"\"\n"
                         "expect-text Key #FF0000 # all of it\n"
                         "press \"Claim*2\"\n"
                         "wait-scene Main 4.5\n"
                         "wait-scene Main\n"
                         "set-int earn -2147483648\n"
                         "set-float Music 0.25\n"
                         "expect-ad none\n"
                         "expect-ad 4\n"
                         "ads all fail\n");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.commands.size(), 12u);
    EXPECT_EQ(r.commands[0].line, 4);
    // The last text takes the rest of the line, spaces included, and loses the carriage return of
    // a Windows line ending.
    EXPECT_EQ(r.commands[0].words, (std::vector<std::string>{"TimerText", "0 : 00"}));
    // Inside quotes, a backslash escapes a quote or another backslash, and # is plain text.
    EXPECT_EQ(r.commands[1].words[1], "say \"hi\" \\ # not a comment");
    EXPECT_EQ(r.commands[2].words[1], "");
    // A # opens a comment only where a command would start; within a text it is kept, so colours
    // need no quotes.
    EXPECT_EQ(r.commands[3].words[1], "#FF0000 # all of it");
    EXPECT_EQ(r.commands[4].words[0], "Claim*2");
    EXPECT_TRUE(r.commands[5].hasOptional);
    EXPECT_DOUBLE_EQ(r.commands[5].numbers[0], 4.5);
    // A left-out timeout is flagged here, so that it can be told from one given as a number.
    EXPECT_FALSE(r.commands[6].hasOptional);
    // The lowest 32-bit integer; a double holds it exactly.
    EXPECT_DOUBLE_EQ(r.commands[7].numbers[0], -2147483648.0);
    EXPECT_DOUBLE_EQ(r.commands[8].numbers[0], 0.25);
    // "none" leaves the numbers empty, which keeps it apart from a request numbered 0.
    EXPECT_TRUE(r.commands[9].numbers.empty());
    EXPECT_DOUBLE_EQ(r.commands[10].numbers[0], 4.0);
    EXPECT_EQ(r.commands[11].words, (std::vector<std::string>{"all", "fail"}));
}

TEST(ScriptParser, StopsAtTheFirstBadLineNamingIt) {
    // The limits matter here: 2147483648 is one more than a 32-bit integer can hold, and "1,5"
    // must be refused whole instead of being read as 1.
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"wait 1\nfly away\n", "t.rrs:2: unknown command \"fly\""},
        {"wait abc\n", "t.rrs:1: bad number \"abc\""},
        {"wait 1,5\n", "t.rrs:1: bad number \"1,5\""},
        {"frames 2.5\n", "t.rrs:1: bad whole number \"2.5\""},
        {"set-int earn 2147483648\n", "t.rrs:1: bad whole number \"2147483648\""},
        {"wait\n", "t.rrs:1: missing a value"},
        {"press\n", "t.rrs:1: missing a name"},
        {"wait 1 2\n", "t.rrs:1: too many arguments for wait"},
        {"ads admob sometimes\n",
         "t.rrs:1: \"sometimes\" is not one of ready, empty, fail, timeout, twice, late"},
        {"expect-ad some\n", "t.rrs:1: expected a whole number or none, not \"some\""},
        {"press \"Claim\n", "t.rrs:1: unterminated quoted text"},
        {"wait nan\n", "t.rrs:1: bad number \"nan\""},
    };
    for (const auto& c : cases) {
        const auto r = parse(c.script);
        EXPECT_EQ(r.error, c.error) << c.script;
        // Even the good "wait 1" before "fly away" is dropped.
        EXPECT_TRUE(r.commands.empty());
    }
}

TEST(ScriptParser, KeysPadsAndFocusGoBySdlsNamesAndUnknownOnesAreRefusedWithTheKnownOnes) {
    // Names are case-sensitive: "Up" is a key and "up" is not. Pad buttons take down or up, sticks
    // a value from -1 to 1, and triggers one from 0 to 1.
    const auto r = parse("key Up down\nkey Escape tap\nkey F11 up\nkey 7 tap\n"
                         "pad start down\npad dpleft up\npad lefttrigger 0.5\npad leftx -1\n"
                         "focus lost\nfocus gained\n");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.commands.size(), 10u);
    // The pad value is kept in words as it was written, because the same place can also hold down
    // or up.
    EXPECT_EQ(r.commands[6].words, (std::vector<std::string>{"lefttrigger", "0.5"}));

    // Each refused on the line it is on, naming what it accepts (the key list in full).
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"key up down\n", "\"up\" is not one of Up, Down, Left, Right, Space, Escape, Return, "},
        {"key Up press\n", "\"press\" is not one of down, up, tap"},
        {"pad z down\n", "\"z\" is not one of a, b, x, y, back, guide, start, leftstick, "
                         "rightstick, leftshoulder, rightshoulder, dpup, dpdown, dpleft, "
                         "dpright, leftx, lefty, rightx, righty, lefttrigger, righttrigger"},
        {"pad a 1\n", "pad a takes down or up, not \"1\""},
        {"pad leftx down\n", "pad leftx takes a value from -1 to 1, not \"down\""},
        {"pad righttrigger -0.5\n", "pad righttrigger takes a value from 0 to 1, not \"-0.5\""},
        {"pad lefty 1.5\n", "pad lefty takes a value from -1 to 1, not \"1.5\""},
        {"focus away\n", "\"away\" is not one of lost, gained"},
    };
    for (const auto& c : cases) {
        const auto bad = parse(std::string("wait 1\n") + c.script);
        // rfind from position 0 tests for a prefix, so the key case can stop partway through its
        // long list.
        EXPECT_EQ(bad.error.rfind(std::string("t.rrs:2: ") + c.error, 0), 0u)
            << c.script << bad.error;
        EXPECT_TRUE(bad.commands.empty());
    }
    // Looks further into the key list than the prefix above reaches.
    EXPECT_NE(parse("key Up2 down\n").error.find("A, B, C"), std::string::npos);
}

TEST(ScriptParser, PairsRepeatBlocksAndTheirEnds) {
    const auto r = parse("repeat 3\n"
                         "  wait 1\n"
                         "  repeat 0\n"
                         "    frames 2\n"
                         "  end\n"
                         "end\n"
                         "repeat 1\n"
                         "end\n");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.commands.size(), 8u);
    // Each entry is the index of the matching command: repeat at 0 closes at 5, the one at 2
    // closes at 4, and the empty block at 6 closes at 7. Entry 5 is a real 0, pointing back to the
    // first repeat; the zeros at 1 and 3 only fill places the loop skips.
    const std::size_t partners[] = {5, 0, 4, 0, 2, 0, 7, 6};
    for (std::size_t i = 0; i < 8; ++i) {
        if (r.commands[i].verb == "repeat" || r.commands[i].verb == "end") {
            EXPECT_EQ(r.commands[i].partner, partners[i]) << i;
        }
    }
    EXPECT_DOUBLE_EQ(r.commands[0].numbers[0], 3.0);
    EXPECT_DOUBLE_EQ(r.commands[2].numbers[0], 0.0);
}

TEST(ScriptParser, RefusesBlocksThatDoNotPairOrNestTooDeep) {
    std::string deep;
    // The <= opens one block more than allowed: with a limit of 8 that is nine lines, and the
    // ninth is refused before the missing ends are noticed.
    for (std::size_t i = 0; i <= ScriptParser::maxRepeatDepth; ++i)
        deep += "repeat 2\n";
    const struct {
        std::string script;
        const char* error;
    } cases[] = {
        {"wait 1\nend\n", "t.rrs:2: end without a repeat"},
        {"repeat 2\nrepeat 2\nwait 1\nend\n", "t.rrs:1: repeat without an end"},
        {"repeat 2\nend\nend\n", "t.rrs:3: end without a repeat"},
        {"repeat -1\nend\n", "t.rrs:1: bad count \"-1\""},
        {"repeat 1.5\nend\n", "t.rrs:1: bad count \"1.5\""},
        {"repeat\nend\n", "t.rrs:1: missing a value"},
        {"repeat 2\nend now\n", "t.rrs:2: too many arguments for end"},
        {deep, "t.rrs:9: repeat blocks nest more than 8 deep"},
    };
    for (const auto& c : cases) {
        const auto r = parse(c.script);
        EXPECT_EQ(r.error, c.error) << c.script;
        EXPECT_TRUE(r.commands.empty());
    }
}

TEST(ScriptParser, StoredFloatsMayBeNanOrInfinite) {
    const auto r = parse("set-float Music nan\nset-float Sound inf\nset-float steering0 -inf\n"
                         "set-float Sound 1e38\n");
    ASSERT_EQ(r.error, "");
    // NaN never compares equal, so it needs isnan, while the infinities can be compared directly.
    EXPECT_TRUE(std::isnan(r.commands[0].numbers[0]));
    EXPECT_EQ(r.commands[1].numbers[0], std::numeric_limits<double>::infinity());
    EXPECT_EQ(r.commands[2].numbers[0], -std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(r.commands[3].numbers[0], 1e38);
    // Only a stored value may be one: a wait or a check still wants a number.
    EXPECT_EQ(parse("set-float Music nanx\n").error, "t.rrs:1: bad number \"nanx\"");
    EXPECT_EQ(parse("expect-float Music inf\n").error, "t.rrs:1: bad number \"inf\"");
}

TEST(ScriptParser, NumbersReadTheSameWhateverTheLocale) {
    // A decimal comma locale must not turn 0.5 into a bad number.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // A copy is needed because a later setlocale call may overwrite the text that the returned
    // pointer leads to.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // where installed; the C locale otherwise
    const auto r = parse("wait 0.5\n");
    // Restored before the checks, since a failing ASSERT_EQ leaves the test at once and would pass
    // the changed locale on to later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_EQ(r.error, "");
    EXPECT_DOUBLE_EQ(r.commands[0].numbers[0], 0.5);
}

} // namespace
} // namespace rr
