#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace rr {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3, Off = 4 };

// One line per event, to stderr by default. Tests and the script driver swap the sink to
// capture what the game says; nothing here ever throws.
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void setLevel(LogLevel level);
    static LogLevel level();
    static bool enabled(LogLevel level) { return level >= Log::level(); }
    // Replaces the sink; an empty function restores the stderr sink.
    static void setSink(Sink sink);
    static void write(LogLevel level, std::string_view line);
    static bool parseLevel(std::string_view text, LogLevel& out);

    template <class... Args> static void debug(const Args&... args) {
        emit(LogLevel::Debug, args...);
    }
    template <class... Args> static void info(const Args&... args) {
        emit(LogLevel::Info, args...);
    }
    template <class... Args> static void warn(const Args&... args) {
        emit(LogLevel::Warn, args...);
    }
    template <class... Args> static void error(const Args&... args) {
        emit(LogLevel::Error, args...);
    }

  private:
    template <class... Args> static void emit(LogLevel level, const Args&... args) {
        if (!enabled(level))
            return;
        std::ostringstream line;
        (line << ... << args);
        write(level, line.str());
    }
};

} // namespace rr
