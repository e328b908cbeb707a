#include "engine/paint/PaintMask.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"

namespace engine {

// The enabled list goes with the engine context; making or dropping one moves the version too.
struct MaskRegistry {
    MaskRegistry() { ++PaintMask::s_activeChanges; }
    ~MaskRegistry() { ++PaintMask::s_activeChanges; }
    MaskRegistry(const MaskRegistry&) = delete;
    MaskRegistry& operator=(const MaskRegistry&) = delete;
    std::vector<Ref<PaintMask>> active;
};

namespace {

MaskRegistry& Masks() { return EngineContext::Current().Get<MaskRegistry>(); }

}  // namespace

void PaintMask::OnEnable() {
    Masks().active.push_back(this);
    ++s_activeChanges;
}

void PaintMask::OnDisable() {
    ++s_activeChanges;
    auto& a = Masks().active;
    a.erase(std::remove_if(a.begin(), a.end(), [this](const Ref<PaintMask>& m) { return !m || m.get() == this; }), a.end());
}

bool PaintMask::AppliesTo(const PaintableTexture& p) const {
    PaintableTexture* t = target.get();
    return t ? t == &p : target.id().generation == 0;  // a destroyed target gates nothing
}

std::vector<PaintMask*> PaintMask::ActiveFor(const PaintableTexture& p) {
    std::vector<PaintMask*> out;
    CollectActiveFor(p, out);
    return out;
}

void PaintMask::CollectActiveFor(const PaintableTexture& p, std::vector<PaintMask*>& out) {
    out.clear();
    for (auto& r : Masks().active)
        if (PaintMask* m = r.get(); m && m->isActiveAndEnabled() && m->AppliesTo(p)) out.push_back(m);
}

void PaintMask::GatesFor(const PaintableTexture& p, GateList& list) {
    const uint64_t version = s_activeChanges, paintables = PaintableTexture::ActiveVersion();
    // Membership changes only by enabling or disabling (the versions; a destroyed mask is
    // disabled first), or by a mask's target being set: the list holds while neither happened.
    if (list.paintable == &p && list.version == version && list.paintables == paintables) {
        bool same = true;
        for (size_t i = 0; i < list.all.size() && same; ++i) same = list.all[i]->target.id() == list.targets[i];
        if (same) return;
    }
    const auto& active = Masks().active;
    CollectActiveFor(p, list.gates);
    list.paintable = &p;
    list.version = version;
    list.paintables = paintables;
    list.all.clear();
    list.targets.clear();
    for (auto& r : active) {
        PaintMask* m = r.get();
        if (!m) {  // a stale entry: no cache, collect again next time
            list.paintable = nullptr;
            return;
        }
        list.all.push_back(m);
        list.targets.push_back(m->target.id());
    }
}

const std::vector<uint8_t>& PaintMask::Plane() const {
    const Texture2D* tex = _texture.get();
    if (tex != _planeFor || tex->version() != _planeVersion || _channel != _planeChannel || _invert != _planeInvert) {
        _planeFor = tex;
        _planeVersion = tex->version();
        _planeChannel = _channel;
        _planeInvert = _invert;
        ++_planeBuilds;
        const auto& px = tex->image().pixels;
        const int w = tex->width(), h = tex->height();
        _planeStride = ((w + 63) & ~63) + 64;
        _plane.assign(kFrontPad + static_cast<size_t>(_planeStride) * h, 0);
        const size_t offset = _channel == Channel::Alpha ? 3 : 0;
        // Through locals: the byte stores could alias the members otherwise.
        const uint8_t flip = _invert ? 255 : 0;
        const size_t stride = static_cast<size_t>(_planeStride);
        uint8_t* plane = _plane.data() + kFrontPad;
        for (int y = 0; y < h; ++y) {
            const uint8_t* src = px.data() + static_cast<size_t>(y) * w * 4 + offset;
            uint8_t* dst = plane + static_cast<size_t>(y) * stride;
            for (int x = 0; x < w; ++x) dst[x] = static_cast<uint8_t>(src[static_cast<size_t>(x) * 4] ^ flip);  // 255 - v
        }
    }
    return _plane;
}

inline bool PaintMask::Cover::Holds(const PaintSurface* s, const Transform* st, const Transform* m, uint64_t sStamp,
                                    uint64_t mStamp, uint64_t settings) const {
    return valid && surface == s && surfaceTransform == st && mask == m && surfaceStamp == sStamp && maskStamp == mStamp &&
           maskSettings == settings && surfaceSettings == s->settingsVersion();
}

Rect PaintMask::CoveredRect(const PaintableTexture& p) const {
    if (!_projected) return _uvRect;
    const PaintSurface* surface = p.surface();
    const Transform* own = transform();
    if (!surface || !own || !surface->transform()) return {};
    // A mask is asked on every stamp and seldom moves: where it lies is kept while neither it,
    // the surface nor their settings change.
    const Transform* surfaceTransform = surface->transform();
    const uint64_t surfaceStamp = surfaceTransform->worldStamp(), maskStamp = own->worldStamp();
    // The common case first, without building the key: the same placement and settings.
    if (_cover.Holds(surface, surfaceTransform, own, surfaceStamp, maskStamp, _settingsVersion)) return _cover.rect;
    Cover key;
    key.surface = surface;
    key.surfaceTransform = surfaceTransform;
    key.surfaceStamp = surfaceStamp;
    key.surfaceSettings = surface->settingsVersion();
    key.mask = own;
    key.maskStamp = maskStamp;
    key.maskSettings = _settingsVersion;
    SurfacePoint sp;
    Rect r;
    if (surface->Map(own->position(), sp) && sp.worldPerUV.x > 0 && sp.worldPerUV.y > 0) {
        float w = _worldSize.x / sp.worldPerUV.x, h = _worldSize.y / sp.worldPerUV.y;
        r = {sp.uv.x - w * 0.5f, sp.uv.y - h * 0.5f, w, h};
    }
    _cover = key;
    _cover.rect = r;
    _cover.valid = true;
    return r;
}

namespace {

bool Inside(const RectInt& r, const RectInt& box) {
    return r.x >= box.x && r.y >= box.y && r.x + r.width <= box.x + box.width && r.y + r.height <= box.y + box.height;
}

// Mask column of paintable column x and mask row of paintable row y (-1 outside the mask); the
// per-stamp lookup and the resampled plane use the same arithmetic, so they agree exactly.
inline int MaskColumn(int x, int W, const Rect& r, int MW) {
    float u = (x + 0.5f) / W;
    float m = (u - r.x) / r.width * MW;
    return (m >= 0 && m < MW) ? static_cast<int>(m) : -1;
}
inline int MaskRow(int y, int H, const Rect& r, int MH) {
    float v = 1.0f - (y + 0.5f) / H;
    float m = (1.0f - (v - r.y) / r.height) * MH;  // mask rows also run from the top
    return (m >= 0 && m < MH) ? static_cast<int>(m) : -1;
}

}  // namespace

bool PaintMask::Resampled(const PaintableTexture& p, Rect r, RectInt dab, Sampler& out) const {
    const Texture2D* tex = p.texture().get();
    const int W = tex->width(), H = tex->height(), MW = _texture->width(), MH = _texture->height();
    const bool same = _resampledValid && _resampledFor == _texture.get() && _resampledVersion == _planeBuilds &&
                      _resampledRect == r && _resampledW == W && _resampledH == H;
    if (!same) {
        // A mask that moves between stamps keeps the per-stamp lookup; one that stays is resampled.
        const bool stayed = _lastRect == r && _lastW == W && _lastH == H;
        _lastRect = r;
        _lastW = W;
        _lastH = H;
        if (!stayed) return false;
        const int bx0 = std::clamp(static_cast<int>(std::floor(r.xMin() * W)) - 1, 0, W);
        const int bx1 = std::clamp(static_cast<int>(std::ceil(r.xMax() * W)) + 1, 0, W);
        const int by0 = std::clamp(static_cast<int>(std::floor((1.0f - r.yMax()) * H)) - 1, 0, H);
        const int by1 = std::clamp(static_cast<int>(std::ceil((1.0f - r.yMin()) * H)) + 1, 0, H);
        _resampledBox = {bx0, by0, bx1 - bx0, by1 - by0};
        _resampledStride = ((_resampledBox.width + 63) & ~63) + 64;
        _resampled.assign(kFrontPad + static_cast<size_t>(_resampledStride) * std::max(0, _resampledBox.height), 0);
        std::vector<int> columns(static_cast<size_t>(std::max(0, _resampledBox.width)));
        for (int i = 0; i < _resampledBox.width; ++i) columns[static_cast<size_t>(i)] = MaskColumn(bx0 + i, W, r, MW);
        for (int j = 0; j < _resampledBox.height; ++j) {
            const int row = MaskRow(by0 + j, H, r, MH);
            if (row < 0) continue;
            const uint8_t* src = _plane.data() + kFrontPad + static_cast<size_t>(row) * _planeStride;
            uint8_t* dst = _resampled.data() + kFrontPad + static_cast<size_t>(j) * _resampledStride;
            for (int i = 0; i < _resampledBox.width; ++i) {
                const int c = columns[static_cast<size_t>(i)];
                dst[i] = c < 0 ? 0 : src[c];
            }
        }
        _resampledFor = _texture.get();
        _resampledVersion = _planeBuilds;
        _resampledRect = r;
        _resampledW = W;
        _resampledH = H;
        _resampledValid = true;
    }
    const RectInt& b = _resampledBox;
    out.ReadDirect(_resampled.data() + kFrontPad, b.width, _resampledStride, b.x, b.y);
    // Nothing is covered beyond the resampled box: a dab reaching past it reads the box alone.
    if (!Inside(dab, b)) {
        out.bounded = true;
        out.bound = b;
    }
    return true;
}

inline bool PaintMask::PreparedHolds(const PaintableTexture& p, const Texture2D& target) const {
    // Asked on every stamp: the settings of mask and surface by their versions, the texture's
    // pixels by its version, the placements by their world stamps, each group in one branch.
    const Prepared& k = _prepared;
    const Texture2D* tex = _texture.get();
    if (!k.valid | (k.paintable != &p) | (k.texture != tex) | (k.settings != _settingsVersion) |
        (k.textureVersion != tex->version()) | (k.width != target.width()) | (k.height != target.height()))
        return false;
    if (!_projected) return true;
    const PaintSurface* surface = p.surface();
    const Transform* own = transform();
    const Transform* st = surface ? surface->transform() : nullptr;
    if (!st || !own) return false;
    const Cover& c = k.cover;
    return !((c.surface != surface) | (c.surfaceTransform != st) | (c.mask != own) |
             (c.surfaceSettings != surface->settingsVersion()) | (c.surfaceStamp != st->worldStamp()) |
             (c.maskStamp != own->worldStamp())) &&
           c.valid;
}

void PaintMask::KeepPrepared(const PaintableTexture& p, const Texture2D& target, const Sampler& s, RectInt box) const {
    Prepared& k = _prepared;
    k.valid = false;
    k.paintable = &p;
    k.texture = _texture.get();
    k.textureVersion = _texture->version();
    k.width = target.width();
    k.height = target.height();
    k.settings = _settingsVersion;
    if (_projected) {
        // Taken as CoveredRect took them for the rectangle the sampler was built on.
        k.cover = _cover;
        if (!_cover.valid || _cover.surface != p.surface() || _cover.mask != transform()) return;
    }
    k.plane = s.plane;
    k.planeWidth = s.planeWidth;
    k.planeStride = s.planeStride;
    k.box = box;
    k.valid = true;
}

bool PaintMask::Prepare(const PaintableTexture& p, RectInt px, Sampler& out) const {
    const Texture2D* tex = p.texture().get();
    out.bounded = false;
    // A mask that stays where it is (the common case, stamp after stamp) gives the plane it gave
    // (kept only for a texture with pixels); nothing is covered beyond the plane's box.
    if (tex && _texture && PreparedHolds(p, *tex)) {
        const RectInt& b = _prepared.box;
        out.ReadDirect(_prepared.plane, _prepared.planeWidth, _prepared.planeStride, b.x, b.y);
        out.x0 = px.x;
        out.y0 = px.y;
        if (!Inside(px, b)) {
            out.bounded = true;
            out.bound = b;
        }
        return true;
    }
    if (!_texture || _texture->width() <= 0 || _texture->height() <= 0 || !tex) return false;
    return PrepareAgain(p, *tex, px, out);
}

bool PaintMask::PrepareAgain(const PaintableTexture& p, const Texture2D& target, RectInt px, Sampler& out) const {
    const Texture2D* tex = &target;
    // What follows may rebuild the planes the kept sampler points into.
    _prepared.valid = false;
    const auto& plane = Plane();
    int W = tex->width(), H = tex->height(), MW = _texture->width(), MH = _texture->height();
    Rect r = CoveredRect(p);
    if (!(r.width > 0 && r.height > 0)) return false;
    out.plane = plane.data() + kFrontPad;
    out.planeWidth = MW;
    out.planeStride = _planeStride;
    out.originX = out.originY = 0;
    out.x0 = px.x;
    out.y0 = px.y;
    out.direct = MW == W && MH == H && r == Rect(0, 0, 1, 1);
    if (out.direct) {
        KeepPrepared(p, *tex, out, {0, 0, W, H});
        return true;
    }
    if (Resampled(p, r, px, out)) {
        KeepPrepared(p, *tex, out, _resampledBox);
        return true;
    }
    out.plane = plane.data() + kFrontPad;
    out.planeWidth = MW;
    out.planeStride = _planeStride;
    out.originX = out.originY = 0;
    out.columns.resize(static_cast<size_t>(px.width));
    for (int i = 0; i < px.width; ++i) out.columns[static_cast<size_t>(i)] = MaskColumn(px.x + i, W, r, MW);
    out.rows.resize(static_cast<size_t>(px.height));
    for (int j = 0; j < px.height; ++j) out.rows[static_cast<size_t>(j)] = MaskRow(px.y + j, H, r, MH);
    return true;
}

void PaintMask::Sampler::Apply(int ry, int count, uint8_t* inout) const {
    if (direct) {
        const uint8_t* src = plane + static_cast<size_t>(y0 + ry - originY) * planeStride + (x0 - originX);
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
