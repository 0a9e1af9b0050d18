/*
 * Holds one level and one optional sink for the whole program. The header's templates check a
 * message's level and format it only if it passes, then give the finished line to write(), which
 * sends it to the sink or to stderr.
 */
#include "platform/app/Log.h"

#include <cstdio>

namespace rr {

namespace {
LogLevel currentLevel = LogLevel::Warn;
Log::Sink currentSink;

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warn:
        return "warn";
    case LogLevel::Error:
        return "error";
    case LogLevel::Off:
        break;
    }
    return "off";
}
} // namespace

void Log::setLevel(LogLevel level) {
    currentLevel = level;
}

LogLevel Log::level() {
    return currentLevel;
}

void Log::setSink(Sink sink) {
    currentSink = std::move(sink);
}

// Does no level check itself, so a direct call gets through even at Off. A sink replaces stderr
// rather than adding to it.
void Log::write(LogLevel level, std::string_view line) {
    if (currentSink) {
        currentSink(level, line);
        return;
    }
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(line.size()),
                 line.data());
}

// Matches the exact lowercase names only. On failure `out` keeps its old value.
bool Log::parseLevel(std::string_view text, LogLevel& out) {
    static const std::pair<std::string_view, LogLevel> names[] = {{"debug", LogLevel::Debug},
                                                                  {"info", LogLevel::Info},
                                                                  {"warn", LogLevel::Warn},
                                                                  {"error", LogLevel::Error},
                                                                  {"off", LogLevel::Off}};
    for (const auto& [name, level] : names) {
        if (name == text) {
            out = level;
            return true;
        }
    }
    return false;
}

} // namespace rr
