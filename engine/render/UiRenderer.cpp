/*
 * Turns the interface's widgets into textured quads, queued in one batch and drawn with one unlit
 * program in viewport pixels, y up. For each graphic, in draw order, Render sets the scissor,
 * gathers the press effect from its ancestors, then hands both to the image or text path, which
 * add quads to the batch. Since quads wait in the batch, it must be flushed before any GL state
 * they depend on changes. The overlay calls use the same batch and program, but outside Render:
 * begin, queue shapes and labels, then end, which draws them.
 */
#include "engine/render/UiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/render/Shaders.h"
#include "engine/scene3d/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GradientTint.h"
#include "engine/ui/Image.h"
#include "engine/ui/PressFeedback.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

using UiImage = ui::Image;
using ui::Text;

// Textures and fonts are kept as references, so both must outlive this object.
UiRenderer::UiRenderer(const char* header, GpuTextures& textures, FontAtlas& fonts)
    : _textures(textures), _fonts(fonts), _program(header, shaders::kUnlitVertex, shaders::kUnlitFragment, "interface") {}

// Depth testing is off, so whatever is queued later covers what came before. The viewport origin
// is stored because glScissor takes framebuffer coordinates, while the widgets' rectangles are
// relative to the viewport.
void UiRenderer::Render(int vx, int vy, int width, int height) {
    _vx = vx;
    _vy = vy;
    _batch.ResetStats();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(vx, vy, width, height);
    _batch.Begin(&_program, Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1));
    // The cached state and the real GL state are reset together. If they disagreed, ApplyMask
    // could take its early return and leave the wrong clipping in force.
    _scissor = false;
    glDisable(GL_SCISSOR_TEST);
    for (ui::Canvas* canvas : ui::Canvas::ActiveCanvases()) {
        if (!canvas->isRootCanvas()) continue;
        for (ui::Graphic* g : canvas->GraphicsInDrawOrder()) {
            if (!g->isActiveAndEnabled()) continue;
            ApplyMask(*g, width, height);
            const Press press = PressOf(*g);
            if (auto* img = dynamic_cast<UiImage*>(g)) DrawImage(*img, press);
            else if (auto* txt = dynamic_cast<Text*>(g)) DrawText(*txt, press);
        }
    }
    // The last quads still need the scissor of their own mask, so they are drawn before it is
    // switched off.
    _batch.Flush();
    glDisable(GL_SCISSOR_TEST);
}

// Walks from the graphic itself up to the root, so entries are stored innermost first. Tints of
// all active feedbacks multiply together: 0.9 inside 0.8 gives 0.72.
UiRenderer::Press UiRenderer::PressOf(const ui::Graphic& g) {
    Press p;
    for (GameObject* o = g.gameObject(); o; o = o->parent()) {
        auto* b = o->GetComponent<ui::PressFeedback>();
        if (!b || !b->isActiveAndEnabled()) continue;
        const float k = b->pressScale();
        p.tint *= b->pressTint();
        // The tint is already taken by now; only the scale is left out, either because it changes
        // nothing or because the four slots are full.
        if (k == 1.0f || p.count == 4) continue;
        auto* rt = dynamic_cast<ui::RectTransform*>(o->transform());
        if (!rt) continue;
        p.centre[p.count] = rt->screenCenter();
        p.scale[p.count++] = k;
    }
    return p;
}

// Scales about each stored centre in turn, innermost first, so an outer widget also scales the
// result of the inner ones. With centre 100 and scale 0.9, x = 120 becomes 100 + 20 * 0.9 = 118.
Vector3 UiRenderer::Press::Apply(Vector3 v) const {
    for (int i = 0; i < count; ++i) {
        v.x = centre[i].x + (v.x - centre[i].x) * scale[i];
        v.y = centre[i].y + (v.y - centre[i].y) * scale[i];
    }
    return v;
}

// Changes the scissor only when the wanted clip differs from the current one, so neighbouring
// graphics under the same mask stay in one batch.
void UiRenderer::ApplyMask(const ui::Graphic& g, int width, int height) {
    // The nearest rectangle mask above the graphic clips it (scroll views).
    bool want = false;
    Rect clip;
    for (GameObject* p = g.gameObject()->parent(); p; p = p->parent()) {
        auto* mask = p->GetComponent<ui::RectMask2D>();
        auto* rt = dynamic_cast<ui::RectTransform*>(p->transform());
        if (!mask || !mask->isActiveAndEnabled() || !rt) continue;
        clip = rt->screenRect();
        want = true;
        break;
    }
    int x = 0, y = 0, w = width, h = height;
    if (want) {
        // Edges round outwards, so partly covered pixels stay visible, and are kept within the
        // viewport. A clip from 10.4 to 50.2 gives x = 10 and w = 51 - 10 = 41.
        x = std::clamp(static_cast<int>(std::floor(clip.x)), 0, width);
        y = std::clamp(static_cast<int>(std::floor(clip.y)), 0, height);
        w = std::clamp(static_cast<int>(std::ceil(clip.xMax())), 0, width) - x;
        h = std::clamp(static_cast<int>(std::ceil(clip.yMax())), 0, height) - y;
    }
    if (want == _scissor && (!want || (x == _sx && y == _sy && w == _sw && h == _sh))) return;
    // Quads already queued belong to the previous clip, so they must be drawn before the scissor
    // changes.
    _batch.Flush();
    _scissor = want;
    _sx = x, _sy = y, _sw = w, _sh = h;
    if (want) {
        glEnable(GL_SCISSOR_TEST);
        // glScissor rejects negative sizes with an error and would keep the old box, hence the
        // floor at zero.
        glScissor(_vx + x, _vy + y, std::max(0, w), std::max(0, h));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

namespace {

// Bilinear point inside the quad given by corners bl, tl, tr, br (the RectTransform order).
Vector3 At(const Vector3 c[4], float u, float v) {
    // u runs along the bottom and top edges, then v runs between them, so sub-rectangles follow a
    // rotated or scaled widget too.
    Vector3 bottom = Vector3::LerpUnclamped(c[0], c[3], u);
    Vector3 top = Vector3::LerpUnclamped(c[1], c[2], u);
    return Vector3::LerpUnclamped(bottom, top, v);
}

}  // namespace

// Draws the image in one of four ways: nine-slice, straight fill, radial fill or a single quad.
// The press effect is applied to the corners first, so every way inherits it.
void UiRenderer::DrawImage(const UiImage& img, const Press& press) {
    auto* rt = img.rectTransform();
    if (!rt) return;
    Vector3 wc[4];
    rt->GetWorldCorners(wc);  // bl, tl, tr, br
    for (auto& c : wc) c = press.Apply(c);
    Color col = img.drawColor();
    col.r *= press.tint, col.g *= press.tint, col.b *= press.tint;
    if (col.a <= 0.001f) return;
    // Images without a sprite texture use the white one, so they need no other program or special
    // case.
    unsigned tex = _textures.white();
    float su0 = 0, su1 = 1, svTop = 0, svBottom = 1;  // texture coordinates of the sprite rect
    float tw = 1, th = 1;
    const Sprite* sp = img.sprite.get();
    if (sp && sp->texture()) {
        tex = _textures.Get(sp->texture());
        tw = static_cast<float>(sp->texture()->width());
        th = static_cast<float>(sp->texture()->height());
        // The sprite's pixel rectangle becomes a fraction of the texture: x = 16 and width 32 in a
        // 64 pixel texture give 0.25 to 0.75. The rectangle's y edge maps to the top of the
        // widget.
        su0 = sp->rect().x / tw;
        su1 = (sp->rect().x + sp->rect().width) / tw;
        svTop = sp->rect().y / th;
        svBottom = (sp->rect().y + sp->rect().height) / th;
    }
    const auto* grad = img.gameObject()->GetComponent<ui::GradientTint>();
    auto colorAt = [&](float u, float v) {
        if (!grad || !grad->isActiveAndEnabled()) return col;
        float t = grad->direction == ui::GradientTint::Direction::Vertical ? v : u;
        return col * grad->Evaluate(t);
    };
    // One sub-rectangle of the widget (u, v in 0..1 of the rect) with its texture rectangle.
    auto emit = [&](float u0, float v0, float u1, float v1, float tu0, float tv0, float tu1, float tv1) {
        // Corners go round the quad as bottom left, bottom right, top right, top left, unlike the
        // order in wc. Positions, texture coordinates and colours must all keep this order.
        Vector3 q[4] = {At(wc, u0, v0), At(wc, u1, v0), At(wc, u1, v1), At(wc, u0, v1)};
        float uv[8] = {tu0, tv0, tu1, tv0, tu1, tv1, tu0, tv1};
        Color cs[4] = {colorAt(u0, v0), colorAt(u1, v0), colorAt(u1, v1), colorAt(u0, v1)};
        _batch.Quad(tex, q, uv, cs);
    };
    auto texU = [&](float u) { return su0 + (su1 - su0) * u; };
    auto texV = [&](float v) { return svBottom + (svTop - svBottom) * v; };  // v up on screen

    if (img.type == UiImage::Type::Sliced && sp && !sp->border().empty()) {
        // Nine-slice: corners keep their pixel size (in canvas units), the middle stretches.
        Rect r = rt->rect();
        float scale = rt->canvas() ? 1.0f : 1.0f;
        const SpriteBorder& b = sp->border();
        // Border widths as fractions of the widget: 20 units in a width of 200 give 0.1. An empty
        // side gives 0 rather than a division by zero.
        float wl = r.width > 0 ? b.left * scale / r.width : 0, wr = r.width > 0 ? b.right * scale / r.width : 0;
        float hb = r.height > 0 ? b.bottom * scale / r.height : 0, ht = r.height > 0 ? b.top * scale / r.height : 0;
        // When opposite borders don't fit, both shrink by the same factor. Borders of 30 and 30 in
        // a width of 40 give 0.75 each, scaled by 2/3 to 0.5, and the middle column vanishes.
        float fx = wl + wr > 1 ? 1 / (wl + wr) : 1, fy = hb + ht > 1 ? 1 / (hb + ht) : 1;
        wl *= fx, wr *= fx, hb *= fy, ht *= fy;
        float xs[4] = {0, wl, 1 - wr, 1}, ys[4] = {0, hb, 1 - ht, 1};
        float sw = sp->rect().width, sh = sp->rect().height;
        // Texture cuts depend on the sprite alone, so squeezed corners still show the whole corner
        // picture.
        float txs[4] = {0, b.left / sw, 1 - b.right / sw, 1}, tys[4] = {0, b.bottom / sh, 1 - b.top / sh, 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    emit(xs[i], ys[j], xs[i + 1], ys[j + 1], texU(txs[i]), texV(tys[j]), texU(txs[i + 1]), texV(tys[j + 1]));
        return;
    }
    // A full image skips this and is drawn as a plain quad below.
    if (img.type == UiImage::Type::Filled && img.fillAmount() < 1.0f) {
        float f = img.fillAmount();
        if (f <= 0) return;
        switch (img.fillMethod) {
            case UiImage::FillMethod::Horizontal: {
                bool fromRight = img.fillOrigin == 1;
                // Position and texture use the same range, so the fill uncovers the picture
                // instead of squeezing it. A fill of 0.25 from the right covers 0.75 to 1.
                float a = fromRight ? 1 - f : 0, b = fromRight ? 1 : f;
                emit(a, 0, b, 1, texU(a), texV(0), texU(b), texV(1));
                return;
            }
            case UiImage::FillMethod::Vertical: {
                bool fromTop = img.fillOrigin == 1;
                float a = fromTop ? 1 - f : 0, b = fromTop ? 1 : f;
                emit(0, a, 1, b, texU(0), texV(a), texU(1), texV(b));
                return;
            }
            default: {
                // Radial fills: a fan of thin slices from the centre, as degenerate quads.
                const int slices = std::max(3, static_cast<int>(std::ceil(64 * f)));
                float start = Mathf::PI * 0.5f;  // from the top
                if (img.fillOrigin == 1) start = 0;
                else if (img.fillOrigin == 2) start = -Mathf::PI * 0.5f;
                else if (img.fillOrigin == 3) start = Mathf::PI;
                // Angles grow anticlockwise with y up, so a clockwise fill has a negative span.
                float span = 2 * Mathf::PI * f * (img.fillClockwise ? -1.0f : 1.0f);
                auto edge = [&](float ang) {
                    float dx = std::cos(ang), dy = std::sin(ang);
                    // Dividing by the larger component pushes the point from the circle out to the
                    // square's edge: 45 degrees lands on the corner (1, 1).
                    float m = std::max(std::fabs(dx), std::fabs(dy));
                    return Vector2{0.5f + 0.5f * dx / m, 0.5f + 0.5f * dy / m};
                };
                for (int i = 0; i < slices; ++i) {
                    Vector2 p0 = edge(start + span * i / slices), p1 = edge(start + span * (i + 1) / slices);
                    // First and last corners are both the centre, so the quad collapses to a
                    // triangle and can share the batch.
                    Vector3 q[4] = {At(wc, 0.5f, 0.5f), At(wc, p0.x, p0.y), At(wc, p1.x, p1.y), At(wc, 0.5f, 0.5f)};
                    float uv[8] = {texU(0.5f), texV(0.5f), texU(p0.x), texV(p0.y), texU(p1.x), texV(p1.y), texU(0.5f), texV(0.5f)};
                    Color cs[4] = {colorAt(0.5f, 0.5f), colorAt(p0.x, p0.y), colorAt(p1.x, p1.y), colorAt(0.5f, 0.5f)};
                    _batch.Quad(tex, q, uv, cs);
                }
                return;
            }
        }
    }
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    // Shrinks the quad on one axis and centres it, with the whole sprite still shown. A 100 by 50
    // sprite in a square widget has want = 2 and have = 1, so k = 0.5 and v runs from 0.25 to
    // 0.75.
    if (img.preserveAspect && sp && sp->rect().height > 0) {
        Rect r = rt->rect();
        float want = sp->rect().width / sp->rect().height, have = r.height > 0 ? r.width / r.height : want;
        if (have > want) {
            float k = want / have;
            u0 = 0.5f - k / 2, u1 = 0.5f + k / 2;
        } else if (have > 0) {
            float k = have / want;
            v0 = 0.5f - k / 2, v1 = 0.5f + k / 2;
        }
    }
    emit(u0, v0, u1, v1, texU(0), texV(0), texU(1), texV(1));
}

// Picks a pixel size, breaks the text into lines, shrinks both if asked, then places each line by
// the alignment.
void UiRenderer::DrawText(const Text& t, const Press& press) {
    auto* rt = t.rectTransform();
    if (!rt || t.text().empty()) return;
    Color col = t.drawColor();
    if (col.a <= 0.001f) return;
    col.r *= press.tint, col.g *= press.tint, col.b *= press.tint;
    Rect r = rt->screenRect();
    // A press moves the text with its button but keeps its size and wrapping (no glyphs
    // rasterised per frame of the animation).
    if (press.count > 0) {
        // Only the shift of the rectangle's centre is used. With a button centre of 100 and scale
        // 0.9, a label centred at 120 moves by -2.
        const Vector3 c{r.center().x, r.center().y, 0}, moved = press.Apply(c);
        r.x += moved.x - c.x;
        r.y += moved.y - c.y;
    }
    Vector3 wc[4];
    rt->GetWorldCorners(wc);
    // Text size in pixels: the canvas scale is already in the rectangle's screen size.
    float scale = rt->rect().height > 0 ? r.height / rt->rect().height : 1.0f;
    // A rectangle 40 units high that covers 80 pixels gives scale 2, so font size 18 is rasterised
    // at 36 pixels.
    int px = std::max(4, static_cast<int>(std::lround(t.fontSize * scale)));

    // Greedy word wrap over the rectangle's width.
    std::vector<std::string> lines;
    // Reads px by reference, so every new layout after shrinking measures at the current size.
    auto fits = [&](const std::string& s) { return !t.wrap || _fonts.Measure(s, px) <= r.width + 0.5f; };
    auto layout = [&]() {
        lines.clear();
        std::string text = t.text(), line, word;
        auto flushWord = [&]() {
            if (word.empty()) return;
            std::string candidate = line.empty() ? word : line + " " + word;
            // A word goes to the next line only if the current one has content. A single word
            // wider than the rectangle therefore keeps a line to itself and is not split.
            if (!line.empty() && !fits(candidate)) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            word.clear();
        };
        // Going byte by byte cannot cut a character, as UTF-8 never uses the space or newline byte
        // inside a longer sequence. Runs of spaces collapse to one, while each newline ends a line
        // even if it is empty.
        for (char ch : text) {
            if (ch == '\n') {
                flushWord();
                lines.push_back(line);
                line.clear();
            } else if (ch == ' ') {
                flushWord();
            } else {
                word += ch;
            }
        }
        flushWord();
        lines.push_back(line);
    };
    layout();
    int lineH = _fonts.LineHeight(px);
    if (t.autoSize) {
        int minPx = std::max(4, static_cast<int>(std::lround(t.minFontSize * scale)));
        // Shrinks by about a tenth while the block is too tall or a line too wide: 40, 36, 32, 28.
        // Integer division makes every step smaller, so the loop ends at minPx at the latest.
        // Wrapping is redone each time because smaller words may share a line.
        while (px > minPx && (lineH * static_cast<int>(lines.size()) > r.height ||
                              std::any_of(lines.begin(), lines.end(), [&](auto& l) { return _fonts.Measure(l, px) > r.width; }))) {
            px = std::max(minPx, px * 9 / 10);
            lineH = _fonts.LineHeight(px);
            layout();
        }
    }
    // Alignment counts row by row in threes: 5 gives column 2 and row 1, the right middle.
    int a = static_cast<int>(t.alignment);
    int col3 = a % 3, row3 = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float blockH = static_cast<float>(lineH * static_cast<int>(lines.size()));
    // y points up, so top is the upper edge of the whole block and later lines are subtracted from
    // it.
    float top = row3 == 0 ? r.yMax() : row3 == 1 ? r.center().y + blockH / 2 : r.y + blockH;
    for (auto& line : lines) _fonts.Measure(line, px);  // every glyph is in the atlas before it uploads
    unsigned tex = _textures.Get(_fonts.texture());
    // Glyphs from the atlas are placed relative to the rectangle's rotation-free frame; rotated
    // labels are rare enough to draw unrotated.
    (void)wc;
    for (size_t li = 0; li < lines.size(); ++li) {
        const std::string& line = lines[li];
        float w = _fonts.Measure(line, px);
        float x = col3 == 0 ? r.x : col3 == 1 ? r.center().x - w / 2 : r.xMax() - w;
        float lineTop = top - static_cast<float>(lineH) * static_cast<float>(li);
        Glyphs(tex, line, x, lineTop, px, col);
    }
}

}  // namespace engine

namespace engine {

// Leaves the batch open for the shapes that follow. Its statistics are not reset here, only in
// Render.
void UiRenderer::BeginOverlay(int vx, int vy, int width, int height) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(vx, vy, width, height);
    _batch.Begin(&_program, Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1));
}

// Only queues the rectangle; EndOverlay makes sure it is drawn.
void UiRenderer::FillRect(Rect r, Color c) {
    Vector3 q[4] = {{r.x, r.y, 0}, {r.xMax(), r.y, 0}, {r.xMax(), r.yMax(), 0}, {r.x, r.yMax(), 0}};
    float uv[8] = {0, 1, 1, 1, 1, 0, 0, 0};
    _batch.Quad(_textures.white(), q, uv, c);
}

void UiRenderer::Label(const std::string& text, Rect r, int px, Color c, int align) {
    // Measuring comes before fetching the texture, so the label's glyphs are in the atlas when it
    // uploads.
    float w = _fonts.Measure(text, px);
    unsigned tex = _textures.Get(_fonts.texture());
    float x = align == 0 ? r.x : align == 1 ? r.center().x - w / 2 : r.xMax() - w;
    float lineTop = r.center().y + static_cast<float>(_fonts.LineHeight(px)) / 2;
    Glyphs(tex, text, x, lineTop, px, c);
}

// The baseline lies one ascent below lineTop, and each glyph's top is measured up from it: lineTop
// 100, ascent 20 and top 14 put the glyph's upper edge at 94.
void UiRenderer::Glyphs(unsigned tex, const std::string& line, float x, float lineTop, int px, Color c) {
    const float ascent = static_cast<float>(_fonts.Ascent(px));
    for (uint32_t cp : FontAtlas::DecodeUtf8(line)) {
        const FontAtlas::Glyph& g = _fonts.Get(cp, px);
        if (g.width > 0 && g.height > 0) {
            // Quads snap to whole pixels so that atlas texels match screen pixels. The pen x
            // itself stays unrounded, so a fractional start does not add up to an error along the
            // line.
            float gx = std::round(x + static_cast<float>(g.left));
            float gyTop = std::round(lineTop - (ascent - static_cast<float>(g.top)));
            float gw = static_cast<float>(g.width), gh = static_cast<float>(g.height);
            Vector3 q[4] = {{gx, gyTop - gh, 0}, {gx + gw, gyTop - gh, 0}, {gx + gw, gyTop, 0}, {gx, gyTop, 0}};
            float uv[8] = {g.u0, g.v1, g.u1, g.v1, g.u1, g.v0, g.u0, g.v0};
            _batch.Quad(tex, q, uv, c);
        }
        // Glyphs without a bitmap, such as a space, draw nothing but still move the pen.
        x += static_cast<float>(g.advance);
    }
}

// Draws what is still queued; call it before other code changes the GL state set in BeginOverlay.
void UiRenderer::EndOverlay() { _batch.Flush(); }

}  // namespace engine
