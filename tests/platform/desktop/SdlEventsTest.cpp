/*
 * Sends hand-built SDL events through the event translator, reads the outcome from the engine's
 * input as a frame would see it, and then checks the letterbox arithmetic. The translator calls
 * the sink, the sink passes the input on to the engine, and beginFrame makes what has arrived
 * visible; so a test sends first, calls beginFrame and only then looks. Requests about the window,
 * such as quit, full screen or redraw, come back as the result of handle instead. The translator
 * keeps state between events, so the order of the events in a test matters.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/shell/Letterbox.h"
#include "app/Runners.h"
#include "app/ShellInput.h"
#include "platform/desktop/SdlEvents.h"
#include "engine/core/Input.h"

namespace {

SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union and its motion and button parts are laid out differently, so only the
    // part that belongs to the type is filled in.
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

// SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards, not
// as pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class SdlEventsTest : public testing::Test {
protected:
    void send(const SDL_Event& e) { events.handle(e, sink, window, drawable); }
    platform::EventTranslator events;
    engine::Input input;
    // Built from input, so it must be declared after it: members are initialised in the order of
    // their declaration.
    app::ShellInput sink{input};
    // A high-density display: the frame buffer has twice the window's pixels.
    glm::ivec2 window{540, 960};
    glm::ivec2 drawable{1080, 1920};
};

TEST_F(SdlEventsTest, TheLeftButtonIsThePointerInFrameBufferPixelsWithYUp) {
    send(mouse(SDL_MOUSEBUTTONDOWN, 100, 60));
    input.beginFrame();
    EXPECT_TRUE(input.pointerDown());
    // The window position 100,60 doubles to 200,120 in drawable pixels, and y is then turned over:
    // 1920 - 120 = 1800 from the bottom.
    EXPECT_EQ(input.pointerPosition(), glm::vec2(200, 1920 - 120));
    // The move and the release fall into one frame, which must show the release at the latest
    // position.
    send(mouse(SDL_MOUSEMOTION, 110, 70));
    send(mouse(SDL_MOUSEBUTTONUP, 110, 70));
    input.beginFrame();
    EXPECT_TRUE(input.pointerUp());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(220, 1920 - 140));

    send(mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));
    // SDL can send a mouse event for a touch as well as the finger event. Taking both would press
    // the pointer twice for one touch.
    send(mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));  // made up from a touch
    input.beginFrame();
    EXPECT_FALSE(input.pointerDown());
}

TEST_F(SdlEventsTest, TheFirstFingerIsThePointerAndOthersAreIgnored) {
    send(finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
    send(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    input.beginFrame();
    EXPECT_TRUE(input.pointerDown());
    // 0.25 of 1080 is 270 from the left; 0.25 of 1920 is 480 from the top, which is 1440 from the
    // bottom.
    EXPECT_EQ(input.pointerPosition(), glm::vec2(270, 1440));
    // Finger 8 never became the pointer, so lifting it must not end the press that finger 7 still
    // holds.
    send(finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    input.beginFrame();
    EXPECT_TRUE(input.pointerHeld());
    // The release brings a position of its own: with no move sent before it, the pointer still
    // ends at the middle, 540,960.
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
        // Sent in the same frame as the release: if the repeat counted as a press, keyDown would
        // be true in the frame checked next.
        send(key(SDL_KEYDOWN, code, 1));  // auto-repeat is not a new press
        send(key(SDL_KEYUP, code));
        input.beginFrame();
        EXPECT_FALSE(input.keyDown(k));
        EXPECT_TRUE(input.keyUp(k));
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(events.handle(quit, sink, window, drawable).quit);
}

TEST_F(SdlEventsTest, F11AndAltEnterSwitchFullScreenAndEscapeLeavesItBeforeItMeansBack) {
    struct Case {
        SDL_Scancode code;
        Uint16 mod;
        bool fullScreenNow;
        std::optional<bool> wanted;  // what the window is asked to do
        bool back;                   // whether the game gets Back
    };
    const Case cases[] = {
        {SDL_SCANCODE_F11, KMOD_NONE, false, true, false},
        {SDL_SCANCODE_F11, KMOD_NONE, true, false, false},
        {SDL_SCANCODE_RETURN, KMOD_LALT, false, true, false},
        {SDL_SCANCODE_KP_ENTER, KMOD_RALT, true, false, false},
        {SDL_SCANCODE_RETURN, KMOD_NONE, false, std::nullopt, false},
        {SDL_SCANCODE_ESCAPE, KMOD_NONE, true, false, false},
        {SDL_SCANCODE_ESCAPE, KMOD_NONE, false, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << SDL_GetScancodeName(c.code) << " mod " << c.mod << " full " << c.fullScreenNow);
        // Tells the translator the present state, from which F11 and Alt+Enter ask for the
        // opposite: false gives a request for true, and true one for false. The translator is not
        // told by its own request, so the test repeats the call once the switch is made.
        events.setFullScreen(c.fullScreenNow);
        const auto down = events.handle(key(SDL_KEYDOWN, c.code, 0, c.mod), sink, window, drawable);
        EXPECT_EQ(down.fullScreen, c.wanted);
        // The window has switched by the time the key comes up: the release still belongs to the switch.
        if (c.wanted) events.setFullScreen(*c.wanted);
        EXPECT_FALSE(events.handle(key(SDL_KEYUP, c.code, 0, c.mod), sink, window, drawable).fullScreen);
        input.beginFrame();
        // The press and the release were both sent before this one frame, and the press must still
        // be visible in it.
        EXPECT_EQ(input.keyDown(engine::Key::Back), c.back);
        input.beginFrame();
        EXPECT_FALSE(input.keyUp(engine::Key::Back) && !c.back) << "a release of a key that left full screen";
    }
}

TEST_F(SdlEventsTest, TheApplicationPausesWhileTheWindowIsInTheBackground) {
    // A window that never had the focus is not paused: a bare X server gives none.
    EXPECT_FALSE(events.applicationPaused());
    struct Step {
        Uint8 what;
        std::optional<bool> foreground;
        bool paused;  // after the step
    };
    // The steps build on each other. Being minimised, being hidden and lacking the focus each
    // pause on their own, so RESTORED does not resume while the focus is away, but SHOWN does,
    // because the focus was never lost after it was last gained. MOVED says nothing about the
    // foreground and leaves the pause as it was.
    const Step steps[] = {
        {SDL_WINDOWEVENT_FOCUS_GAINED, true, false}, {SDL_WINDOWEVENT_FOCUS_LOST, false, true},
        {SDL_WINDOWEVENT_MOVED, std::nullopt, true},  {SDL_WINDOWEVENT_FOCUS_GAINED, true, false},
        {SDL_WINDOWEVENT_MINIMIZED, false, true},     {SDL_WINDOWEVENT_FOCUS_LOST, false, true},
        {SDL_WINDOWEVENT_RESTORED, true, true},       // restored, but the focus is still elsewhere
        {SDL_WINDOWEVENT_FOCUS_GAINED, true, false},  {SDL_WINDOWEVENT_HIDDEN, false, true},
        {SDL_WINDOWEVENT_SHOWN, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(static_cast<int>(s.what));
        EXPECT_EQ(events.handle(windowEvent(s.what), sink, window, drawable).foreground, s.foreground);
        EXPECT_EQ(events.applicationPaused(), s.paused);
    }
    EXPECT_TRUE(events.handle(windowEvent(SDL_WINDOWEVENT_EXPOSED), sink, window, drawable).redraw);
}

TEST_F(SdlEventsTest, ThePointerIsReadFromTheLetterboxedPicturesCorner) {
    events.setPictureOrigin({240, 0});  // bars of 240 drawable pixels left and right
    send(mouse(SDL_MOUSEBUTTONDOWN, 130, 60));
    input.beginFrame();
    // The corner is in drawable pixels, so it comes off after the scaling: 130 becomes 260 and
    // then 20. Taken off before the scaling it would give -220.
    EXPECT_EQ(input.pointerPosition(), glm::vec2(260 - 240, 1920 - 120));
}

TEST(LetterboxTest, ThePortraitPictureFitsAndCentresInAWindowOfAnyShape) {
    struct Case {
        glm::ivec2 drawable;
        glm::ivec2 origin, size;
    };
    // On 1920 x 1080 the full height allows a width of 607.5, rounded to 608, and (1920 - 608) / 2
    // leaves 656 on each side. On 540 x 1200 the full width gives a height of 960, and (1200 -
    // 960) / 2 = 120. An empty window still gets a size of 1 x 1, so the size never becomes zero.
    const Case cases[] = {
        {{540, 960}, {0, 0}, {540, 960}},        // the picture's own shape
        {{1920, 1080}, {656, 0}, {608, 1080}},   // full screen on a wide display: bars at the sides
        {{540, 1200}, {0, 120}, {540, 960}},     // a tall window: bars above and below
        {{541, 960}, {0, 0}, {541, 960}},        // within a pixel: no bar one pixel wide
        {{0, 0}, {0, 0}, {1, 1}},                // a minimised window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drawable.x << " x " << c.drawable.y);
        const platform::PictureRect r = platform::letterbox(c.drawable, app::kPictureShape);
        EXPECT_EQ(r.origin, c.origin);
        EXPECT_EQ(r.size, c.size);
    }
}

}  // namespace
