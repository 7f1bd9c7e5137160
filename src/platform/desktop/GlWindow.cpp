/*
 * Opens an SDL window with its OpenGL context, reports its sizes and switches it in and out of
 * full screen. The constructor takes one reference on SDL's video system, then makes the window
 * and the context; it undoes the earlier steps itself when a later one fails, and the destructor
 * gives everything back in reverse. setFullScreen asks bareX11 which of two ways to use and
 * remembers the choice in coveringDisplay_, so that leaving full screen undoes the same way.
 */
#include "platform/desktop/GlWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <dlfcn.h>
#endif

namespace platform {
namespace {

// Whether the window sits on an X server with no window manager, which leaves SDL's full-screen
// request undone while SDL reports the display's size as the window's. Xlib is looked up in the
// process (SDL has loaded it), so nothing links against it.
bool bareX11(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version to learn which layout of the struct the caller was built with, so it
    // has to be filled in before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // RTLD_NOLOAD gives a handle only if the library is already in the process, and null
    // otherwise. A handle obtained this way still counts as a reference, which the dlclose below
    // returns.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return false;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using RootWindowOf = Window (*)(Display*);
    using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    auto internAtom = reinterpret_cast<InternAtom>(dlsym(xlib, "XInternAtom"));
    auto rootWindow = reinterpret_cast<RootWindowOf>(dlsym(xlib, "XDefaultRootWindow"));
    auto getProperty = reinterpret_cast<GetProperty>(dlsym(xlib, "XGetWindowProperty"));
    auto xfree = reinterpret_cast<Free>(dlsym(xlib, "XFree"));
    bool bare = false;
    if (internAtom && rootWindow && getProperty && xfree) {
        Display* display = info.info.x11.display;
        // A window manager that follows the desktop conventions announces itself here.
        const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        // The True above asks for the atom only if it already exists, so None means that no client
        // of this server has ever named it and no window manager can have announced itself.
        bare = check == None;
        if (!bare) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            const int status = getProperty(display, rootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                           &format, &items, &after, &data);
            // The atom existing is not enough, since any client may have created it. The root
            // window must really hold a window id under it: a missing property comes back with
            // Success but with type None and no items, and counts as bare.
            bare = status != Success || type != XA_WINDOW || items == 0;
            if (data) xfree(data);
        }
    }
    dlclose(xlib);
    return bare;
#else
    (void)window;
    return false;
#endif
}

bool isDisplayDriver(const char* driver) {
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
           std::strcmp(driver, "evdev") != 0;
}

std::string sdlError() {
    const char* e = SDL_GetError();
    return e && *e ? e : "no reason given";
}

}  // namespace

bool displayAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
    // Without these the display drivers can only fail, after printing their own complaints.
    const auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    // A variable that is set but empty counts as not set.
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) return false;
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const bool display = isDisplayDriver(SDL_GetCurrentVideoDriver()) && SDL_GetNumVideoDisplays() > 0;
    // Drops the reference taken for this probe. The driver and the display count are read before
    // it, while the video system is sure to be running.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return display;
}

GlWindow::GlWindow(const WindowOptions& options) {
    // The override priority makes this win over an SDL_VIDEODRIVER set in the environment, which a
    // hint of normal priority would not.
    if (options.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Frame buffers at the display's own density, so text and shapes are drawn sharp rather than
    // scaled up by the system (the window's flags ask for the same where the platform reads them).
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    // Later windows choose their driver afresh.
    if (options.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) throw WindowError("cannot start the video system: " + sdlError());
    // Starting a video system that already runs only adds a reference and ignores the hint, so
    // success alone does not prove that the off-screen driver is in use.
    if (options.offscreen && std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") != 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("cannot draw off-screen: the video system is already running on '" +
                          std::string(SDL_GetCurrentVideoDriver()) + "'");
    }

    // SDL applies these when it creates the window and the context, so they must be set before
    // both. The reset clears whatever an earlier window asked for.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.size.x, options.size.y, flags);
    if (!window_) {
        // The reason is copied before the clean-up, whose own SDL calls could replace it. The
        // clean-up is done here because a constructor that throws never gets its destructor run.
        const std::string why = sdlError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("cannot open a window of " + std::to_string(options.size.x) + " x " +
                          std::to_string(options.size.y) + ": " + why);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        const std::string why = sdlError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("cannot get an OpenGL 3.3 core context (the graphics driver may be too old): " +
                          why);
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Stays false when the driver refuses the interval, so vsync() reports what was obtained and
    // not what was asked for. Off-screen windows never wait.
    vsync_ = options.vsync && !options.offscreen && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync_) SDL_GL_SetSwapInterval(0);
}

GlWindow::~GlWindow() {
    // The context goes before its window, and both before the video system they depend on.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 GlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 GlWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void GlWindow::swap() { SDL_GL_SwapWindow(window_); }

void GlWindow::setFullScreen(bool on) {
    if (on == fullScreen_) return;
    if (on) {
        // Taken before anything moves, because the covering path overwrites both and has only
        // these values to return to.
        SDL_GetWindowPosition(window_, &windowedPosition_.x, &windowedPosition_.y);
        SDL_GetWindowSize(window_, &windowedSize_.x, &windowedSize_.y);
        SDL_Rect display{};
        // The display index is -1 when SDL cannot tell; max turns that into display 0. If the
        // bounds cannot be read either, the ordinary SDL switch below is tried.
        coveringDisplay_ =
            bareX11(window_) && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) == 0;
        if (coveringDisplay_) {
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
        } else if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            return;  // the window stays as it was, and says so
        }
    } else if (coveringDisplay_) {
        SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
        SDL_SetWindowPosition(window_, windowedPosition_.x, windowedPosition_.y);
        SDL_SetWindowBordered(window_, SDL_TRUE);
        coveringDisplay_ = false;
    } else {
        // SDL made this switch, so SDL also puts the old size and position back; the saved values
        // are not needed.
        SDL_SetWindowFullscreen(window_, 0);
    }
    // A refused switch to full screen has returned by now, so the flag does not claim a mode the
    // window never entered and a later call can try again.
    fullScreen_ = on;
}

int GlWindow::refreshRate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

std::string GlWindow::driver() const { return SDL_GetCurrentVideoDriver(); }

}  // namespace platform
