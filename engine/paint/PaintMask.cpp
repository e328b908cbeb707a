#include "engine/paint/PaintMask.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"

namespace engine {

namespace {

struct Registry {
    uint64_t generation = 0;
    std::vector<Ref<PaintMask>> active;
};
Registry& Masks() {
    static Registry r;
    if (r.generation != Engine::generation()) {
        r.generation = Engine::generation();
        r.active.clear();
    }
    return r;
}

}  // namespace

void PaintMask::OnEnable() { Masks().active.push_back(this); }

void PaintMask::OnDisable() {
    auto& a = Masks().active;
    a.erase(std::remove_if(a.begin(), a.end(), [this](const Ref<PaintMask>& m) { return !m || m.get() == this; }), a.end());
}

bool PaintMask::AppliesTo(const PaintableTexture& p) const {
    PaintableTexture* t = target.get();
    return t ? t == &p : target.id().generation == 0;  // a destroyed target gates nothing
}

std::vector<PaintMask*> PaintMask::ActiveFor(const PaintableTexture& p) {
    std::vector<PaintMask*> out;
    for (auto& r : Masks().active)
        if (PaintMask* m = r.get(); m && m->isActiveAndEnabled() && m->AppliesTo(p)) out.push_back(m);
    return out;
}

const std::vector<uint8_t>& PaintMask::Plane() const {
    const Texture2D* tex = _texture.get();
    if (tex != _planeFor || tex->version() != _planeVersion || channel != _planeChannel || invert != _planeInvert) {
        _planeFor = tex;
        _planeVersion = tex->version();
        _planeChannel = channel;
        _planeInvert = invert;
        const auto& px = tex->image().pixels;
        const int w = tex->width(), h = tex->height();
        _planeStride = ((w + 63) & ~63) + 64;
        _plane.assign(static_cast<size_t>(_planeStride) * h, 0);
        size_t offset = channel == Channel::Alpha ? 3 : 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t v = px[(static_cast<size_t>(y) * w + x) * 4 + offset];
                _plane[static_cast<size_t>(y) * _planeStride + x] = invert ? static_cast<uint8_t>(255 - v) : v;
            }
    }
    return _plane;
}

Rect PaintMask::CoveredRect(const PaintableTexture& p) const {
    if (!projected) return uvRect;
    const PaintSurface* surface = p.surface();
    SurfacePoint sp;
    if (!surface || !transform() || !surface->Map(transform()->position(), sp) || sp.worldPerUV.x <= 0 ||
        sp.worldPerUV.y <= 0)
        return {};
    float w = worldSize.x / sp.worldPerUV.x, h = worldSize.y / sp.worldPerUV.y;
    return {sp.uv.x - w * 0.5f, sp.uv.y - h * 0.5f, w, h};
}

bool PaintMask::Prepare(const PaintableTexture& p, RectInt px, Sampler& out) const {
    if (!_texture || _texture->width() <= 0 || _texture->height() <= 0) return false;
    const auto& plane = Plane();
    const Texture2D* tex = p.texture().get();
    if (!tex) return false;
    int W = tex->width(), H = tex->height(), MW = _texture->width(), MH = _texture->height();
    Rect r = CoveredRect(p);
    if (!(r.width > 0 && r.height > 0)) return false;
    out.plane = plane.data();
    out.planeWidth = MW;
    out.planeStride = _planeStride;
    out.x0 = px.x;
    out.y0 = px.y;
    out.direct = MW == W && MH == H && r == Rect(0, 0, 1, 1);
    if (out.direct) return true;
    out.columns.resize(static_cast<size_t>(px.width));
    for (int i = 0; i < px.width; ++i) {
        float u = (px.x + i + 0.5f) / W;
        float m = (u - r.x) / r.width * MW;
        out.columns[static_cast<size_t>(i)] = (m >= 0 && m < MW) ? static_cast<int>(m) : -1;
    }
    out.rows.resize(static_cast<size_t>(px.height));
    for (int j = 0; j < px.height; ++j) {
        float v = 1.0f - (px.y + j + 0.5f) / H;
        float m = (1.0f - (v - r.y) / r.height) * MH;  // mask rows also run from the top
        out.rows[static_cast<size_t>(j)] = (m >= 0 && m < MH) ? static_cast<int>(m) : -1;
    }
    return true;
}

void PaintMask::Sampler::Apply(int ry, int count, uint8_t* inout) const {
    if (direct) {
        const uint8_t* src = plane + static_cast<size_t>(y0 + ry) * planeStride + x0;
        for (int i = 0; i < count; ++i) inout[i] = static_cast<uint8_t>((static_cast<uint16_t>(inout[i] * src[i]) + 255u) >> 8);
        return;
    }
    int row = rows[static_cast<size_t>(ry)];
    if (row < 0) {
        std::fill(inout, inout + count, uint8_t{0});
        return;
    }
    const uint8_t* src = plane + static_cast<size_t>(row) * planeStride;
    for (int i = 0; i < count; ++i) {
        int c = columns[static_cast<size_t>(i)];
        unsigned m = c < 0 ? 0u : src[c];
        inout[i] = static_cast<uint8_t>((inout[i] * m + 255u) >> 8);
    }
}

}  // namespace engine
