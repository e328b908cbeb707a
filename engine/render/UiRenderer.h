#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/GpuProgram.h"
#include "engine/render/GpuTextures.h"
#include "engine/render/QuadBatch.h"

namespace engine {
namespace ui {
class Image;
class Text;
class Graphic;
}  // namespace ui

// Draws the interface canvases over the scene, in screen pixels: images (simple, sliced,
// filled), texts through the glyph atlas, canvas-group alpha, rectangle masks as scissors.
class UiRenderer {
public:
    UiRenderer(const char* glslHeader, GpuTextures& textures, FontAtlas& fonts);
    // Draws into the viewport (x, y, width, height); the canvas works in its pixels.
    void Render(int x, int y, int width, int height);
    int drawCalls() const { return _batch.drawCalls(); }

    // Plain shapes over everything (the ad overlay), in view pixels with y up; between
    // BeginOverlay and EndOverlay.
    void BeginOverlay(int x, int y, int width, int height);
    void FillRect(Rect r, Color c);
    // `align`: 0 left, 1 centre, 2 right; the text is centred vertically in `r`.
    void Label(const std::string& text, Rect r, int pixelSize, Color c, int align = 1);
    void EndOverlay();

private:
    // How the pressed widgets at and above a graphic show it: scaled about their centres, tinted.
    struct Press {
        int count = 0;
        Vector2 centre[4];
        float scale[4];
        float tint = 1;
        Vector3 Apply(Vector3 p) const;
    };
    static Press PressOf(const ui::Graphic& g);

    void DrawImage(const ui::Image& image, const Press& press);
    void DrawText(const ui::Text& text, const Press& press);
    void ApplyMask(const ui::Graphic& g, int width, int height);
    // One line of text from the glyph atlas, its pen starting at x under the line's top.
    void Glyphs(unsigned texture, const std::string& line, float x, float lineTop, int pixelSize, Color c);

    GpuTextures& _textures;
    FontAtlas& _fonts;
    GpuProgram _program;
    QuadBatch _batch;
    bool _scissor = false;
    int _sx = 0, _sy = 0, _sw = 0, _sh = 0;
    int _vx = 0, _vy = 0;
};

}  // namespace engine
