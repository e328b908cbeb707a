/*
 * Keeps a running count of the changed pixels inside a region, and sends a notice when their share
 * reaches the threshold. OnEnable binds to a paintable and calls Recount, which rebuilds the
 * region's bit map if it is out of date and counts from scratch. After that ApplyRuns adds just
 * the newly changed pixels of each stamp. Both rely on the region and the paintable sharing one
 * layout of 16-pixel runs, so counting is an AND and a bit count. LateUpdate retries a failed
 * binding and runs the check that Recount left pending.
 */
#include "engine/paint/ChangeCounter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"

namespace engine {

namespace {

// Pixels set in a run's 16 bits, without a library call on targets lacking the instruction.
inline int Count16(unsigned v) {
    // Sums bits in pairs, then in fours, then in bytes, and adds the two bytes. For 0xF00F the
    // steps give 0xA00A, 0x4004, 0x0404 and finally 8. The last mask keeps five bits because the
    // result can be 16.
    v = v - ((v >> 1) & 0x5555u);
    v = (v & 0x3333u) + ((v >> 2) & 0x3333u);
    v = (v + (v >> 4)) & 0x0F0Fu;
    return static_cast<int>((v + (v >> 8)) & 0x1Fu);
}

}  // namespace

// Copies the settings only. Binding, region bits, counts and the fired flag start fresh, so the
// copy registers itself and measures when it is enabled.
ChangeCounter::ChangeCounter(const ChangeCounter& other)
    : Component(other),
      threshold(other.threshold),
      onThresholdReached(other.onThresholdReached),
      _paintable(other._paintable),
      _kind(other._kind),
      _uv(other._uv),
      _maskTexture(other._maskTexture),
      _regionMask(other._regionMask),
      _channel(other._channel) {}

void ChangeCounter::SetPaintable(PaintableTexture* p) {
    bool wasListening = _listening;
    // Leave the old paintable before the reference changes, so that it no longer holds this
    // counter in its list.
    if (wasListening) OnDisable();
    _paintable = p;
    _regionDirty = true;
    if (wasListening || isActiveAndEnabled()) OnEnable();
}

PaintableTexture* ChangeCounter::paintable() const {
    if (PaintableTexture* p = _paintable.get()) return p;
    if (!gameObject()) return nullptr;
    if (PaintableTexture* p = GetComponentInParent<PaintableTexture>(true)) return p;
    const PaintMask* mask = _regionMask.get();
    if (!mask || !mask->transform()) return nullptr;
    PaintableTexture* best = nullptr;
    float bestDistance = 0;
    for (PaintableTexture* p : PaintableTexture::Active()) {
        SurfacePoint sp;
        const PaintSurface* s = p->surface();
        if (!s || !p->texture() || !s->Map(mask->transform()->position(), sp)) continue;
        // The strict comparison keeps the first of two equally near surfaces.
        if (!best || sp.distance < bestDistance) {
            best = p;
            bestDistance = sp.distance;
        }
    }
    return best;
}

void ChangeCounter::SetRegionWhole() {
    _kind = RegionKind::Whole;
    _regionMask.reset();
    _regionDirty = true;
    if (_listening) Recount();
}

void ChangeCounter::SetRegionRect(Rect uv) {
    _kind = RegionKind::Rect;
    _regionMask.reset();
    _uv = uv;
    _regionDirty = true;
    if (_listening) Recount();
}

void ChangeCounter::SetRegionTexture(std::shared_ptr<Texture2D> mask, Rect uv, PaintMask::Channel channel) {
    _kind = RegionKind::Mask;
    _regionMask.reset();
    _maskTexture = std::move(mask);
    _uv = uv;
    _channel = channel;
    _regionDirty = true;
    if (_listening) Recount();
}

void ChangeCounter::PlaceRegionLike(const PaintMask* mask) {
    // Needs a mask region already set: SetRegionTexture must come first, as it also drops any
    // placement given earlier.
    if (!mask || !mask->projected() || _kind != RegionKind::Mask) return;
    _regionMask = const_cast<PaintMask*>(mask);
    _regionDirty = true;
    if (_listening) Recount();
}

void ChangeCounter::SetRegionMask(const PaintMask* mask) {
    if (!mask) {
        SetRegionWhole();
        return;
    }
    SetRegionTexture(mask->texture(), mask->uvRect(), mask->channel());
    if (!mask->projected()) return;
    // Set after SetRegionTexture, which clears this reference. While listening, the region is
    // therefore counted twice: first on the mask's own rectangle, then where the mask lies.
    _regionMask = const_cast<PaintMask*>(mask);
    _regionDirty = true;
    if (_listening) Recount();
}

float ChangeCounter::share() const {
    // This also avoids dividing by zero, and it is the answer until a region has been built.
    if (_regionCount <= 0) return 1.0f;
    return static_cast<float>(_count) / static_cast<float>(_regionCount);
}

void ChangeCounter::OnEnable() {
    PaintableTexture* p = paintable();
    // Unbound counters are often configured right after being added: the late update warns
    // if it is still unbound then.
    if (!p || !p->texture()) return;
    _measured = p;
    if (_regionMask) _regionDirty = true;  // the mask may have moved since the last measure
    p->AddCounter(this);
    _listening = true;
    Recount();
}

void ChangeCounter::OnDisable() {
    // Uses the paintable registered with, not paintable(), which may resolve to another one by
    // now.
    if (PaintableTexture* p = _measured.get()) p->RemoveCounter(this);
    _measured.reset();
    _listening = false;
}

void ChangeCounter::BuildRegion(const PaintableTexture& p) {
    const Texture2D& tex = *p.texture();
    int W = tex.width(), H = tex.height();
    Rect uv = _kind == RegionKind::Whole ? Rect(0, 0, 1, 1) : _uv;
    if (const PaintMask* m = _regionMask.get()) uv = m->CoveredRectOn(p);
    const uint64_t maskVersion = _maskTexture ? _maskTexture->version() : 0;
    // Cleared before the early return below, since finding the same key settles the request as
    // well.
    _regionDirty = false;
    // Asked again on every enable and setting: the same region (same rectangle, picture, channel
    // and size) is not built twice.
    RegionKey key{W, H, maskVersion, _kind, uv, _maskTexture,
                  _kind == RegionKind::Mask ? _channel : PaintMask::Channel::Alpha};
    if (_built && key == _builtFor) return;
    _built = true;
    _builtFor = std::move(key);
    // Pixel bounds of the rectangle (rows from the top).
    int x0 = std::clamp(static_cast<int>(std::floor(uv.xMin() * W)), 0, W);
    int x1 = std::clamp(static_cast<int>(std::ceil(uv.xMax() * W)), 0, W);
    // Texture v grows upward but rows grow downward, so the top edge comes from yMax. With H = 100
    // and v from 0.25 to 0.5, the rows are 50 up to, but not including, 75.
    int y0 = std::clamp(static_cast<int>(std::floor((1.0f - uv.yMax()) * H)), 0, H);
    int y1 = std::clamp(static_cast<int>(std::ceil((1.0f - uv.yMin()) * H)), 0, H);
    // A rectangle without area or a mask without pixels collapses the box, so the loops below do
    // nothing and no division by the rectangle's size takes place.
    if (!(uv.width > 0 && uv.height > 0) || (_kind == RegionKind::Mask && (!_maskTexture || _maskTexture->width() <= 0))) {
        x1 = x0;
        y1 = y0;
    }
    _box = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    constexpr int kRun = PaintableTexture::kRunLength;
    _runX0 = _box.x / kRun;
    // Runs touched by the box, partly covered ones included. With runs of 16, a box at x = 20 of
    // width 30 starts in run 1 and spans (20 + 30 + 15) / 16 - 1 = 3 runs, which hold pixels 16 to
    // 63.
    _runsAcross = _box.width > 0 ? (_box.x + _box.width + kRun - 1) / kRun - _runX0 : 0;
    _inside.assign(static_cast<size_t>(_runsAcross) * _box.height, 0);
    _regionCount = 0;
    // Where each column and row falls on the region (the same arithmetic for every pixel, so
    // worked out once per column and once per row): the mask column or row, -1 outside.
    const bool masked = _kind == RegionKind::Mask;
    const int MW = masked ? _maskTexture->width() : 0, MH = masked ? _maskTexture->height() : 0;
    std::vector<int> columns(static_cast<size_t>(_box.width));
    for (int x = 0; x < _box.width; ++x) {
        // Sampled at the pixel's centre, hence the half. The box was rounded outward, so its edge
        // pixels can still fall outside the rectangle and get -1.
        float u = (_box.x + x + 0.5f) / W;
        float muf = (u - uv.x) / uv.width;
        columns[static_cast<size_t>(x)] =
            muf < 0 || muf >= 1 ? -1 : masked ? std::min(static_cast<int>(muf * MW), MW - 1) : 0;
    }
    const Image* maskImage = masked ? &_maskTexture->image() : nullptr;
    // Pixels are four bytes wide: alpha is byte 3, and the other choice reads byte 0.
    const int channelByte = _channel == PaintMask::Channel::Alpha ? 3 : 0;
    const int* column = columns.data();
    const int width = _box.width, firstColumn = _box.x - _runX0 * kRun;  // of the box, within its first run
    int count = 0;
    for (int y = 0; y < _box.height; ++y) {
        float v = 1.0f - (_box.y + y + 0.5f) / H;
        float mvf = (1.0f - (v - uv.y) / uv.height);
        if (mvf < 0 || mvf >= 1) continue;
        const uint8_t* maskRow = masked ? maskImage->at(0, std::min(static_cast<int>(mvf * MH), MH - 1)) + channelByte : nullptr;
        uint16_t* row = _inside.data() + static_cast<size_t>(y) * _runsAcross;
        for (int x = 0; x < width; ++x) {
            const int mx = column[x];
            if (mx < 0 || (masked && maskRow[static_cast<size_t>(mx) * 4] < 128)) continue;
            // Bits are counted from the start of the first run, not of the box. For a box at x =
            // 20, firstColumn is 4, so x = 13 (pixel 33) gives 17: word 1, bit 1.
            const unsigned at = static_cast<unsigned>(firstColumn + x);
            row[at / kRun] = static_cast<uint16_t>(row[at / kRun] | (1u << (at % kRun)));
            ++count;
        }
    }
    _regionCount = count;
    if (_regionCount == 0 && !_warnedEmpty) {
        _warnedEmpty = true;
        Log::Warning("Change counter '{}' has an empty region; it counts as fully painted",
                     gameObject() ? gameObject()->name() : "");
    }
}

void ChangeCounter::Recount() {
    PaintableTexture* p = _measured.get();
    if (!p || !p->texture()) return;
    const Texture2D& tex = *p->texture();
    // Beyond an explicit change of region, a resized paintable or an edited mask picture also
    // makes the stored bits stale.
    if (_regionDirty || tex.width() != _builtFor.width || tex.height() != _builtFor.height ||
        (_maskTexture && _maskTexture->version() != _builtFor.maskVersion))
        BuildRegion(*p);
    _count = 0;
    // Without tracking there are no changed bits to read, and the count stays 0.
    if (p->tracking()) {
        for (int y = 0; y < _box.height; ++y) {
            const uint16_t* in = _inside.data() + static_cast<size_t>(y) * _runsAcross;
            for (int r = 0; r < _runsAcross; ++r)
                if (in[r]) _count += Count16(p->ChangedRunBits(_box.y + y, _runX0 + r) & in[r]);
        }
    }
    // Re-arms at once when the count has dropped, so that a later rise is announced again.
    if (_fired && share() < threshold) _fired = false;
    // The notice waits for the frame's late update, so enabling never calls back into the caller.
    _checkPending = true;
}

// The runs carry only pixels that were unchanged until now, so adding them never counts a pixel
// twice. The notice itself is left to CheckThreshold.
void ChangeCounter::ApplyRuns(std::span<const uint64_t> fresh) {
    if (_box.width <= 0 || _box.height <= 0) return;
    for (uint64_t f : fresh) {
        const int y = PaintableTexture::FreshRow(f) - _box.y, r = PaintableTexture::FreshRunIndex(f) - _runX0;
        // As unsigned, a negative offset becomes a huge number, so one comparison rejects runs on
        // either side of the box.
        if (static_cast<unsigned>(y) >= static_cast<unsigned>(_box.height) || static_cast<unsigned>(r) >= static_cast<unsigned>(_runsAcross))
            continue;
        _count += Count16(PaintableTexture::FreshBits(f) & _inside[static_cast<size_t>(y) * _runsAcross + r]);
    }
}

void ChangeCounter::CheckThreshold() {
    _checkPending = false;
    if (!_listening) return;
    float s = share();
    if (s < threshold) {
        _fired = false;
        return;
    }
    if (_fired) return;
    // Set before the call: if the callback leads back here it does not fire twice, and if it
    // causes a recount that re-arms the notice, that is not overwritten.
    _fired = true;
    if (onThresholdReached) onThresholdReached();
}

void ChangeCounter::LateUpdate() {
    if (!_listening) {
        // An unbound counter tries again on every late update. It warns once: at the first
        // failure, or at the 121st if it has a region mask.
        OnEnable();
        // Counters bound through their mask wait a moment for the paintable's model to show.
        if (!_listening && !_warnedUnbound && (!_regionMask || ++_unboundFrames > 120)) {
            _warnedUnbound = true;
            Log::Warning("Change counter '{}' has no paintable texture to measure", gameObject() ? gameObject()->name() : "");
        }
    }
    if (_checkPending) CheckThreshold();
}

}  // namespace engine
