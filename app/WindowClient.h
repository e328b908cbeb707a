#pragma once
#include <memory>
#include <optional>
#include <string>

namespace engine {
class GLDevice;
class RenderSystem;
}  // namespace engine

// The game on a GL surface: a desktop window with the mouse as the finger, or (headless) an
// offscreen surface used only for captures and screenshots.
class WindowClient {
public:
    struct Options {
        bool headless = false;
        int width = 540;
        int height = 960;
        bool fullscreen = false;
        std::optional<double> seconds;  // stop after this long
        std::string screenshot;         // PNG of the last frame, written before exiting
        // Size of screenshots; 0 x 0 takes the view as the window shows it.
        int screenshotWidth = 0;
        int screenshotHeight = 0;
    };

    WindowClient();
    ~WindowClient();

    // False (one log line) when no GL surface can be had; the caller then runs without one.
    bool Open(const Options& options);
    // One frame: events, the engine step, presenting. False once the app should stop.
    bool Frame();
    // Runs frames until quit or `seconds`; writes the screenshot if asked. Returns the exit code.
    int Run();
    // Writes the last frame (drawn now if needed) as PNG; false with a log line on failure.
    bool SaveScreenshot(const std::string& file);
    engine::RenderSystem* renderer() { return _renderer.get(); }

    // Parses "WxH"; false for anything else.
    static bool ParseSize(const std::string& text, int& w, int& h);

private:
    void PumpEvents();
    Options _options;
    std::unique_ptr<engine::GLDevice> _device;
    std::unique_ptr<engine::RenderSystem> _renderer;
    bool _mouseDown = false;
    int _screenshots = 0;
};
