#pragma once

#include <stdexcept>
#include <string>

namespace rr {

// A track file that cannot be used: one line, "<file>: piece N: <field>: expected ...".
class TrackError : public std::runtime_error {
  public:
    explicit TrackError(const std::string& line) : std::runtime_error(line) {}
};

} // namespace rr
