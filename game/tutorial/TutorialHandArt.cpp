/*
 * Paints the pointing hand from distance functions instead of loading a picture. Draw tests sample
 * points of each pixel against a back-to-front list of shapes and turns the distances into fill,
 * outline or nothing. Hand wraps the result in a shared sprite. FingertipPivot uses the same tip
 * constants that place the index finger, so the shape and its pivot move together.
 */
#include "game/tutorial/TutorialHandArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/ImageCache.h"
#include "engine/core/Color.h"
#include "engine/scene3d/Sprite.h"
#include "engine/scene3d/Texture2D.h"

namespace {

using engine::Color;

// Pixel coordinates, y from the top; a distance below zero is inside the shape.
float Capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float vx = bx - ax, vy = by - ay;
    // The nearest point's place along the segment, 0 at a and 1 at b; the clamp rounds the ends.
    // The two points must differ, or this divides by zero. For the index finger, from (50, 18) to
    // (50, 84) with radius 13, the point (50, 5) gives t = 0 and distance 13 - 13 = 0: the tip
    // lies on the edge.
    const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(x - ax - t * vx, y - ay - t * vy) - r;
}

// The half sizes hx and hy include the rounded corners. For the palm, centre x 76 and hx 38, the
// point (114, 106) gives qx = 16 and qy = -12, so 16 + 0 - 16 = 0: the right edge is at x 114.
float RoundedBox(float x, float y, float cx, float cy, float hx, float hy, float r) {
    const float qx = std::fabs(x - cx) - hx + r, qy = std::fabs(y - cy) - hy + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

constexpr float kTipX = 50, kTipY = 5;
constexpr float kOutline = 4.5f;

// The distance is a plain function pointer, so the lambdas in the table cannot capture anything.
struct Part {
    float (*distance)(float x, float y);
    Color fill;
};

const Color kSkin(1.0f, 0.91f, 0.82f, 1);
const Color kCuff(0.91f, 0.27f, 0.42f, 1);
const Color kLine(0.16f, 0.1f, 0.12f, 1);

// Back to front: each part's outline is drawn over the parts before it, which draws the creases
// between the fingers.
const Part kParts[] = {
    {[](float x, float y) { return Capsule(x, y, kTipX, kTipY + 13, kTipX, 84, 13); }, kSkin},  // index finger
    {[](float x, float y) { return Capsule(x, y, 75, 72, 77, 84, 12); }, kSkin},                 // middle finger
    {[](float x, float y) { return Capsule(x, y, 97, 77, 98, 88, 11); }, kSkin},                 // ring finger
    {[](float x, float y) { return Capsule(x, y, 114, 86, 113, 96, 9); }, kSkin},                // little finger
    {[](float x, float y) { return RoundedBox(x, y, 76, 106, 38, 28, 16); }, kSkin},             // palm
    {[](float x, float y) { return Capsule(x, y, 48, 112, 24, 88, 12); }, kSkin},                // thumb
    {[](float x, float y) { return RoundedBox(x, y, 78, 145, 34, 13, 6); }, kCuff},              // cuff
};

engine::Image Draw() {
    engine::Texture2D canvas(TutorialHandArt::WIDTH, TutorialHandArt::HEIGHT, "TutorialHand");
    for (int py = 0; py < TutorialHandArt::HEIGHT; ++py)
        for (int px = 0; px < TutorialHandArt::WIDTH; ++px) {
            // 3 x 3 samples a pixel, for smooth edges.
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < 3; ++sy)
                for (int sx = 0; sx < 3; ++sx) {
                    // Samples sit at 1/6, 1/2 and 5/6 of the pixel.
                    const float x = static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / 3;
                    const float y = static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / 3;
                    Color c(0, 0, 0, 0);
                    for (const Part& part : kParts) {
                        const float d = part.distance(x, y);
                        // The outline is taken inward from the edge, so it does not widen the
                        // part: a finger of radius 13 keeps 8.5 of fill on each side of its axis.
                        // Outside the part, the colour of the parts behind it stays.
                        if (d <= -kOutline) c = part.fill;
                        else if (d <= 0) c = kLine;
                    }
                    // Weighting by alpha keeps empty samples from darkening the edge. With 3 of 9
                    // samples on the outline, the pixel gets the full line colour at alpha 3/9.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            canvas.SetPixel(px, py, a > 0 ? Color(r / a, g / a, b / a, a / 9) : Color(1, 1, 1, 0));
        }
    return canvas.image();
}

}  // namespace

std::shared_ptr<engine::Sprite> TutorialHandArt::Hand() {
    // A weak reference, so the cache does not keep the sprite alive; once the last holder lets go,
    // the next call builds a new one.
    static std::weak_ptr<engine::Sprite> cached;
    if (auto s = cached.lock()) return s;
    auto picture = engine::ImageCache::Drawn("TutorialHand", Draw);
    auto sprite = engine::Sprite::Create(std::make_shared<engine::Texture2D>(engine::Image(*picture), "TutorialHand"),
                                         "TutorialHand");
    cached = sprite;
    return sprite;
}

engine::Vector2 TutorialHandArt::FingertipPivot() {
    // Gives about (0.39, 0.97); y is flipped because the drawing counts it from the top.
    return {kTipX / WIDTH, 1.0f - kTipY / HEIGHT};
}
