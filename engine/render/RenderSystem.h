#pragma once
#include <memory>
#include <optional>

#include "engine/assets/Image.h"
#include "engine/core/Rect.h"

namespace engine {

class GLDevice;
class GpuTextures;
class FontAtlas;
class SceneRenderer;
class UiRenderer;

// Draws whole frames on a GL device: the scene through its cameras, then the interface. Hooks
// itself into the frame's render phase and offers the last frame to the screen capture.
class RenderSystem {
public:
    explicit RenderSystem(GLDevice& device);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void RenderFrame();
    // The part of the surface the portrait view uses (letterboxed when the window is wide).
    void ViewRect(int& x, int& y, int& w, int& h) const;
    // Maps a point of the window (pixels, y down) into the view (y up); false when outside.
    bool WindowToView(float wx, float wy, float& vx, float& vy) const;
    // The pixels of the frame just drawn, top row first.
    std::optional<Image> ReadFrame();
    // Draws the frame offscreen as a surface of width x height would show it (the portrait view,
    // between bars when wider) and returns all of it, top row first; empty (one log line) when
    // the GL cannot make a surface that large. The window's own surface is left as it was.
    std::optional<Image> RenderImage(int width, int height);
    void Present();

    FontAtlas& fonts() { return *_fonts; }

    // Where the ad overlay's close button is, in view pixels (y up); empty when no ad shows.
    Rect adCloseButton() const { return _adClose; }
    int drawCalls() const { return _drawCalls; }
    size_t uploadedBytesLastFrame() const;
    // Mesh triangles drawn in the last frame.
    size_t trianglesLastFrame() const;

    // Draws every frame in the render phase (a window), or only when the screen capture asks
    // for a frame (headless runs stay fast). Also becomes the capture's frame source.
    void Attach(bool everyFrame);
    void Detach();

private:
    // The size drawn into: the device's surface, or the offscreen target while RenderImage draws.
    void SurfaceSize(int& w, int& h) const;
    // The surface's pixels in (x, y, w, h), GL's bottom-left origin, as an image top row first.
    static Image ReadPixels(int x, int y, int w, int h);
    GLDevice& _device;
    int _targetW = 0, _targetH = 0;
    std::unique_ptr<GpuTextures> _textures;
    std::unique_ptr<FontAtlas> _fonts;
    std::unique_ptr<SceneRenderer> _scene;
    std::unique_ptr<UiRenderer> _ui;
    void DrawAds(int x, int y, int w, int h);
    Rect _adClose;
    int _hook = 0;
    bool _everyFrame = false;
    bool _attached = false;
    int _drawCalls = 0;
    bool _drawn = false;
};

}  // namespace engine
