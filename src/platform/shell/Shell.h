#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>

namespace platform {

// The program's window and its event stream, as the frame loop sees them. The desktop build
// opens an SDL window (platform/desktop); another platform implements the same face beside it.

class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    glm::ivec2 size{540, 960};
    // Draws into an invisible window that needs no display (a headless screenshot, a test).
    bool offscreen = false;
    bool vsync = true;
    std::string title = "Pinflow";
};

// The keys the game reads: Back (Escape, the Android back key) and the arrows.
enum class ShellKey { Back, Left, Right, Up, Down };

// Where the window's pointer and keys go: positions in pixels of the game's picture, y up.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void pointerDown(glm::vec2 position) = 0;
    virtual void pointerMove(glm::vec2 position) = 0;
    virtual void pointerUp(glm::vec2 position) = 0;
    virtual void keyDown(ShellKey key) = 0;
    virtual void keyUp(ShellKey key) = 0;
};

// Drops what it hears: for a window that only shows (a replay played back).
class DroppedInput final : public InputSink {
public:
    void pointerDown(glm::vec2) override {}
    void pointerMove(glm::vec2) override {}
    void pointerUp(glm::vec2) override {}
    void keyDown(ShellKey) override {}
    void keyUp(ShellKey) override {}
};

// What the events so far ask of the program, beyond the input they carried.
struct ShellEvents {
    bool quit = false;
    bool resized = false;
    // The window should go to (true) or leave (false) full screen.
    std::optional<bool> fullScreen;
    // The window came to the front (true) or went to the background (false): focus gained or
    // lost, minimised or restored, hidden or shown.
    std::optional<bool> foreground;
    // The window's picture must be drawn again (uncovered, resized).
    bool redraw = false;

    // Folds a later event's outcome into this one: the last word on each question holds.
    void add(const ShellEvents& later) {
        quit |= later.quit;
        resized |= later.resized;
        redraw |= later.redraw;
        if (later.fullScreen) fullScreen = later.fullScreen;
        if (later.foreground) foreground = later.foreground;
    }
};

class Shell {
public:
    virtual ~Shell() = default;

    // Pixels of the frame buffer (more than the window size on high-density displays).
    virtual glm::ivec2 drawableSize() const = 0;
    virtual glm::ivec2 windowSize() const = 0;
    // Shows the frame just drawn.
    virtual void present() = 0;
    virtual void setFullScreen(bool on) = 0;
    virtual bool fullScreen() const = 0;
    // True when presenting waits for the display.
    virtual bool vsync() const = 0;
    // The display's refresh rate in frames a second.
    virtual int refreshRate() const = 0;

    // Hands the pointer and keys that came since the last call to `input`, read from the
    // picture's lower left corner at `pictureOrigin` (drawable pixels). When nothing waits and
    // `waitSeconds` is above zero, waits that long for a first event.
    virtual ShellEvents pumpEvents(InputSink& input, glm::ivec2 pictureOrigin, double waitSeconds) = 0;
    // Whether the game should stand still after the events so far (in the background).
    virtual bool applicationPaused() const = 0;

    // The frame loop's clock: seconds from an arbitrary start, and a wait that gives the time
    // back to the system.
    virtual double seconds() const = 0;
    virtual void sleep(double seconds) = 0;
};

}  // namespace platform
