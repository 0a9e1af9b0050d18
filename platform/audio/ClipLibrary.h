#pragma once

#include "platform/audio/AudioClip.h"

#include <string>
#include <string_view>
#include <vector>

namespace rr {

// The game's clips by name: "click", "engine", "nitro", "complete", "star", "coin" and the music
// loops "music0", "music1", "music2". Built once at start-up; scenes take their clips from here.
class ClipLibrary {
  public:
    // Every clip of the game, synthesised; the same samples on every run.
    static ClipLibrary synthesise();

    // Adds a clip, replacing one of the same name.
    void add(ClipPtr clip);
    // The clip of that name; null, after one log line, when there is none.
    ClipPtr clip(std::string_view name) const;
    bool has(std::string_view name) const;
    std::vector<std::string> names() const;
    // The music loops in order ("music0" first).
    std::vector<ClipPtr> musicLoops() const;

  private:
    ClipPtr find(std::string_view name) const;
    std::vector<ClipPtr> clips;
};

} // namespace rr
