/*
 * Opens an SDL window, or a hidden one on the offscreen driver, and gives it a GL context that the
 * rest of the renderer draws with. Create works in a fixed order: video subsystem, size and place,
 * window, context, and returns null as soon as one step fails. The context kind that succeeded is
 * kept in _es, which later picks the GLSL header. The context is made current on the thread that
 * calls Create, so GL calls belong on that thread.
 */
#include "engine/render/GLDevice.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

// SDL's GL attributes are global and read when a context is created, so each attempt sets all
// three again; the second call overwrites what the first one asked for. On failure ctx is null and
// SDL_GetError tells why.
bool TryContext(SDL_Window* w, bool es, void*& ctx) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    ctx = SDL_GL_CreateContext(w);
    return ctx != nullptr;
}

// Keeps the GL driver's libraries loaded for the life of the process once a context exists:
// devices made again (tests, benchmarks, a re-created window) skip reloading them, and leak
// checkers can still name the driver's own allocations at exit.
void PinDriver() {
    for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "swrast_dri.so", "kms_swrast_dri.so",
                            "libgallium_dri.so", "libLLVM-15.so.1", "libLLVM-14.so.1", "libglapi.so.0"}) {
        // RTLD_NOLOAD finds only libraries already in the process, hence the call after a context
        // exists. RTLD_NODELETE marks the library to stay, so dlclose drops just the reference
        // taken here.
        if (void* h = dlopen(lib, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(h);
    }
}

// The display a window opens on: the one under the centre of the desktop's first display.
SDL_Rect DisplayBounds(bool usable) {
    SDL_Rect r{0, 0, 0, 0};
    const int ok = usable ? SDL_GetDisplayUsableBounds(0, &r) : SDL_GetDisplayBounds(0, &r);
    // A failed query gives an all-zero rectangle, which callers read as an unknown display.
    if (ok != 0) r = SDL_Rect{0, 0, 0, 0};
    return r;
}

}  // namespace

bool GLDevice::FitInside(int& w, int& h, int maxW, int maxH) {
    if (w < 1 || h < 1 || maxW < 1 || maxH < 1 || (w <= maxW && h <= maxH)) return false;
    // The tighter side sets the scale: 1000x2000 into 1920x1000 gives k = min(1.92, 0.5) = 0.5, so
    // 500x1000. Truncation keeps the result inside, and the floor of 1 keeps a very thin shape
    // from vanishing.
    const double k = std::min(static_cast<double>(maxW) / w, static_cast<double>(maxH) / h);
    w = std::max(1, static_cast<int>(w * k));
    h = std::max(1, static_cast<int>(h * k));
    return true;
}

std::unique_ptr<GLDevice> GLDevice::Create(const Options& o) {
    if (o.headless) {
        // No X server is needed: SDL's offscreen driver gives a context through EGL.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // SDL picks its video driver here, so the hint has to be set first.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("No video device ({}); running without a window", SDL_GetError());
        return nullptr;
    }
    // The window's pixel format is chosen when it is created, so these come before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.headless) flags |= SDL_WINDOW_HIDDEN;
    else flags |= SDL_WINDOW_RESIZABLE | (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    int width = std::max(1, o.width), height = std::max(1, o.height);
    int px = SDL_WINDOWPOS_CENTERED, py = SDL_WINDOWPOS_CENTERED;
    const SDL_Rect full = DisplayBounds(false);
    if (!o.headless && o.fullscreen && full.w > 0) {
        // Opened at the display's size and place, so the picture is right even where no window
        // manager takes the fullscreen request.
        width = full.w, height = full.h, px = full.x, py = full.y;
    } else if (!o.headless) {
        const SDL_Rect usable = DisplayBounds(true);
        // With an unknown display room is 0, FitInside returns false, and the requested size stays
        // centred.
        const int room = usable.h > 2 * kTitleBarAllowance ? usable.h - kTitleBarAllowance : usable.h;
        if (FitInside(width, height, usable.w, room)) {
            Log::Info("Window {}x{} is larger than the display's usable {}x{}: opened at {}x{}", o.width, o.height,
                      usable.w, usable.h, width, height);
            // For a usable area of 1920x1032 at (0, 0), room is 1000; a 1000x2000 request becomes
            // 500x1000 at x = 710, y = 32, leaving the title bar its strip on top.
            px = usable.x + (usable.w - width) / 2;
            py = usable.y + (room - height) / 2 + (usable.h - room);
        }
    }
    SDL_Window* w = SDL_CreateWindow(o.title.c_str(), px, py, width, height, flags);
    if (!w) {
        Log::Error("Cannot create a window ({}); running without one", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto dev = std::unique_ptr<GLDevice>(new GLDevice());
    dev->_window = w;
    dev->_headless = o.headless;
    void* ctx = nullptr;
    if (TryContext(w, false, ctx)) {
        dev->_es = false;
    } else {
        Log::Warning("OpenGL 3.3 core is not available ({}); trying OpenGL ES 3.0", SDL_GetError());
        if (!TryContext(w, true, ctx)) {
            Log::Error("Neither OpenGL 3.3 core nor OpenGL ES 3.0 is available ({}); running without drawing",
                       SDL_GetError());
            SDL_DestroyWindow(w);
            dev->_window = nullptr;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
        dev->_es = true;
    }
    dev->_context = ctx;
    PinDriver();
    // The swap interval and glGetString both act on the current context.
    SDL_GL_MakeCurrent(w, ctx);
    SDL_GL_SetSwapInterval(o.headless ? 0 : 1);
    dev->_description = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " on " +
                        reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info("Drawing with {}", dev->_description);
    return dev;
}

GLDevice::~GLDevice() {
    // The context goes before the window it was made for.
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Sizes are raised to at least 1, so callers can divide by them.
void GLDevice::DrawableSize(int& w, int& h) const {
    SDL_GL_GetDrawableSize(_window, &w, &h);
    if (w < 1) w = 1;
    if (h < 1) h = 1;
}

void GLDevice::Swap() { SDL_GL_SwapWindow(_window); }

const char* GLDevice::glslHeader() const {
    // GLSL wants #version first, so this goes in front of a shader's source. ES fragment shaders
    // have no default float precision, hence the second line.
    return _es ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n";
}

}  // namespace engine
