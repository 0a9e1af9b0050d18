#pragma once

#include "app/ScriptParser.h"

#include <vector>

namespace rr {

// Every command a script may write, with the arguments each takes, for the parser: the words
// of the test scripts and of the players' own.
class ScriptVocabulary {
  public:
    static std::vector<ScriptCommandForm> forms();
};

} // namespace rr
