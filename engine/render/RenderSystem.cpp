/*
 * Draws a frame in layers: black over the whole surface, then the scene, the interface and the ads
 * inside a centred portrait view. The window and offscreen pictures share this path; a target size
 * set for the length of one picture makes SurfaceSize, and so ViewRect, answer for the picture
 * instead of the window. Texture copies are shared by the scene and interface renderers, and those
 * of dead textures are freed once the layers are drawn. Screen captures redraw first and then read
 * the pixels back.
 */
#include "engine/render/RenderSystem.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/AdOverlay.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/GLDevice.h"
#include "engine/render/GpuTextures.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/scene3d/ScreenCapture.h"

namespace engine {

// Members are built in the order the class declares them, so the textures and fonts exist before
// the two renderers that receive references to them, and are destroyed after them.
RenderSystem::RenderSystem(GLDevice& device)
    : _device(device),
      _textures(std::make_unique<GpuTextures>()),
      _fonts(std::make_unique<FontAtlas>(FontAtlas::FindDefaultFont())),
      _scene(std::make_unique<SceneRenderer>(device.glslHeader(), *_textures)),
      _ui(std::make_unique<UiRenderer>(device.glslHeader(), *_textures, *_fonts)) {}

// The hook and the frame source both capture this, so they must be gone before the members are.
RenderSystem::~RenderSystem() { Detach(); }

void RenderSystem::Attach(bool everyFrame) {
    // Makes a second Attach replace the first one's hook instead of drawing each frame twice.
    Detach();
    _everyFrame = everyFrame;
    if (everyFrame) _hook = Engine::AddHook(FramePhase::Render, [this] { RenderFrame(); });
    // A capture draws the frame afresh: after a swap the back buffer's content is undefined.
    ScreenCapture::SetFrameSource([this]() -> std::optional<Image> {
        // A photo is what the player keeps: every mesh at full detail.
        _scene->SetFullDetail(true);
        RenderFrame();
        _scene->SetFullDetail(false);
        return ReadFrame();
    });
    _attached = true;
}

void RenderSystem::Detach() {
    if (_hook) Engine::RemoveHook(_hook);
    // Zero stands for no hook, which lets Detach run repeatedly or without an Attach.
    _hook = 0;
    if (_attached) ScreenCapture::ClearFrameSource();
    _attached = false;
}

size_t RenderSystem::uploadedBytesLastFrame() const { return _textures->uploadedBytesLastFrame(); }
size_t RenderSystem::trianglesLastFrame() const { return _scene->triangles(); }

void RenderSystem::SurfaceSize(int& w, int& h) const {
    if (_targetW > 0) {
        w = _targetW;
        h = _targetH;
    } else {
        _device.DrawableSize(w, h);
    }
}

void RenderSystem::ViewRect(int& x, int& y, int& w, int& h) const {
    int dw, dh;
    SurfaceSize(dw, dh);
    x = y = 0;
    w = dw;
    h = dh;
    // Portrait game: a window wider than 9:16 shows the view centred with bars at the sides.
    if (dw * 16 > dh * 9) {
        // A 1920x1080 surface is too wide (30720 > 9720): w becomes 607 and x 656. The minimum of
        // 1 keeps the view from vanishing on a tiny surface.
        w = std::max(1, dh * 9 / 16);
        x = (dw - w) / 2;
    }
}

bool RenderSystem::WindowToView(float wx, float wy, float& vx, float& vy) const {
    int winW = 1, winH = 1, dw, dh;
    SDL_GetWindowSize(_device.window(), &winW, &winH);
    _device.DrawableSize(dw, dh);
    // On high-density displays the window size is in points and the drawable in pixels. A 960x540
    // window over a 1920x1080 drawable scales by 2, so its centre (480, 270) becomes (304, 540) in
    // the view.
    float sx = static_cast<float>(dw) / std::max(1, winW), sy = static_cast<float>(dh) / std::max(1, winH);
    int x, y, w, h;
    ViewRect(x, y, w, h);
    vx = wx * sx - static_cast<float>(x);
    vy = static_cast<float>(dh) - wy * sy - static_cast<float>(y);
    return vx >= 0 && vy >= 0 && vx < static_cast<float>(w) && vy < static_cast<float>(h);
}

void RenderSystem::RenderFrame() {
    int dw, dh, x, y, w, h;
    SurfaceSize(dw, dh);
    ViewRect(x, y, w, h);
    // The canvas and cameras work in the view's pixels.
    Screen::SetSize(w, h);
    glViewport(0, 0, dw, dh);
    // A scissor rectangle would limit the clear too, and the side bars would keep old pixels.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The upload count restarts before the layers ask for textures, so it covers this whole frame.
    _textures->BeginFrame();
    _scene->Render(x, y, w, h);
    _ui->Render(x, y, w, h);
    DrawAds(x, y, w, h);
    _drawCalls = _scene->drawCalls() + _ui->drawCalls();
    _textures->Collect();
    _drawn = true;
}

std::optional<Image> RenderSystem::RenderImage(int width, int height) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &most);
    if (width < 1 || height < 1 || width > most || height > most) {
        Log::Error("Cannot draw a {}x{} picture: this GL draws at most {}x{}", width, height, most, most);
        return std::nullopt;
    }
    GLuint fbo = 0, buffers[2] = {0, 0};
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    std::optional<Image> img;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        // From here SurfaceSize reports the picture's size, so RenderFrame lays out its view for
        // it. It must return to zero afterwards, or window frames would keep using the picture's
        // size.
        _targetW = width;
        _targetH = height;
        RenderFrame();
        // Reads while the offscreen framebuffer is still bound, bars included.
        img = ReadPixels(0, 0, width, height);
        _targetW = _targetH = 0;
    } else {
        Log::Error("Cannot draw a {}x{} picture: the offscreen surface is incomplete", width, height);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(2, buffers);
    glDeleteFramebuffers(1, &fbo);
    // The canvas and cameras go back to the window's view.
    int x, y, w, h;
    // The target size is zero again here, so this is the window's rectangle.
    ViewRect(x, y, w, h);
    Screen::SetSize(w, h);
    return img;
}

std::optional<Image> RenderSystem::ReadFrame() {
    if (!_drawn) return std::nullopt;
    int x, y, w, h;
    ViewRect(x, y, w, h);
    return ReadPixels(x, y, w, h);
}

Image RenderSystem::ReadPixels(int x, int y, int w, int h) {
    Image img(w, h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFinish();
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    // GL rows start at the bottom; images start at the top.
    std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
    // Swaps each row with its mirror up to the middle: with h = 5, rows 0 and 4 and rows 1 and 3
    // trade places and row 2 stays.
    for (int r = 0; r < h / 2; ++r) {
        uint8_t* a = img.at(0, r);
        uint8_t* b = img.at(0, h - 1 - r);
        std::memcpy(row.data(), a, row.size());
        std::memcpy(a, b, row.size());
        std::memcpy(b, row.data(), row.size());
    }
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;  // a photo is opaque
    return img;
}

void RenderSystem::DrawAds(int x, int y, int w, int h) {
    // Emptied each frame, so the button's rectangle does not outlive its ad.
    _adClose = {};
    const float k = static_cast<float>(w) / 1080.0f;  // sizes given for the reference width
    bool any = false;
    _ui->BeginOverlay(x, y, w, h);
    // Banners sit at the bottom (or top) of the safe area.
    Rect safe = Screen::safeArea();
    for (const auto& v : AdNetwork::Views()) {
        if (!v.visible || !v.loaded) continue;
        any = true;
        float bh = (v.format == AdFormat::MRec ? 250.0f : 50.0f) * 3.0f * k;
        float bw = (v.format == AdFormat::MRec ? 300.0f : 320.0f) * 3.0f * k;
        bool top = v.position == AdViewPosition::TopCenter || v.position == AdViewPosition::TopLeft ||
                   v.position == AdViewPosition::TopRight;
        // y runs upwards: a top banner hangs from safe.yMax(), others stand on safe.y. In a
        // 1080-wide view a banner is 960x150, leaving 60 pixels on either side.
        Rect r((static_cast<float>(w) - bw) / 2, top ? safe.yMax() - bh : safe.y, bw, bh);
        Color bg = v.background.a > 0 ? v.background : Color(0.12f, 0.12f, 0.14f, 1);
        _ui->FillRect(r, bg);
        _ui->Label("Ad · " + v.networkName, r, static_cast<int>(40 * k) + 4, Color(0.85f, 0.85f, 0.9f, 1));
    }
    if (auto ad = AdOverlay::Current()) {
        any = true;
        Rect full(0, 0, static_cast<float>(w), static_cast<float>(h));
        // Drawn after the banners, so the full-screen ad covers them.
        _ui->FillRect(full, Color(0.05f, 0.05f, 0.08f, 0.96f));
        std::string kind = ad->format == AdFormat::Rewarded ? "Rewarded ad" : "Advertisement";
        _ui->Label(kind, Rect(0, h * 0.55f, static_cast<float>(w), h * 0.1f), static_cast<int>(72 * k) + 6, Color::white());
        _ui->Label(ad->networkName, Rect(0, h * 0.47f, static_cast<float>(w), h * 0.06f), static_cast<int>(44 * k) + 4,
                   Color(0.7f, 0.7f, 0.8f, 1));
        // Rounding up makes 2.3 seconds read as 3, and the countdown never shows 0.
        std::string status = ad->secondsLeft > 0 ? "Closes in " + std::to_string(static_cast<int>(std::ceil(ad->secondsLeft))) + " s"
                             : ad->format == AdFormat::Rewarded ? "Reward earned" : "You can close the ad";
        _ui->Label(status, Rect(0, h * 0.38f, static_cast<float>(w), h * 0.06f), static_cast<int>(44 * k) + 4,
                   Color(1, 0.85f, 0.4f, 1));
        // The fixed 16 pixels keep the button usable in narrow views: 136 pixels at width 1080,
        // still 28 at width 108.
        float s = 120 * k + 16;
        _adClose = Rect(static_cast<float>(w) - s * 1.2f, static_cast<float>(h) - s * 1.2f, s, s);
        _ui->FillRect(_adClose, Color(0.3f, 0.3f, 0.35f, 1));
        _ui->Label("X", _adClose, static_cast<int>(s * 0.6f), Color::white());
    }
    _ui->EndOverlay();
    (void)any;
}

void RenderSystem::Present() { _device.Swap(); }

}  // namespace engine
