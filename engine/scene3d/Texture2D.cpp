/*
 * Keeps pixels in memory together with one rectangle covering everything changed since the last
 * take. Each writing method ends in MarkDirty, which clips the change, merges it into that
 * rectangle and raises the version. TakeDirty empties the rectangle but leaves the version alone,
 * so the two can be followed separately.
 */
#include "engine/scene3d/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/assets/PngCodec.h"

namespace engine {

Texture2D::Texture2D(int width, int height, std::string name)
    : _image(std::max(1, width), std::max(1, height)), _name(std::move(name)) {
    MarkAllDirty();
}

Texture2D::Texture2D(Image image, std::string name) : _image(std::move(image)), _name(std::move(name)) {
    // Keeps at least one pixel, which the clamping in GetPixel relies on: its upper bound would
    // otherwise be -1.
    if (_image.empty()) _image = Image(1, 1);
    MarkAllDirty();
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, Color fill, std::string name) {
    auto t = std::make_shared<Texture2D>(width, height, std::move(name));
    t->Fill(fill);
    return t;
}

// Reads outside the image return the nearest edge pixel, while SetPixel ignores writes outside it.
Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width() - 1);
    y = std::clamp(y, 0, height() - 1);
    const uint8_t* p = _image.at(x, y);
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    uint32_t v = c.ToRGBA8();
    uint8_t* p = _image.at(x, y);
    // Red sits in the lowest byte of the packed value; shifting gives the same byte order on any
    // processor.
    p[0] = v & 0xFF;
    p[1] = (v >> 8) & 0xFF;
    p[2] = (v >> 16) & 0xFF;
    p[3] = (v >> 24) & 0xFF;
    MarkDirty({x, y, 1, 1});
}

void Texture2D::Fill(Color c) {
    uint32_t v = c.ToRGBA8();
    uint8_t b[4] = {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF),
                    static_cast<uint8_t>((v >> 16) & 0xFF), static_cast<uint8_t>((v >> 24) & 0xFF)};
    // One pixel, then copies of what is filled so far, doubling: a big texture fills in a few copies.
    std::vector<uint8_t>& px = _image.pixels;
    const size_t whole = px.size() / 4 * 4;
    if (whole > 0) {
        std::copy(b, b + 4, px.begin());
        for (size_t done = 4; done < whole;) {
            // Never copies more than is already filled, so source and target do not overlap. A 16
            // x 16 texture has 1024 bytes and is done after 8 copies: 4, 8, 16 and so on up to
            // 512.
            const size_t n = std::min(done, whole - done);
            std::memcpy(px.data() + done, px.data(), n);
            done += n;
        }
    }
    MarkAllDirty();
}

void Texture2D::ReplaceImage(Image image) {
    _image = image.empty() ? Image(1, 1) : std::move(image);
    // Cleared first, because merging with a rectangle from a larger old image would reach beyond
    // the new one.
    _dirty = {};
    MarkAllDirty();
}

bool Texture2D::LoadPng(std::string_view bytes) {
    auto img = PngCodec::Decode(bytes, _name.empty() ? std::string("texture") : "texture '" + _name + "'");
    if (!img) return false;
    ReplaceImage(std::move(*img));
    return true;
}

std::optional<std::string> Texture2D::EncodeToPng() const { return PngCodec::Encode(_image); }

void Texture2D::MarkDirty(RectInt r) {
    int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    int x1 = std::min(width(), r.x + r.width), y1 = std::min(height(), r.y + r.height);
    // A change wholly outside the image leaves the version as it was.
    if (x1 <= x0 || y1 <= y0) return;
    if (_dirty.empty()) {
        _dirty = {x0, y0, x1 - x0, y1 - y0};
    } else {
        // The merged rectangle covers both changes and what lies between: single pixels at (0, 0)
        // and (9, 9) give 10 x 10.
        int dx0 = std::min(_dirty.x, x0), dy0 = std::min(_dirty.y, y0);
        int dx1 = std::max(_dirty.x + _dirty.width, x1), dy1 = std::max(_dirty.y + _dirty.height, y1);
        _dirty = {dx0, dy0, dx1 - dx0, dy1 - dy0};
    }
    ++_version;
}

RectInt Texture2D::TakeDirty() {
    RectInt r = _dirty;
    _dirty = {};
    return r;
}

}  // namespace engine
