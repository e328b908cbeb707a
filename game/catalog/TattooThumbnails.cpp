/*
 * Composes a design's mask and outline pictures into one square sprite for the pack bar. ForDesign
 * looks in a map of sprites kept for the current engine run; on a miss, Thumbnail resolves the
 * key, reads the pictures through LoadPictures and hands Draw to the image cache as the way to
 * make the finished picture. Draw blends in floating-point RGBA, resampling each picture's alpha
 * to the output size, and converts to bytes only at the end. A design that fails to load is
 * remembered too, as a null sprite.
 */
#include "game/catalog/TattooThumbnails.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/assets/ImageCache.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene3d/Sprite.h"
#include "engine/scene3d/Texture2D.h"
#include "game/content/ContentPaths.h"
#include "game/content/DesignData.h"
#include "game/content/PaletteData.h"

namespace {

constexpr engine::Color kOutlineInk(0.09f, 0.08f, 0.11f, 1);

struct Crop {
    float x0 = 0, y0 = 0, side = 1;
};

// The square around what the pictures draw, with a margin.
Crop CropOf(const std::vector<const engine::Image*>& pictures) {
    // The bounds start inverted, so the first pixel with alpha above 16 sets all four of them.
    // Fainter pixels don't count, which keeps a stray haze from widening the crop.
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1, width = 1;
    for (const engine::Image* p : pictures) {
        width = std::max(width, p->width);
        for (int y = 0; y < p->height; ++y)
            for (int x = 0; x < p->width; ++x)
                if (p->at(x, y)[3] > 16) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
    }
    // No pixel passed the threshold: fall back to a square from the origin, as wide as the widest
    // picture. `width` starts at 1, so the side is never zero.
    if (x1 < x0) return {0, 0, static_cast<float>(width)};
    const float w = static_cast<float>(x1 - x0 + 1), h = static_cast<float>(y1 - y0 + 1);
    // The longer extent plus a tenth, centred on the drawing. With x from 100 to 299 and y from
    // 150 to 249, w is 200 and h is 100, so the side is 220 and the corner lies at (90, 90). The
    // corner may be negative for a drawing near the picture's edge.
    const float side = std::max(w, h) * 1.1f;
    return {static_cast<float>(x0) + w / 2 - side / 2, static_cast<float>(y0) + h / 2 - side / 2, side};
}

// The mean alpha of the source square that one output pixel covers (outside reads as empty).
float Coverage(const engine::Image& src, const Crop& c, int ox, int oy, int size) {
    const float scale = c.side / static_cast<float>(size);
    // `scale` is source pixels per output pixel, and n is the samples taken along each axis. A
    // side of 640 drawn at 256 gives a scale of 2.5, so n is 3 and nine samples are averaged. The
    // cap of 4 bounds the work for large sources.
    const int n = std::clamp(static_cast<int>(std::ceil(scale)), 1, 4);
    float sum = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int sx = static_cast<int>(c.x0 + (static_cast<float>(ox) + (static_cast<float>(i) + 0.5f) / n) * scale);
            const int sy = static_cast<int>(c.y0 + (static_cast<float>(oy) + (static_cast<float>(j) + 0.5f) / n) * scale);
            if (sx >= 0 && sy >= 0 && sx < src.width && sy < src.height) sum += src.at(sx, sy)[3];
        }
    // Samples outside the picture add nothing to the sum but still count in n * n, so coverage
    // falls off at the border.
    return sum / (255.0f * static_cast<float>(n * n));
}

// Source-over blending with colours stored unmultiplied by alpha, hence the division by the new
// alpha. `p` is the index of the pixel's red value. Over an empty pixel the result is exactly the
// ink; at a = 0.5 with an opaque ink over an opaque pixel, it is the mean of the two colours.
void Over(std::vector<float>& rgba, size_t p, engine::Color c, float a) {
    if (a <= 0) return;
    a *= c.a;
    const float da = rgba[p + 3], outA = a + da * (1 - a);
    if (outA <= 0) return;
    const float k = da * (1 - a);
    rgba[p + 0] = (c.r * a + rgba[p + 0] * k) / outA;
    rgba[p + 1] = (c.g * a + rgba[p + 1] * k) / outA;
    rgba[p + 2] = (c.b * a + rgba[p + 2] * k) / outA;
    rgba[p + 3] = outA;
}

// The palette as the thumbnails use it: part of a cached picture's name.
std::string PaletteSignature(const PaletteData* palette) {
    std::string sig;
    if (palette)
        for (const auto& ink : palette->colorItems) {
            const engine::Color c = ink.paintingItem;
            char buf[96];
            // %a prints a float exactly, so inks that differ only in the last bit still give
            // different names.
            std::snprintf(buf, sizeof buf, "|%a,%a,%a,%a=", c.r, c.g, c.b, c.a);
            sig += buf;
            sig += ink.colorName;
        }
    return sig;
}

engine::Image Draw(const TattooThumbnails::DesignPictures& design, const PaletteData* palette) {
    std::vector<const engine::Image*> all;
    for (const auto& l : design.layers) all.push_back(l.mask.get());
    for (const auto& o : design.outlines) all.push_back(o.get());
    // One crop serves all the pictures; a crop for each would shift the masks against the outline.
    const Crop crop = CropOf(all);
    const int size = TattooThumbnails::SIZE;
    std::vector<float> rgba(static_cast<size_t>(size) * size * 4, 0.0f);
    auto paint = [&](const engine::Image& src, engine::Color ink) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                Over(rgba, (static_cast<size_t>(y) * size + x) * 4, ink, Coverage(src, crop, x, y, size));
    };
    // The order decides what covers what: a later layer lies over an earlier one, and the outlines
    // must come last to stay visible.
    for (const auto& l : design.layers) paint(*l.mask, TattooThumbnails::InkColor(palette, l.ink));
    for (const auto& o : design.outlines) paint(*o, kOutlineInk);

    engine::Image out(size, size);
    for (size_t i = 0; i < rgba.size(); ++i)
        out.pixels[i] = static_cast<uint8_t>(std::lround(std::clamp(rgba[i], 0.0f, 1.0f) * 255.0f));
    return out;
}

std::shared_ptr<engine::Sprite> Thumbnail(const std::string& key, const PaletteData* palette) {
    auto file = ContentPaths::Resolve(key, "the tattoo catalogue");
    std::optional<TattooThumbnails::DesignPictures> design;
    if (file) design = TattooThumbnails::LoadPictures(engine::Application::contentPath(), *file, "TattooThumbnails");
    if (!design) {
        engine::Log::Warning("TattooThumbnails: the design '{}' cannot be read; its tattoo is shown without a picture", key);
        return nullptr;
    }
    // Missing colour layers are tolerated, but without any outline no picture is made.
    if (design->outlines.empty()) {
        engine::Log::Warning("TattooThumbnails: the outline of '{}' cannot be read; its tattoo is shown without a picture",
                             design->id);
        return nullptr;
    }
    // The name carries both the file path and the palette's inks, so the same design under another
    // palette gets a drawing of its own.
    auto picture = engine::ImageCache::Drawn("Thumbnail/" + file->string() + PaletteSignature(palette),
                                             [&] { return Draw(*design, palette); });
    // The texture gets its own copy of the pixels; the cached picture is shared and must stay
    // unchanged.
    auto texture = std::make_shared<engine::Texture2D>(engine::Image(*picture), "Thumbnail/" + design->id);
    return engine::Sprite::Create(texture, "Thumbnail/" + design->id);
}

}  // namespace

// Names must match exactly, and the first match wins if a palette repeats a name.
engine::Color TattooThumbnails::InkColor(const PaletteData* palette, const std::string& colorName) {
    if (palette)
        for (const auto& ink : palette->colorItems)
            if (ink.colorName == colorName) return ink.paintingItem;
    return engine::Color(0.55f, 0.55f, 0.6f, 1);
}

std::shared_ptr<engine::Sprite> TattooThumbnails::ForDesign(const std::string& designDataKey, const PaletteData* palette) {
    static uint64_t generation = 0;
    static std::map<std::string, std::shared_ptr<engine::Sprite>> cache;
    // The first call in a new engine run drops the sprites of the run before. Storing the
    // generation here also means the shutdown hook is added once for that run, not on each call.
    if (generation != engine::Engine::generation()) {
        cache.clear();
        generation = engine::Engine::generation();
        // The pictures go with the engine that showed them.
        engine::Engine::OnShutdown([] { cache.clear(); });
    }
    // Tests for the entry, not for a non-null sprite, so a design that failed is neither read nor
    // logged again in this run.
    if (auto it = cache.find(designDataKey); it != cache.end()) return it->second;
    auto sprite = Thumbnail(designDataKey, palette);
    cache.emplace(designDataKey, sprite);
    return sprite;
}

std::optional<TattooThumbnails::DesignPictures> TattooThumbnails::LoadPictures(const std::filesystem::path& contentDir,
                                                                                const std::filesystem::path& designFile,
                                                                                const std::string& who) {
    std::shared_ptr<DesignData> design = DesignData::LoadFile(designFile);
    if (!design) return std::nullopt;
    const std::string namedBy = "the design '" + design->id + "' (" + who + ")";
    auto picture = [&](const std::string& key) -> std::shared_ptr<const engine::Image> {
        auto file = ContentPaths::Resolve(contentDir, key, namedBy);
        return file ? engine::ImageCache::Get(*file) : nullptr;
    };
    DesignPictures out;
    out.id = design->id;
    // An unreadable mask is skipped together with its ink, so pairs stay matched, but an index
    // here may differ from the one in the design file.
    for (const auto& layer : design->layers)
        if (auto mask = picture(layer.mask)) out.layers.push_back({std::move(mask), layer.ink});
    for (const auto& key : design->outline)
        if (auto img = picture(key)) out.outlines.push_back(std::move(img));
    return out;
}
