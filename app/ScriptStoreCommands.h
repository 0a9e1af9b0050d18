#pragma once

#include "app/ScriptParser.h"
#include "app/ScriptReport.h"

#include <optional>
#include <string>

namespace rr {

class KeyValueStore;

// The script commands that read and write the saved progress by key, as a tester does and no
// player can: set-int, set-float, set-text, expect-int, expect-float, expect-text,
// expect-missing and print. A failed expectation names what the key holds.
class ScriptStoreCommands {
  public:
    ScriptStoreCommands(KeyValueStore& store, ScriptReport& report)
        : store(store), report(report) {}

    // Runs c when it is one of these commands (true to go on); nothing for any other verb.
    std::optional<bool> run(const ScriptCommand& c);

  private:
    bool setInt(const ScriptCommand& c);
    bool setFloat(const ScriptCommand& c);
    bool setText(const ScriptCommand& c);
    bool expectInt(const ScriptCommand& c);
    bool expectFloat(const ScriptCommand& c);
    bool expectText(const ScriptCommand& c);
    bool expectMissing(const ScriptCommand& c);
    bool print(const ScriptCommand& c);
    // "int 5", "float 0.5", "text \"x\"" or "missing".
    std::string describe(const std::string& key) const;

    KeyValueStore& store;
    ScriptReport& report;
};

} // namespace rr
