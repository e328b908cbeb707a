/*
 * Draws the settings icons from geometry instead of loading picture files. Each shape function
 * tells whether a point lies inside its symbol; Draw samples it over the whole picture, layers
 * disc, symbol and strike, and keeps the result in the image cache under the icon's name. The
 * public methods hold weak references to the sprites: while these live, a call returns the same
 * ones, and afterwards it builds new ones from the cached pictures.
 */
#include "game/screens/SettingsIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/assets/ImageCache.h"
#include "engine/core/Color.h"
#include "engine/scene3d/Sprite.h"
#include "engine/scene3d/Texture2D.h"

namespace {

// The shapes use fixed coordinates made for this size, with the centre at (64, 64), so changing it
// alone would crop them or leave them off centre.
constexpr int N = 128;
constexpr float kPi = 3.14159265f;
using Shape = std::function<bool(float x, float y)>;  // pixel coordinates, y from the top

bool InRect(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
bool InEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1;
}
// Projects the point onto the line and clamps the fraction to 0..1, so a point past an end is
// measured to that end and a stroke gets round caps. The two ends must differ, or the division is
// by zero.
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
    const float vx = bx - ax, vy = by - ay;
    const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(x - ax - t * vx, y - ay - t * vy);
}

bool Music(float x, float y) {
    // The beam slants to meet both stems: its top is 36 at x = 50 and 28 at x = 100.
    const float beamTop = 36 - (x - 50) * 8 / 50;
    return InEllipse(x, y, 42, 92, 14, 10) || InEllipse(x, y, 86, 84, 14, 10) || InRect(x, y, 50, 36, 56, 92) ||
           InRect(x, y, 94, 28, 100, 84) || (x >= 50 && x <= 100 && y >= beamTop && y <= beamTop + 12);
}

bool Speaker(float x, float y) {
    if (InRect(x, y, 28, 50, 48, 78)) return true;
    // The cone widens by 0.9 pixels up and down for each pixel to the right: at x = 70 it spans y
    // 30.2 to 97.8.
    if (x >= 48 && x <= 70 && y >= 50 - (x - 48) * 0.9f && y <= 78 + (x - 48) * 0.9f) return true;
    if (x <= 74) return false;
    const float r = std::hypot(x - 70, y - 64);
    const float a = std::fabs(std::atan2(y - 64, x - 70));
    // Two rings around (70, 64), cut down to the 45 degrees on either side of straight right, make
    // the sound waves.
    return a < kPi / 4 && ((r >= 14 && r <= 20) || (r >= 28 && r <= 34));
}

bool Vibration(float x, float y) {
    const bool body = InRect(x, y, 46, 28, 82, 100) && !InRect(x, y, 53, 37, 75, 88);
    const bool button = InEllipse(x, y, 64, 94, 3, 3);
    const bool waves = InRect(x, y, 30, 46, 36, 82) || InRect(x, y, 92, 46, 98, 82) || InRect(x, y, 18, 56, 23, 72) ||
                       InRect(x, y, 105, 56, 110, 72);
    return (body && !button) || waves;
}

bool Gear(float x, float y) {
    const float r = std::hypot(x - 64, y - 64);
    const float a = std::atan2(y - 64, x - 64);
    // The cosine peaks eight times a turn, giving eight teeth of radius 56 with gaps at 44. A
    // threshold above zero makes the teeth a little narrower than the gaps.
    const float tooth = std::cos(8 * a) > 0.1f ? 56.0f : 44.0f;
    return r <= tooth && r >= 18;
}

std::shared_ptr<engine::Sprite> Draw(const std::string& name, engine::Color disc, const Shape& symbol, bool struck) {
    // Drawn once a process (the name tells the icons apart); each scene gets its own texture.
    auto picture = engine::ImageCache::Drawn("SettingsIcon/" + name, [&] {
        engine::Texture2D drawn(N, N, name);
        auto* tex = &drawn;
        for (int py = 0; py < N; ++py)
            for (int px = 0; px < N; ++px) {
                // 3 x 3 samples a pixel, for smooth edges.
                float r = 0, g = 0, b = 0, a = 0;
                for (int sy = 0; sy < 3; ++sy)
                    for (int sx = 0; sx < 3; ++sx) {
                        const float x = px + (sx + 0.5f) / 3, y = py + (sy + 0.5f) / 3;
                        engine::Color c(0, 0, 0, 0);
                        if (disc.a > 0 && std::hypot(x - 64, y - 64) <= 62) c = disc;
                        if (symbol(x, y)) c = engine::Color::white();
                        if (struck && std::hypot(x - 64, y - 64) <= 62) {
                            const float d = SegmentDistance(x, y, 26, 26, 102, 102);
                            // The wider band in the disc's colour goes first, leaving a 6 pixel
                            // gap on each side of the white line, which would otherwise merge with
                            // the white symbol.
                            if (d <= 12) c = disc;
                            if (d <= 6) c = engine::Color::white();
                        }
                        r += c.r * c.a;
                        g += c.g * c.a;
                        b += c.b * c.a;
                        a += c.a;
                    }
                // Colour is averaged over the covered samples but alpha over all nine: 3 opaque
                // white samples give white at alpha 1/3, not a darkened edge. A pixel with no
                // coverage is handled apart, as it would divide by zero.
                const engine::Color out = a > 0 ? engine::Color(r / a, g / a, b / a, a / 9) : engine::Color(1, 1, 1, 0);
                tex->SetPixel(px, py, out);
            }
        return drawn.image();
    });
    return engine::Sprite::Create(std::make_shared<engine::Texture2D>(engine::Image(*picture), name), name);
}

}  // namespace

std::shared_ptr<engine::Sprite> SettingsIcons::Gear() {
    static std::weak_ptr<engine::Sprite> cached;
    if (auto s = cached.lock()) return s;
    // The leading colons pick the shape function over this method of the same name; the zero alpha
    // leaves out the disc.
    auto s = Draw("GearIcon", engine::Color(0, 0, 0, 0), ::Gear, false);
    cached = s;
    return s;
}

std::vector<std::shared_ptr<engine::Sprite>> SettingsIcons::TogglePictures() {
    static std::vector<std::weak_ptr<engine::Sprite>> cached;
    std::vector<std::shared_ptr<engine::Sprite>> out;
    for (const auto& w : cached)
        if (auto s = w.lock()) out.push_back(s);
    // Callers pick pictures by index, so a partly surviving set is dropped and rebuilt whole; a
    // missing one would shift those after it.
    if (out.size() == 6) return out;
    out.clear();
    const engine::Color off(0.42f, 0.42f, 0.47f, 1), on(0.91f, 0.27f, 0.42f, 1);
    const Shape symbols[3] = {Music, Speaker, Vibration};
    const char* names[3] = {"Music", "Sounds", "Vibration"};
    for (int i = 0; i < 3; ++i) {
        out.push_back(Draw(std::string(names[i]) + "Off", off, symbols[i], true));
        out.push_back(Draw(std::string(names[i]) + "On", on, symbols[i], false));
    }
    cached.assign(out.begin(), out.end());
    return out;
}
