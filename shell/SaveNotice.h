#pragma once

#include <string>

namespace rr {

class KeyValueStore;

// What the player is told about saving: one notice, shown whenever progress stops reaching the
// disk (saying why in plain words), again when saving works again, and once at start when the
// store had to be set aside. The store says what happened; the game hands it to update() after
// each frame's commit, and the banners of the garage and the race show text() while visible().
// Headless, where no banner is seen, each new notice goes to the log at warning level.
class SaveNotice {
  public:
    explicit SaveNotice(bool logNotices) : logNotices(logNotices) {}

    void update(const KeyValueStore& store);
    bool visible() const { return shown; }
    const std::string& text() const { return message; }
    // The player closed it: hidden until the next change.
    void dismiss() { shown = false; }

  private:
    void show(std::string text);

    bool logNotices;
    bool started = false;
    std::string problem; // what the store said last
    std::string message;
    bool shown = false;
};

} // namespace rr
