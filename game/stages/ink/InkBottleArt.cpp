/*
 * Draws the bar's pictures pixel by pixel from distance functions and hands them out as shared
 * sprites. A picture describes its shapes as signed distances, and Canvas blends them into a
 * texture in call order, later shapes on top. Cached returns the living sprite on later requests:
 * its weak pointer finds the sprite, while KeptArt in the engine context keeps it alive. The
 * minimum of two distances joins two shapes, and subtracting a number from a line's distance gives
 * it thickness.
 */
#include "game/stages/ink/InkBottleArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/scene3d/Sprite.h"
#include "engine/scene3d/Texture2D.h"

namespace {

using Distance = std::function<float(float x, float y)>;  // signed distance in pixels, < 0 inside

// Corners are measured from the nearest point of the box shrunk by r, then r is taken off. In a 10
// by 10 box with r = 2, the point (0.5, 0.5) is 2.12 from (2, 2), so it lies 0.12 outside. Width
// and height must be at least 2r, since std::clamp needs its low bound not above its high one.
float RoundedBox(float x, float y, float x0, float y0, float x1, float y1, float r) {
    const float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    const float inside = std::min(std::min(x - x0, x1 - x), std::min(y - y0, y1 - y));
    if (x > x0 + r && x < x1 - r && y > y0 && y < y1) return -inside;
    if (y > y0 + r && y < y1 - r && x > x0 && x < x1) return -inside;
    return std::hypot(x - cx, y - cy) - r;
}

// Projects the point on the line and clamps t, so beyond either end the distance is to that end,
// which gives strokes round caps. The two ends must differ, or the division is by zero. The result
// is not signed until the caller subtracts half the stroke's thickness.
float Segment(float x, float y, float ax, float ay, float bx, float by) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t);
}

// Draws shapes one over the other, each anti-aliased by its distance.
class Canvas {
public:
    Canvas(int w, int h, const char* name) : _tex(std::make_shared<engine::Texture2D>(w, h, name)), _name(name) {
        _tex->Fill(engine::Color(1, 1, 1, 0));
    }
    void Draw(const Distance& d, engine::Color c) {
        for (int y = 0; y < _tex->height(); ++y)
            for (int x = 0; x < _tex->width(); ++x) {
                // Samples the pixel's centre and turns distance into coverage over one pixel: -0.5
                // or less is full, 0 is half and 0.5 or more is nothing. The shape's own alpha
                // then scales it.
                const float a = std::clamp(0.5f - d(x + 0.5f, y + 0.5f), 0.0f, 1.0f) * c.a;
                if (a <= 0) continue;
                const engine::Color under = _tex->GetPixel(x, y);
                const float out = a + under.a * (1 - a);
                // Divides by the resulting alpha because the texture stores colours not multiplied
                // by alpha. The cap's white streak at 0.25 over opaque 0.16 gives 0.25 + 0.16 x
                // 0.75 = 0.37, with alpha 1.
                auto mix = [&](float top, float bottom) { return out > 0 ? (top * a + bottom * under.a * (1 - a)) / out : 0; };
                _tex->SetPixel(x, y, engine::Color(mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b), out));
            }
    }
    std::shared_ptr<engine::Sprite> Sprite() { return engine::Sprite::Create(_tex, _name); }

private:
    std::shared_ptr<engine::Texture2D> _tex;
    std::string _name;
};

// The pictures drawn in this run, kept for the run: every level builds its ink bar again.
struct KeptArt {
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
};

template <class Make>
std::shared_ptr<engine::Sprite> Cached(std::weak_ptr<engine::Sprite>& cache, Make make) {
    if (auto s = cache.lock()) return s;
    auto s = make();
    cache = s;
    // Without an engine context nothing here holds the sprite, so it lasts as long as its callers
    // keep it and is drawn again after that.
    if (engine::EngineContext* context = engine::EngineContext::IfExists()) context->Get<KeptArt>().sprites.push_back(s);
    return s;
}

}  // namespace

std::shared_ptr<engine::Sprite> InkBottleArt::Glass() {
    static std::weak_ptr<engine::Sprite> cache;
    return Cached(cache, [] {
        Canvas c(120, 200, "InkBottleGlass");
        c.Draw([](float x, float y) {
            // Neck and body overlap between y 56 and 70, so their union has no seam.
            return std::min(RoundedBox(x, y, 40, 14, 80, 70, 6), RoundedBox(x, y, 6, 56, 114, 196, 30));
        }, engine::Color(1, 1, 1, 1));
        return c.Sprite();
    });
}

std::shared_ptr<engine::Sprite> InkBottleArt::Cap() {
    static std::weak_ptr<engine::Sprite> cache;
    return Cached(cache, [] {
        Canvas c(60, 40, "InkBottleCap");
        c.Draw([](float x, float y) { return RoundedBox(x, y, 2, 2, 58, 38, 8); }, engine::Color(0.16f, 0.15f, 0.18f, 1));
        c.Draw([](float x, float y) { return RoundedBox(x, y, 8, 6, 18, 34, 4); }, engine::Color(1, 1, 1, 0.25f));
        return c.Sprite();
    });
}

std::shared_ptr<engine::Sprite> InkBottleArt::Glint() {
    static std::weak_ptr<engine::Sprite> cache;
    return Cached(cache, [] {
        Canvas c(120, 200, "InkBottleGlint");
        c.Draw([](float x, float y) { return RoundedBox(x, y, 20, 78, 34, 170, 7); }, engine::Color(1, 1, 1, 0.45f));
        c.Draw([](float x, float y) { return RoundedBox(x, y, 22, 178, 98, 186, 4); }, engine::Color(0, 0, 0, 0.18f));
        return c.Sprite();
    });
}

std::shared_ptr<engine::Sprite> InkBottleArt::CheckMark() {
    static std::weak_ptr<engine::Sprite> cache;
    return Cached(cache, [] {
        Canvas c(64, 64, "InkCheckMark");
        c.Draw([](float x, float y) { return std::hypot(x - 32, y - 32) - 30; }, engine::Color(1, 1, 1, 1));
        // Four pixels smaller than the white disc below it, which leaves a white ring round the
        // green.
        c.Draw([](float x, float y) { return std::hypot(x - 32, y - 32) - 26; }, engine::Color(0.22f, 0.72f, 0.36f, 1));
        c.Draw([](float x, float y) { return std::min(Segment(x, y, 18, 33, 28, 43), Segment(x, y, 28, 43, 47, 22)) - 4.5f; },
               engine::Color(1, 1, 1, 1));
        return c.Sprite();
    });
}

std::shared_ptr<engine::Sprite> InkBottleArt::Chevron(bool right) {
    // One slot for each direction, since the two chevrons are separate pictures.
    static std::weak_ptr<engine::Sprite> cache[2];
    return Cached(cache[right ? 1 : 0], [right] {
        Canvas c(64, 96, right ? "InkChevronRight" : "InkChevronLeft");
        // The two x values add up to the width of 64, so swapping them mirrors the chevron.
        const float tip = right ? 46 : 18, back = right ? 18 : 46;
        c.Draw([=](float x, float y) { return std::min(Segment(x, y, back, 14, tip, 48), Segment(x, y, tip, 48, back, 82)) - 7; },
               engine::Color(1, 1, 1, 1));
        return c.Sprite();
    });
}
