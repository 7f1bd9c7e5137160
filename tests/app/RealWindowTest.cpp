#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "session/GameSession.h"
#include "platform/desktop/DesktopShell.h"
#include "platform/desktop/GlWindow.h"
#include "app/Runners.h"
#include "app/ShellInput.h"
#include "platform/desktop/SdlEvents.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "support/TestWorld.h"

// The desktop window's own behaviour: full screen by its keys, the picture letterboxed in
// whatever the window really is. These need a real window; without a display they skip, and the
// suite runs them once more under a virtual X server (no window manager: the hardest case, where
// the window must carry the switch out itself).

namespace {

constexpr glm::ivec2 kWindowed{540, 960};

class RealWindowTest : public testing::Test {
protected:
    void SetUp() override {
        if (!platform::displayAvailable()) GTEST_SKIP() << "no display: run under a virtual X server";
        window = std::make_unique<platform::GlWindow>(platform::WindowOptions{{kWindowed.x, kWindowed.y}, false, false});
        assets.write("scenes/Red.json", R"({"objects": [{"name": "Camera", "components": [
            {"type": "Camera", "orthographic": true, "backgroundColor": "#ff0000"}]}]})");
        world = std::make_unique<testing_support::TestWorld>(assets.path());
        renderer = &app::addRenderer(world->engine(), engine::makeGlRenderDevice());
        world->loadScene("scenes/Red.json");
        world->engine().screen().setFullScreenHandler([this](bool on) { window->setFullScreen(on); });
        pump(200);
    }
    void TearDown() override {
        if (world) world->engine().screen().setFullScreenHandler({});
    }

    // Handles the window's events for a while, as the frame loop does.
    void pump(int milliseconds) {
        const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(milliseconds);
        app::ShellInput input(world->engine().input());
        do {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                const auto result = events.handle(e, input, window->windowSize(), window->drawableSize());
                if (result.fullScreen) world->engine().screen().setFullScreen(*result.fullScreen);
            }
            events.setFullScreen(window->fullScreen());
            SDL_Delay(10);
        } while (SDL_GetTicks() < end);
    }
    void press(SDL_Scancode code, Uint16 mod = KMOD_NONE) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.scancode = code;
            e.key.keysym.mod = mod;
            SDL_PushEvent(&e);
        }
        pump(400);
    }
    glm::ivec2 displaySize() const {
        SDL_Rect r{};
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window->handle())), &r);
        return {r.w, r.h};
    }
    // Draws frames letterboxed in the drawable, as the frame loop does, and reads the whole frame
    // buffer of the last back (rows from the top). The driver takes a new size at a swap.
    std::shared_ptr<engine::Texture> drawWholeWindow() {
        const glm::ivec2 drawable = window->drawableSize();
        events.setPictureOrigin(app::placePicture(world->engine().screen(), drawable, app::kPictureShape));
        renderer->renderFrame();
        window->swap();
        renderer->renderFrame();
        const auto whole = engine::RenderTexture::makeScreen(drawable.x, drawable.y);
        return renderer->device().readPixels(*whole);
    }

    testing_support::TempDir assets;
    std::unique_ptr<platform::GlWindow> window;
    std::unique_ptr<testing_support::TestWorld> world;
    engine::Renderer* renderer = nullptr;
    platform::EventTranslator events;
};

TEST_F(RealWindowTest, F11AndAltEnterSwitchFullScreenAndEscapeLeavesIt) {
    struct Step {
        SDL_Scancode key;
        Uint16 mod;
        bool fullScreen;
    };
    const Step steps[] = {{SDL_SCANCODE_F11, KMOD_NONE, true},
                          {SDL_SCANCODE_ESCAPE, KMOD_NONE, false},
                          {SDL_SCANCODE_RETURN, KMOD_LALT, true},
                          {SDL_SCANCODE_F11, KMOD_NONE, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << SDL_GetScancodeName(s.key) << " mod " << s.mod);
        press(s.key, s.mod);
        EXPECT_EQ(window->fullScreen(), s.fullScreen);
        EXPECT_EQ(world->engine().screen().fullScreen(), s.fullScreen);
        EXPECT_EQ(window->drawableSize(), s.fullScreen ? displaySize() : kWindowed);
    }
    // Escape in a window is the game's back key again.
    world->frames(1);
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(window->fullScreen());
}

TEST_F(RealWindowTest, InFullScreenThePortraitPictureIsLetterboxedInTheRealFrameBuffer) {
    press(SDL_SCANCODE_F11);
    ASSERT_TRUE(window->fullScreen());
    const glm::ivec2 size = window->drawableSize();
    ASSERT_GT(size.x, size.y) << "the virtual display should be landscape";
    const auto frame = drawWholeWindow();
    const int middle = size.x / 2, row = size.y / 2;
    // The picture's middle, which lies outside the window's windowed size: drawn red only when
    // the frame buffer really covers the display.
    EXPECT_EQ(frame->pixel(middle, row), 0xff0000ffu);
    EXPECT_EQ(frame->pixel(middle, 2), 0xff0000ffu);
    // Black bars at the sides.
    EXPECT_EQ(frame->pixel(2, row), 0x000000ffu);
    EXPECT_EQ(frame->pixel(size.x - 3, row), 0x000000ffu);
    // The game sees a portrait screen of the picture's shape.
    const engine::Screen& screen = world->engine().screen();
    EXPECT_EQ(screen.height(), size.y);
    EXPECT_NEAR(static_cast<float>(screen.width()) / screen.height(), 1080.0f / 1920.0f, 0.01f);
}

// The window loop itself: while the window is in the background no frame runs and the
// application's pause is told once each way.
TEST(RealWindowRunnerTest, TheGameStandsStillWhileTheWindowIsInTheBackground) {
    if (!platform::displayAvailable()) GTEST_SKIP() << "no display: run under a virtual X server";
    testing_support::TempDir assets, data;
    assets.write("scenes/Red.json", R"({"objects": [{"name": "Camera", "components": [
        {"type": "Camera", "orthographic": true, "backgroundColor": "#ff0000"}]}]})");
    app::CommandLine cl;
    cl.assetsDir = assets.path();
    cl.dataDir = data.path();
    cl.scene = "scenes/Red.json";
    cl.seconds = 0.5;
    cl.vsync = false;
    platform::DesktopShell window(platform::WindowOptions{{cl.window.width, cl.window.height}, false, false});
    app::GameSession session(cl);
    app::addRenderer(session.engine(), engine::makeGlRenderDevice());
    session.start();
    struct Told {
        bool paused;
        double gameTime;
    };
    std::vector<Told> told;
    engine::Engine& engine = session.engine();
    engine.application().subscribePause([&](bool paused) { told.push_back({paused, engine.clock().time()}); });

    // The window's own events of its showing come first; then it loses the focus it had, for
    // 700 ms, while the loop runs.
    for (const Uint32 end = SDL_GetTicks() + 200; SDL_GetTicks() < end; SDL_Delay(10)) SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const auto focusLater = [](Uint32 ms, Uint8 what) {
        return SDL_AddTimer(
            ms,
            [](Uint32, void* param) -> Uint32 {
                SDL_Event e{};
                e.type = SDL_WINDOWEVENT;
                e.window.event = static_cast<Uint8>(reinterpret_cast<uintptr_t>(param));
                SDL_PushEvent(&e);
                return 0;
            },
            reinterpret_cast<void*>(static_cast<uintptr_t>(what)));
    };
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
    const SDL_TimerID timers[] = {focusLater(1, SDL_WINDOWEVENT_FOCUS_GAINED), focusLater(100, SDL_WINDOWEVENT_FOCUS_LOST),
                                  focusLater(800, SDL_WINDOWEVENT_FOCUS_GAINED)};
    const Uint32 start = SDL_GetTicks();
    EXPECT_EQ(app::runWindowed(session, cl, window), 0);
    const Uint32 wall = SDL_GetTicks() - start;
    for (SDL_TimerID timer : timers) SDL_RemoveTimer(timer);
    SDL_QuitSubSystem(SDL_INIT_TIMER);

    ASSERT_EQ(told.size(), 2u);
    EXPECT_TRUE(told[0].paused);
    EXPECT_FALSE(told[1].paused);
    EXPECT_DOUBLE_EQ(told[1].gameTime, told[0].gameTime) << "no frame ran while paused";
    EXPECT_GE(wall, 700u) << "half a second of game time took the pause as well";
    EXPECT_NEAR(engine.clock().time(), 0.5, 0.1);
}

// The tests above, in a child run of this program under a virtual X server.
TEST(RealWindowUnderXvfbTest, PassesUnderAVirtualXServer) {
    if (std::getenv("PINFLOW_IN_XVFB")) GTEST_SKIP() << "already under the virtual X server";
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    testing_support::TempDir dir;
    const auto log = dir.path() / "output.txt";
    // The search for a free server starts at a number of this run's own: two runs that start at
    // once (the suite runs in parallel) would otherwise both take the first free one.
    const std::string server = std::to_string(200 + getpid() % 5000);
    const std::string command = "env -u WAYLAND_DISPLAY PINFLOW_IN_XVFB=1 xvfb-run -a -n " + server +
                                " -s '-screen 0 1280x720x24' '" +
                                std::string(self) + "' --gtest_filter='RealWindowTest.*:RealWindowRunnerTest.*' > '" + log.string() +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(WIFEXITED(status)) << text.str();
    EXPECT_EQ(WEXITSTATUS(status), 0) << text.str();
    EXPECT_THAT(text.str(), testing::HasSubstr("[  PASSED  ] 3 tests")) << text.str();
}

}  // namespace
