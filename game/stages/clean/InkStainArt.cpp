#include "game/stages/clean/InkStainArt.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/ImageCache.h"
#include "engine/scene3d/Texture2D.h"

namespace {

struct Blob {
    float x, y, rx, ry, strength;
};

// Sum of soft elliptic blobs, as alpha over a fixed ink colour.
std::shared_ptr<engine::Texture2D> Paint(const std::vector<Blob>& blobs, int size, engine::Color ink, float edge,
                                         const std::string& name) {
    // The name holds the seed and the kind: drawn once a process, each caller gets its own texture.
    auto picture = engine::ImageCache::Drawn(name + "/" + std::to_string(size), [&] {
        engine::Texture2D tex(size, size, name);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                float field = 0;
                for (const Blob& b : blobs) {
                    const float dx = (x + 0.5f - b.x) / b.rx, dy = (y + 0.5f - b.y) / b.ry;
                    field += b.strength * std::exp(-(dx * dx + dy * dy) * 2.0f);
                }
                // A soft threshold turns the field into a stain with a slightly fuzzy rim.
                const float a = std::clamp((field - 0.5f) / edge, 0.0f, 1.0f);
                tex.SetPixel(x, y, engine::Color(ink.r, ink.g, ink.b, a * ink.a));
            }
        return tex.image();
    });
    return std::make_shared<engine::Texture2D>(engine::Image(*picture), name);
}

}  // namespace

std::shared_ptr<engine::Texture2D> InkStainArt::Dirt(uint32_t seed, int size) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0, 1);
    const float s = float(size);
    std::vector<Blob> blobs;
    for (int i = 0; i < 9; ++i)
        blobs.push_back({s * (0.2f + 0.6f * u(rng)), s * (0.2f + 0.6f * u(rng)), s * (0.05f + 0.08f * u(rng)),
                         s * (0.04f + 0.07f * u(rng)), 0.6f + 0.5f * u(rng)});
    // Smears: rows of small blobs along a slanted line, as a wiping finger leaves them.
    for (int k = 0; k < 3; ++k) {
        const float x0 = s * (0.15f + 0.5f * u(rng)), y0 = s * (0.2f + 0.6f * u(rng)), dx = s * (0.04f + 0.03f * u(rng));
        for (int j = 0; j < 6; ++j) blobs.push_back({x0 + dx * j, y0 + dx * 0.35f * j, s * 0.03f, s * 0.02f, 0.9f});
    }
    for (int i = 0; i < 14; ++i)
        blobs.push_back({s * (0.1f + 0.8f * u(rng)), s * (0.1f + 0.8f * u(rng)), s * 0.012f, s * 0.012f, 1.0f});
    return Paint(blobs, size, engine::Color(0.07f, 0.06f, 0.09f, 0.85f), 0.9f, "InkDirt_" + std::to_string(seed));
}

std::shared_ptr<engine::Texture2D> InkStainArt::Splat(uint32_t seed, int size) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0, 1);
    const float s = float(size), c = s * 0.5f;
    std::vector<Blob> blobs{{c, c, s * 0.2f, s * 0.2f, 1.2f}};
    for (int i = 0; i < 7; ++i) {
        const float angle = u(rng) * 6.2831853f, reach = s * (0.18f + 0.2f * u(rng)), r = s * (0.03f + 0.05f * u(rng));
        blobs.push_back({c + std::cos(angle) * reach, c + std::sin(angle) * reach, r, r, 1.0f});
    }
    return Paint(blobs, size, engine::Color(1, 1, 1, 1), 0.2f, "InkSplat_" + std::to_string(seed));
}
