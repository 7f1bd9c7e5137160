/*
 * Feeds hand-made SDL events to the event translator and checks what the game's input reports
 * afterwards. Small helpers build the events as plain values, and the fixture passes them on with
 * a fixed window and frame buffer size, so no display is needed. Pointer and key states are read
 * after beginFrame, which takes in what was sent before it; a quit request comes back in handle's
 * result instead.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/SdlEvents.h"
#include "engine/core/Input.h"

namespace {

SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so only the member that belongs to the type is filled; a motion
    // ignores the button argument.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// SDL gives touch positions as fractions of the window from 0 to 1, not as pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

class SdlEventsTest : public testing::Test {
protected:
    void send(const SDL_Event& e) { events.handle(e, input, window, drawable); }
    app::EventTranslator events;
    engine::Input input;
    // A high-density display: the frame buffer has twice the window's pixels.
    glm::ivec2 window{540, 960};
    glm::ivec2 drawable{1080, 1920};
};

TEST_F(SdlEventsTest, TheLeftButtonIsThePointerInFrameBufferPixelsWithYUp) {
    send(mouse(SDL_MOUSEBUTTONDOWN, 100, 60));
    input.beginFrame();
    EXPECT_TRUE(input.pointerDown());
    // The window point (100, 60) doubles to (200, 120), and y is then counted from the bottom.
    EXPECT_EQ(input.pointerPosition(), glm::vec2(200, 1920 - 120));
    send(mouse(SDL_MOUSEMOTION, 110, 70));
    send(mouse(SDL_MOUSEBUTTONUP, 110, 70));
    input.beginFrame();
    EXPECT_TRUE(input.pointerUp());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(220, 1920 - 140));

    send(mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));
    send(mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));  // made up from a touch
    input.beginFrame();
    EXPECT_FALSE(input.pointerDown());
}

TEST_F(SdlEventsTest, TheFirstFingerIsThePointerAndOthersAreIgnored) {
    send(finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
    send(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    input.beginFrame();
    EXPECT_TRUE(input.pointerDown());
    // 0.25 of 1080 is 270; 0.25 of 1920 is 480 from the top, so 1440 from the bottom.
    EXPECT_EQ(input.pointerPosition(), glm::vec2(270, 1440));
    // Finger 7 still holds the pointer, so lifting finger 8 must not release it.
    send(finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    input.beginFrame();
    EXPECT_TRUE(input.pointerHeld());
    send(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    input.beginFrame();
    EXPECT_TRUE(input.pointerUp());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(540, 960));
}

TEST_F(SdlEventsTest, EscapeAndTheAndroidBackKeyAreBackAndArrowsAreArrows) {
    const std::pair<SDL_Scancode, engine::Key> cases[] = {
        {SDL_SCANCODE_ESCAPE, engine::Key::Back}, {SDL_SCANCODE_AC_BACK, engine::Key::Back},
        {SDL_SCANCODE_LEFT, engine::Key::Left},   {SDL_SCANCODE_RIGHT, engine::Key::Right},
        {SDL_SCANCODE_UP, engine::Key::Up},       {SDL_SCANCODE_DOWN, engine::Key::Down}};
    for (const auto& [code, k] : cases) {
        send(key(SDL_KEYDOWN, code));
        input.beginFrame();
        EXPECT_TRUE(input.keyDown(k)) << code;
        send(key(SDL_KEYDOWN, code, 1));  // auto-repeat is not a new press
        send(key(SDL_KEYUP, code));
        input.beginFrame();
        EXPECT_FALSE(input.keyDown(k));
        EXPECT_TRUE(input.keyUp(k));
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(events.handle(quit, input, window, drawable).quit);
}

}  // namespace
