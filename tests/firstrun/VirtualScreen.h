#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

namespace rr::test {

// A screen of its own for the test: an Xvfb server started for it (and stopped with it), the
// X connection the test looks at the game's window through, and xdotool, the X client that
// moves the mouse and presses keys on it as a player's hands would.
class VirtualScreen {
  public:
    struct Shot {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgb;
        struct Rgb {
            int r = 0, g = 0, b = 0;
        };
        Rgb at(int x, int y) const;
        bool save(const std::string& pngPath) const;
    };
    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
    };

    // Starts a program with these arguments and environment (empty: this one's), its output
    // to `output`; it is killed should the test itself die. Returns its process id, or -1.
    static int start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                     const std::string& output, int keepOpen = -1);

    VirtualScreen(int width, int height);
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    bool running() const { return display != nullptr; }
    // ":N", for the game's and xdotool's DISPLAY.
    const std::string& name() const { return displayName; }
    // The window titled `title` once it shows, waiting at most `seconds`; 0 when none did.
    unsigned long waitForWindow(const std::string& title, double seconds);
    Geometry geometry(unsigned long window);
    Shot grab(unsigned long window);
    // Runs xdotool with these arguments on this screen; false when it failed.
    bool xdotool(const std::string& arguments) const;

  private:
    int server = -1; // the Xvfb process
    std::string displayName;
    _XDisplay* display = nullptr;
};

} // namespace rr::test
