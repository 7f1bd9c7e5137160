/*
 * Puts hand-built SDL events in the queue and checks what one pump of the desktop shell passes to
 * its input sink and what it reports about the window. RecordingInput turns each call into a line
 * of text, so kind, order and position are compared as one list. The shell is created first and
 * the queue then emptied, which leaves only the test's own events waiting.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/desktop/DesktopShell.h"

namespace {

struct RecordingInput final : platform::InputSink {
    std::vector<std::string> heard;
    void pointerDown(glm::vec2 p) override { heard.push_back("down " + at(p)); }
    void pointerMove(glm::vec2 p) override { heard.push_back("move " + at(p)); }
    void pointerUp(glm::vec2 p) override { heard.push_back("up " + at(p)); }
    void keyDown(platform::ShellKey k) override { heard.push_back("key down " + std::to_string(static_cast<int>(k))); }
    void keyUp(platform::ShellKey k) override { heard.push_back("key up " + std::to_string(static_cast<int>(k))); }
    static std::string at(glm::vec2 p) { return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)); }
};

// Taken by value because SDL_PushEvent wants a pointer it may write through. It returns 1 when the
// event was queued, and 0 when a filter dropped it. A failed ASSERT here leaves this helper, not
// the calling test.
void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }

SDL_Event button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
}

// One pump hands every waiting event on, in order, from the picture's corner, and folds what the
// events ask of the window into one answer.
TEST(DesktopShellTest, APumpHandsTheInputOnAndFoldsWhatTheWindowIsAsked) {
    platform::DesktopShell shell(platform::WindowOptions{{64, 64}, true, false});
    // Opening a window can queue events of its own, which would mix with the ones pushed below.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ASSERT_EQ(shell.drawableSize(), glm::ivec2(64, 64));
    push(button(SDL_MOUSEBUTTONDOWN, 20, 14));
    push(key(SDL_KEYDOWN, SDL_SCANCODE_F11));
    push(key(SDL_KEYUP, SDL_SCANCODE_F11));
    push(button(SDL_MOUSEBUTTONUP, 30, 4));
    push(key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);

    RecordingInput input;
    const platform::ShellEvents events = shell.pumpEvents(input, {10, 0}, 0.0);
    EXPECT_TRUE(events.quit);
    EXPECT_EQ(events.fullScreen, true);
    // The origin {10, 0} is taken off x, and y is counted from the bottom of the 64 pixels: 20,14
    // becomes 10,50 and 30,4 becomes 20,60. F11 is missing because it went into the full-screen
    // answer instead of the sink.
    const std::vector<std::string> expected = {"down 10,50", "up 20,60", "key down 1"};
    EXPECT_EQ(input.heard, expected);

    // Nothing waits now: a short wait comes back empty.
    RecordingInput later;
    const platform::ShellEvents none = shell.pumpEvents(later, {0, 0}, 0.02);
    EXPECT_FALSE(none.quit);
    EXPECT_FALSE(none.fullScreen);
    EXPECT_TRUE(later.heard.empty());
}

}  // namespace
