/*
 * Opens a GL device with a renderer on it, feeds SDL events into the engine's input and
 * application state, and steps the engine until it is asked to quit or the time limit is reached.
 * Open has to succeed before Frame or Run is used, since event handling and presenting go through
 * the renderer. Each Frame takes events first, so that the step sees them, then presents and
 * waits. A headless run skips events, presenting and waiting.
 */
#include "app/WindowClient.h"

#include "app/CommandLine.h"

#include <SDL2/SDL.h>

#include <cstdio>

#include "engine/assets/PngCodec.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/AdOverlay.h"
#include "engine/render/GLDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene3d/ScreenCapture.h"

using namespace engine;

WindowClient::WindowClient() = default;

WindowClient::~WindowClient() {
    // The renderer was built on a reference to the device, so it has to go first.
    _renderer.reset();
    _device.reset();
}

bool WindowClient::ParseSize(const std::string& text, int& w, int& h) { return CommandLine::ParseSize(text, w, h); }

bool WindowClient::Open(const Options& o) {
    _options = o;
    GLDevice::Options d;
    d.headless = o.headless;
    d.width = o.width;
    d.height = o.height;
    d.fullscreen = o.fullscreen;
    _device = GLDevice::Create(d);
    // On failure no renderer exists, a case SaveScreenshot checks for itself.
    if (!_device) return false;
    _renderer = std::make_unique<RenderSystem>(*_device);
    _renderer->Attach(!o.headless);
    if (!o.headless) {
        // Sound through the mixer; with no device the recording backend stays, silently.
        AudioOutput::UseMixer();
        // The first frame is on screen before any content is loaded.
        _renderer->RenderFrame();
        _renderer->Present();
    }
    return true;
}

void WindowClient::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: Application::Quit(); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST: Application::SetFocused(false); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SetFocused(true); break;
                    case SDL_WINDOWEVENT_MINIMIZED: Application::SetPaused(true); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN: Application::SetPaused(false); break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: {
                // SDL_Event is a union, so the button field may be read only once the event is
                // known not to be a motion.
                if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) break;
                float wx = static_cast<float>(e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x);
                float wy = static_cast<float>(e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y);
                float vx, vy;
                bool inside = _renderer->WindowToView(wx, wy, vx, vy);
                if (AdOverlay::IsShowing()) {
                    // A full-screen ad takes every touch: its close button, or a click on it.
                    if (e.type == SDL_MOUSEBUTTONDOWN && inside) {
                        if (_renderer->adCloseButton().Contains({vx, vy})) AdOverlay::Close();
                        else AdOverlay::Click();
                    }
                    // A press that began before the ad appeared still gets its release, or the
                    // input would stay held down under the ad.
                    if (_mouseDown && e.type == SDL_MOUSEBUTTONUP) {
                        _mouseDown = false;
                        Input::QueueRelease({vx, vy});
                    }
                    break;
                }
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    if (!inside) break;  // a press on the letterbox bars is no touch
                    // True only between a press that was passed on and its release. A release
                    // whose press fell on the bars or went to an ad is therefore dropped below.
                    _mouseDown = true;
                    Input::QueuePress({vx, vy});
                } else if (e.type == SDL_MOUSEBUTTONUP) {
                    if (!_mouseDown) break;
                    _mouseDown = false;
                    Input::QueueRelease({vx, vy});
                } else {
                    Input::QueueMove({vx, vy});
                }
                break;
            }
            case SDL_KEYDOWN:
                // Holding a key down sends repeats; without this test one long press would go
                // back, or save a picture, many times.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) Input::QueueBack();
                if (e.key.keysym.sym == SDLK_F12) {
                    auto dir = Application::persistentDataPath() / "screenshots";
                    // The counter goes up before the save is tried, so a failed save still uses up
                    // a number.
                    auto file = Files::UniqueName(dir, "screenshot-" + std::to_string(++_screenshots), ".png");
                    if (SaveScreenshot(file.string())) Log::Info("Screenshot saved to {}", file.string());
                }
                break;
            default: break;
        }
    }
}

bool WindowClient::Frame() {
    const uint64_t start = SDL_GetPerformanceCounter();
    if (!_options.headless) PumpEvents();
    Engine::Step();
    if (!_options.headless) {
        _renderer->Present();
        // Where vertical sync is refused (virtual displays), hold to 60 frames a second.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / SDL_GetPerformanceFrequency();
        // The time spent includes any wait inside Present, so working vertical sync leaves little
        // or nothing to add. With 4 ms spent, 12.67 ms remain and the cast cuts that to a 12 ms
        // delay.
        if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
    }
    // A quit asked for during the events or the step still lets this frame finish.
    return !Application::quitRequested();
}

int WindowClient::Run() {
    const double end = _options.seconds ? *_options.seconds : -1;
    while (Frame()) {
        // Tested after the frame, so even a limit of 0 seconds runs one. A negative `end` means no
        // limit.
        if (end >= 0 && Time::realtimeSinceStartup() >= end - 1e-9) break;
    }
    // A screenshot that was asked for but not saved makes the exit code 1, so a calling script can
    // notice.
    if (!_options.screenshot.empty() && !SaveScreenshot(_options.screenshot)) return 1;
    return 0;
}

bool WindowClient::SaveScreenshot(const std::string& file) {
    if (!_renderer) {
        Log::Error("No frame to save as {}: nothing is drawn without a GL surface", file);
        return false;
    }
    std::optional<Image> img;
    // Both sizes must be above 0 to get a picture rendered at that size; otherwise the current
    // frame is drawn again and read back at its own size.
    if (_options.screenshotWidth > 0 && _options.screenshotHeight > 0) {
        img = _renderer->RenderImage(_options.screenshotWidth, _options.screenshotHeight);
    } else {
        _renderer->RenderFrame();  // after a swap the back buffer holds nothing defined
        img = _renderer->ReadFrame();
    }
    if (!img) {
        Log::Error("No frame to save as {}", file);
        return false;
    }
    return PngCodec::WriteFile(file, *img, ScreenCapture::PhotoOptions());
}
