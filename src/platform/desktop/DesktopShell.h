#pragma once

#include <memory>

#include "platform/desktop/GlWindow.h"
#include "platform/desktop/SdlEvents.h"
#include "platform/shell/Shell.h"

namespace platform {

// The desktop's shell: an SDL window with its OpenGL context, SDL's events and its clock.
class DesktopShell final : public Shell {
public:
    // Throws WindowError saying what failed.
    explicit DesktopShell(const WindowOptions& options);
    ~DesktopShell() override;
    DesktopShell(const DesktopShell&) = delete;
    DesktopShell& operator=(const DesktopShell&) = delete;

    glm::ivec2 drawableSize() const override { return window_.drawableSize(); }
    glm::ivec2 windowSize() const override { return window_.windowSize(); }
    void present() override { window_.swap(); }
    void setFullScreen(bool on) override { window_.setFullScreen(on); }
    bool fullScreen() const override { return window_.fullScreen(); }
    WindowMode mode() const override { return window_.mode(); }
    void restore(const WindowMode& mode, bool keepSize) override { window_.restore(mode, keepSize); }
    bool vsync() const override { return window_.vsync(); }
    int refreshRate() const override { return window_.refreshRate(); }

    ShellEvents pumpEvents(InputSink& input, glm::ivec2 pictureOrigin, double waitSeconds) override;
    bool applicationPaused() const override { return events_.applicationPaused(); }

    double seconds() const override;
    void sleep(double seconds) override;

    GlWindow& window() { return window_; }

private:
    GlWindow window_;
    EventTranslator events_;
    // Game controllers play as the keys do; a machine without them plays on without.
    bool controllers_ = false;
};

// SDL's own handlers would turn the quit signals into window events that a headless run never
// reads; the program handles them itself. Call before anything starts SDL.
void leaveQuitSignalsToTheProgram();

// Lets go of what SDL holds for the whole process when it goes: held by main, so that whatever
// path leaves it, the window and the sound are gone first.
class DesktopProcessEnd {
public:
    DesktopProcessEnd() = default;
    ~DesktopProcessEnd();
    DesktopProcessEnd(const DesktopProcessEnd&) = delete;
    DesktopProcessEnd& operator=(const DesktopProcessEnd&) = delete;
};

}  // namespace platform
