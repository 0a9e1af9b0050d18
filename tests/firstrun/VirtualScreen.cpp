/*
 * Gives a test a private X server and lets it find, photograph and operate windows there. The
 * constructor starts Xvfb through start(), learns its display number over a pipe and opens the
 * connection that the window calls share. A failure at any of these steps leaves display null, so
 * callers check running() first. Windows are found by title, grab() copies one into a packed RGB
 * buffer, and input goes through the separate xdotool program. The destructor closes the
 * connection before it stops the server.
 */
#include "tests/firstrun/VirtualScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stb_image_write.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rr::test {

namespace {

using Clock = std::chrono::steady_clock;

// The display number Xvfb writes to the pipe once it accepts connections.
std::string readDisplay(int fd, double seconds) {
    std::string text;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    // Polls in slices of 100 ms so that the deadline is noticed even when nothing arrives. The
    // number may come in pieces, so reading goes on until the newline: "99\n" becomes ":99". End
    // of file means the server has gone, and without a newline the result is empty.
    while (Clock::now() < end && text.find('\n') == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buffer[32];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t end_of_number = text.find('\n');
    return end_of_number == std::string::npos ? "" : ":" + text.substr(0, end_of_number);
}

std::string windowName(Display* display, Window window) {
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return "";
    // Copied first, because the string belongs to Xlib and has to be released with XFree.
    std::string text = name;
    XFree(name);
    return text;
}

// Searches depth first, since a window manager may put the window inside a frame of its own. A
// window with the right title that is not viewable yet does not count, but its children are still
// searched. Returns 0 when nothing fits.
Window findTitled(Display* display, Window root, const std::string& title) {
    Window parent = 0;
    Window ignored = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &ignored, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (windowName(display, children[i]) == title &&
            XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable)
            found = children[i];
        else
            found = findTitled(display, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

// A window that goes away mid-grab is the game quitting; report it, do not stop the test.
int quietErrors(Display*, XErrorEvent*) {
    // Xlib's default handler would end the whole test process. Xlib ignores the value returned
    // here.
    return 0;
}

} // namespace

VirtualScreen::Shot::Rgb VirtualScreen::Shot::at(int x, int y) const {
    // A point outside the shot reads as black, the same as a black pixel would.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return {};
    // Rows are packed three bytes to a pixel: in a shot 100 wide, point (5, 2) starts at byte (2 *
    // 100 + 5) * 3 = 615.
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
}

bool VirtualScreen::Shot::save(const std::string& pngPath) const {
    // The last argument is the length of a row in bytes, with no padding. An empty shot is refused
    // before the writer sees it.
    return width > 0 && stbi_write_png(pngPath.c_str(), width, height, 3, rgb.data(), width * 3);
}

int VirtualScreen::start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         const std::string& output, int keepOpen) {
    // Both arrays are built before the fork, so the child has no memory to allocate before exec.
    // They point into the caller's strings, and exec needs the null at the end of each.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    // The child: gone with the test, whatever ends it; nothing of the test's open but the
    // output and the one descriptor it was given.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal covers only a parent that dies after prctl. If the parent went between fork
    // and prctl, the parent id has already changed, and the child leaves by itself.
    if (::getppid() != parent)
        ::_exit(127);
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
    }
    // This closes out as well, which is no longer needed once 1 and 2 refer to the file. With
    // keepOpen at -1 no descriptor in the range is spared.
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepOpen)
            ::close(fd);
    // execvp keeps the current environment and searches PATH, while execve takes args[0] as a path
    // as it stands. If either fails, the caller already holds a process id and learns of it only
    // from exit status 127.
    if (env.empty())
        ::execvp(args[0], args.data());
    else
        ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
}

VirtualScreen::VirtualScreen(int width, int height) {
    int pipe[2];
    if (::pipe(pipe) != 0)
        return;
    // The descriptor has the same number in the child, so it can be passed as text, provided
    // start() is told to keep it open.
    const std::string fd = std::to_string(pipe[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // Its chatter would hold the test's output open after the test; it goes nowhere.
    server =
        start({"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
              {}, "/dev/null", pipe[1]);
    ::close(pipe[1]);
    // The test's own write end has to be closed by now, or a server that died would not show as
    // end of file and the wait would last the full 20 seconds.
    displayName = server > 0 ? readDisplay(pipe[0], 20.0) : "";
    ::close(pipe[0]);
    if (!displayName.empty())
        display = XOpenDisplay(displayName.c_str());
    if (display)
        XSetErrorHandler(quietErrors);
}

VirtualScreen::~VirtualScreen() {
    if (display)
        XCloseDisplay(display);
    if (server > 0) {
        ::kill(server, SIGTERM);
        int status = 0;
        // Allows about five seconds (50 waits of 100 ms) for a normal exit.
        for (int i = 0; i < 50 && ::waitpid(server, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Zero means the server is still running. Had the loop already collected it, waitpid would
        // return -1 here and the kill would be skipped.
        if (::waitpid(server, &status, WNOHANG) == 0) {
            ::kill(server, SIGKILL);
            ::waitpid(server, &status, 0);
        }
    }
}

unsigned long VirtualScreen::waitForWindow(const std::string& title, double seconds) {
    if (!display)
        return 0;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    // Looks again every 100 ms. With seconds at 0 the loop is not entered, and the answer is 0.
    while (Clock::now() < end) {
        if (Window w = findTitled(display, DefaultRootWindow(display), title))
            return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

VirtualScreen::Geometry VirtualScreen::geometry(unsigned long window) {
    Geometry g;
    XWindowAttributes attributes;
    if (!display || !XGetWindowAttributes(display, window, &attributes))
        return g;
    Window child = 0;
    // The position in attributes is relative to the parent window, so the window's origin is
    // translated to root coordinates instead.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &g.x, &g.y, &child);
    g.width = attributes.width;
    g.height = attributes.height;
    return g;
}

VirtualScreen::Shot VirtualScreen::grab(unsigned long window) {
    Shot shot;
    const Geometry g = geometry(window);
    // geometry() returns zeros on failure, so a window that has gone gives an empty shot.
    if (g.width <= 0 || g.height <= 0)
        return shot;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(g.width),
                              static_cast<unsigned>(g.height), AllPlanes, ZPixmap);
    if (!image)
        return shot;
    shot.width = g.width;
    shot.height = g.height;
    // The image may pad its rows to bytes_per_line; the shot does not, so out simply runs on from
    // row to row.
    shot.rgb.resize(static_cast<std::size_t>(g.width) * g.height * 3);
    std::uint8_t* out = shot.rgb.data();
    // The usual 24-bit screen keeps each pixel in 32 bits: read them straight, and through
    // Xlib's pixel reader on any other.
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 &&
                        image->green_mask == 0xff00 && image->blue_mask == 0xff &&
                        image->byte_order == LSBFirst;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            // With the usual masks, pixel 0x123456 is stored as the bytes 0x12, 0x34, 0x56.
            const unsigned long pixel =
                direct ? *reinterpret_cast<const std::uint32_t*>(
                             image->data + static_cast<std::size_t>(y) * image->bytes_per_line +
                             static_cast<std::size_t>(x) * 4)
                       : XGetPixel(image, x, y);
            *out++ = static_cast<std::uint8_t>((pixel & image->red_mask) >> 16);
            *out++ = static_cast<std::uint8_t>((pixel & image->green_mask) >> 8);
            *out++ = static_cast<std::uint8_t>(pixel & image->blue_mask);
        }
    XDestroyImage(image);
    return shot;
}

bool VirtualScreen::xdotool(const std::string& arguments) const {
    if (displayName.empty())
        return false;
    // The line is run by a shell, so the caller has to quote arguments that contain spaces or
    // shell characters. Error output is dropped, leaving the exit status as the only sign of
    // failure.
    const std::string command = "DISPLAY=" + displayName + " xdotool " + arguments + " 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

} // namespace rr::test
