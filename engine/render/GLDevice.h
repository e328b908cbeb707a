#pragma once
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

// A window with an OpenGL context, or (headless) a hidden surface of SDL's offscreen video
// driver. Tries OpenGL 3.3 core, then OpenGL ES 3.0; Create returns null with one log line when
// neither can be had.
class GLDevice {
public:
    struct Options {
        bool headless = false;
        int width = 540;
        int height = 960;
        bool fullscreen = false;
        std::string title = "Tattoo Salon";
    };
    static std::unique_ptr<GLDevice> Create(const Options& options);
    // Scales (w, h) down, keeping its aspect, until it fits inside (maxW, maxH); false (and
    // unchanged) when it already fits or there is no room to fit into.
    static bool FitInside(int& w, int& h, int maxW, int maxH);
    // Height kept free for a window manager's title bar when a window is fitted to the display.
    static constexpr int kTitleBarAllowance = 32;
    ~GLDevice();
    GLDevice(const GLDevice&) = delete;
    GLDevice& operator=(const GLDevice&) = delete;

    SDL_Window* window() const { return _window; }
    bool isES() const { return _es; }
    bool headless() const { return _headless; }
    const std::string& description() const { return _description; }
    // Pixels of the surface drawn on (the window's drawable size on high-DPI screens).
    void DrawableSize(int& w, int& h) const;
    void Swap();
    // The GLSL version line for this context.
    const char* glslHeader() const;

private:
    GLDevice() = default;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _es = false;
    bool _headless = false;
    std::string _description;
};

}  // namespace engine
