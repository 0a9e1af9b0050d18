/*
 * Carries out the script commands that work on the store directly by key. run finds the verb in a
 * table and calls its handler, or returns an empty result for a verb it does not know. The set
 * handlers write and touch no tally, the expect handlers each record one check, and print only
 * writes to the report's stream. describe supplies the found text for the expect handlers, reading
 * the key by the type the store gives for it.
 */
#include "app/ScriptStoreCommands.h"

#include "platform/store/KeyValueStore.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <utility>
#include <vector>

namespace rr {

namespace {
// Both sides are narrowed because the store holds floats: 0.1 read back from a float differs from
// the double 0.1 in the script, yet the two are equal as floats.
bool sameFloat(double a, double b) {
    return static_cast<float>(a) == static_cast<float>(b);
}
} // namespace

std::optional<bool> ScriptStoreCommands::run(const ScriptCommand& c) {
    using Command = bool (ScriptStoreCommands::*)(const ScriptCommand&);
    static const std::vector<std::pair<std::string, Command>> table{
        {"set-int", &ScriptStoreCommands::setInt},
        {"set-float", &ScriptStoreCommands::setFloat},
        {"set-text", &ScriptStoreCommands::setText},
        {"expect-int", &ScriptStoreCommands::expectInt},
        {"expect-float", &ScriptStoreCommands::expectFloat},
        {"expect-text", &ScriptStoreCommands::expectText},
        {"expect-missing", &ScriptStoreCommands::expectMissing},
        {"print", &ScriptStoreCommands::print},
    };
    for (const auto& [verb, command] : table)
        if (verb == c.verb)
            return (this->*command)(c);
    return std::nullopt;
}

bool ScriptStoreCommands::setInt(const ScriptCommand& c) {
    store.setInt(c.words[0], static_cast<std::int32_t>(c.numbers[0]));
    return true;
}

bool ScriptStoreCommands::setFloat(const ScriptCommand& c) {
    // A double past the float range has no float to convert to; it is stored as the infinity
    // that a float overflowing there becomes.
    const double v = c.numbers[0];
    constexpr double top = std::numeric_limits<float>::max();
    // The nan test comes first because nan fails every comparison and would otherwise end up as
    // minus infinity. 0.5 is simply narrowed, and 1e39 lies above top and becomes plus infinity.
    const float value = std::isnan(v) || std::fabs(v) <= top ? static_cast<float>(v)
                        : v > 0 ? std::numeric_limits<float>::infinity()
                                : -std::numeric_limits<float>::infinity();
    store.setFloat(c.words[0], value);
    return true;
}

bool ScriptStoreCommands::setText(const ScriptCommand& c) {
    store.setText(c.words[0], c.words[1]);
    return true;
}

bool ScriptStoreCommands::expectInt(const ScriptCommand& c) {
    const auto want = static_cast<std::int32_t>(c.numbers[0]);
    // The check rests on what getInt returns. The type the key really has shows only in the
    // failure text, through describe.
    const std::int32_t got = store.getInt(c.words[0]);
    return report.check(c, got == want, c.words[0] + " = " + std::to_string(want),
                        describe(c.words[0]));
}

bool ScriptStoreCommands::expectFloat(const ScriptCommand& c) {
    const float got = store.getFloat(c.words[0]);
    // The comparison is finer than the printout: 0.1234567 and 0.1234568 differ as floats, but
    // both print as 0.123457, so a failure can show the same digits twice.
    return report.check(c, sameFloat(got, c.numbers[0]),
                        c.words[0] + " = " + ScriptReport::number(c.numbers[0]),
                        describe(c.words[0]));
}

bool ScriptStoreCommands::expectText(const ScriptCommand& c) {
    const std::string got = store.getText(c.words[0]);
    return report.check(c, got == c.words[1], c.words[0] + " = " + ScriptReport::quoted(c.words[1]),
                        describe(c.words[0]));
}

bool ScriptStoreCommands::expectMissing(const ScriptCommand& c) {
    return report.check(c, !store.hasKey(c.words[0]), c.words[0] + " missing",
                        describe(c.words[0]));
}

bool ScriptStoreCommands::print(const ScriptCommand& c) {
    const std::string& key = c.words[0];
    KeyValueStore::Type type;
    report.out << key << " = ";
    // type has no value until typeOf returns true, so this test must stay ahead of the branches
    // that read it.
    if (!store.typeOf(key, type))
        report.out << "(missing)";
    else if (type == KeyValueStore::Type::Int)
        report.out << store.getInt(key);
    else if (type == KeyValueStore::Type::Float)
        report.out << ScriptReport::number(store.getFloat(key));
    else
        report.out << store.getText(key);
    report.out << std::endl;
    return true;
}

std::string ScriptStoreCommands::describe(const std::string& key) const {
    KeyValueStore::Type type;
    if (!store.typeOf(key, type))
        return "missing";
    // The getter is chosen by the stored type, so a wrong type is visible in a report: a key
    // expected to be text may show as int 5.
    switch (type) {
    case KeyValueStore::Type::Int:
        return "int " + std::to_string(store.getInt(key));
    case KeyValueStore::Type::Float:
        return "float " + ScriptReport::number(store.getFloat(key));
    case KeyValueStore::Type::Text:
        return "text " + ScriptReport::quoted(store.getText(key));
    }
    // Reached only if type is none of the three cases above.
    return "missing";
}

} // namespace rr
