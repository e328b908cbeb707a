#include "engine/paint/PaintableTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/assets/PngCodec.h"
#include "engine/core/Application.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/paint/ChangeCounter.h"
#include "engine/paint/PaintMask.h"
#include "engine/paint/PaintSurface.h"

namespace engine {

namespace {

// Pixels are read and written as whole RGBA words; the byte order is the same for the brush
// colour and the texture, so the blend below does not depend on it.
typedef uint32_t __attribute__((may_alias)) Word;

}  // namespace

// The enabled list goes with the engine context; making or dropping one moves the version too.
struct PaintableRegistry {
    PaintableRegistry() { ++PaintableTexture::s_activeChanges; }
    ~PaintableRegistry() { ++PaintableTexture::s_activeChanges; }
    PaintableRegistry(const PaintableRegistry&) = delete;
    PaintableRegistry& operator=(const PaintableRegistry&) = delete;
    std::vector<Ref<PaintableTexture>> active;
};

namespace {

PaintableRegistry& Paintables() { return EngineContext::Current().Get<PaintableRegistry>(); }

uint8_t ToByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}

Image ScaledNearest(const Image& src, int w, int h) {
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        int sy = static_cast<int>(static_cast<int64_t>(y) * src.height / h);
        for (int x = 0; x < w; ++x) {
            int sx = static_cast<int>(static_cast<int64_t>(x) * src.width / w);
            std::memcpy(out.at(x, y), src.at(sx, sy), 4);
        }
    }
    return out;
}

// Per 16-bit lane e = 256 + new - initial (1..511): bit 15 of e + k1 says e > 256 + T, a clear
// bit 15 of e + k2 says e < 256 - T; so any set bit means a channel moved more than T.
inline uint8_t ChangedFrom(uint32_t c, uint32_t o, uint32_t k1, uint32_t k2) {
    const uint32_t eRb = ((c & 0x00FF00FFu) | 0x01000100u) - (o & 0x00FF00FFu);
    const uint32_t eAg = (((c >> 8) & 0x00FF00FFu) | 0x01000100u) - ((o >> 8) & 0x00FF00FFu);
    return static_cast<uint8_t>((((eRb + k1) | ~(eRb + k2) | (eAg + k1) | ~(eAg + k2)) & 0x80008000u) != 0);
}

// Change tracking works on aligned runs of 1 << kRunShift pixels of a row.
constexpr int kRunShift = 4;
constexpr int kRunLen = 1 << kRunShift;  // the fast path below reads a run as two 8-byte words
static_assert(kRunLen == 16);
// One bit per pixel of a run: whether it takes paint (a non-zero strength).
inline unsigned PaintedBits(const uint8_t* alpha) {
#if defined(__SSE2__)
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha));
    return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_setzero_si128()))) & 0xFFFFu;
#else
    unsigned bits = 0;
    for (int k = 0; k < kRunLen; ++k) bits |= static_cast<unsigned>(alpha[k] != 0) << k;
    return bits;
#endif
}
// Strengths of a run through one mask's coverage: (s m + 255) / 256.
inline void MaskedStrengths(const uint8_t* s, const uint8_t* m, uint8_t* out) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi16(255);
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m));
    const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero)), round), 8);
    const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero)), round), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lo, hi));
#else
    for (int k = 0; k < kRunLen; ++k) out[k] = static_cast<uint8_t>((static_cast<uint16_t>(s[k] * m[k]) + 255u) >> 8);
#endif
}
// The bits of a run's pixels that exist (a row's last run may be short).
inline uint16_t RunBits(int len) { return static_cast<uint16_t>(len >= 16 ? 0xFFFFu : (1u << len) - 1u); }

inline uint64_t FreshRun(int y, int run, unsigned bits) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32) | (static_cast<uint64_t>(run) << 16) | (bits & 0xFFFFu);
}

// The brush blend, c' = (c (256 - a) + brush a) / 256 per channel with a = s + s / 128 for a
// strength s (0..255), so that full strength lands the brush colour exactly and s = 0 leaves c
// exact. Plain and tracked stamps share it; the tracked one also compares the blended pixels
// with the initial content while they are at hand.
class RunBlend {
public:
    RunBlend(uint32_t brush, uint8_t threshold) : _brb(brush & 0x00FF00FFu), _bag((brush >> 8) & 0x00FF00FFu) {
#if defined(__SSE2__)
        _b16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(brush)), _mm_setzero_si128());
        _t = _mm_set1_epi8(static_cast<char>(threshold));
#endif
        const uint32_t T = threshold;
        _k1 = (0x8000u - 257u - T) * 0x00010001u;
        _k2 = (0x8000u - 256u + T) * 0x00010001u;
    }

    // A full run of 16 pixels.
    void Full(Word* px, const uint8_t* alpha) const { Blend16<false>(px, alpha, nullptr, 0); }
    // A full run, returning one bit per pixel that now differs from its initial content (the
    // initial row, or one colour when `initial` is null) by more than the threshold.
    unsigned FullChanged(Word* px, const uint8_t* alpha, const Word* initial, uint32_t uniform) const {
        return Blend16<true>(px, alpha, initial, uniform);
    }
    // The first `len` pixels only.
    void Partial(Word* px, const uint8_t* alpha, int len) const {
        for (int i = 0; i < len; ++i) px[i] = One(px[i], alpha[i]);
    }

private:
    Word One(uint32_t c, uint8_t s) const {
        const uint32_t a = s + (s >> 7u), ia = 256u - a;
        const uint32_t rb = ((((c & 0x00FF00FFu) * ia) + _brb * a) >> 8) & 0x00FF00FFu;
        const uint32_t ag = ((((c >> 8) & 0x00FF00FFu) * ia) + _bag * a) & 0xFF00FF00u;
        return rb | ag;
    }

#if defined(__SSE2__)
public:
    // Strengths of a run through one mask's coverage, (s m + 255) / 256, left as 16-bit lanes
    // for the blend below; returns one bit per pixel that takes paint.
    static unsigned MaskedLanes(const uint8_t* alpha, const uint8_t* cover, __m128i& lo, __m128i& hi) {
        const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi16(255);
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cover));
        lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero)), round), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero)), round), 8);
        return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_packus_epi16(lo, hi), zero))) & 0xFFFFu;
    }
    // A full run from strengths already in lanes (see MaskedLanes).
    void FullLanes(Word* px, __m128i lo, __m128i hi) const { Lanes16<false>(px, lo, hi, nullptr, 0); }
    unsigned FullLanesChanged(Word* px, __m128i lo, __m128i hi, const Word* initial, uint32_t uniform) const {
        return Lanes16<true>(px, lo, hi, initial, uniform);
    }
    // One bit per pixel of a run already blended that differs from its initial content (the
    // initial row, or one colour when `initial` is null) by more than the threshold.
    unsigned Changed16(const Word* px, const Word* initial, uint32_t uniform) const {
        const __m128i zero = _mm_setzero_si128(), u = _mm_set1_epi32(static_cast<int>(uniform));
        unsigned bits = 0;
        for (int q = 0; q < 4; ++q) {
            const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 4 * q));
            const __m128i o = initial ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(initial + 4 * q)) : u;
            const __m128i diff = _mm_or_si128(_mm_subs_epu8(r, o), _mm_subs_epu8(o, r));
            const __m128i still = _mm_cmpeq_epi32(_mm_subs_epu8(diff, _t), zero);
            bits |= static_cast<unsigned>(~_mm_movemask_ps(_mm_castsi128_ps(still)) & 0xF) << (4 * q);
        }
        return bits;
    }

private:
#endif
    template <bool kDetect>
    unsigned Blend16(Word* px, const uint8_t* alpha, const Word* initial, uint32_t uniform) const {
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha));
        return Lanes16<kDetect>(px, _mm_unpacklo_epi8(s, zero), _mm_unpackhi_epi8(s, zero), initial, uniform);
#else
        unsigned bits = 0;
        for (int k = 0; k < kRunLen; ++k) {
            px[k] = One(px[k], alpha[k]);
            if constexpr (kDetect)
                bits |= static_cast<unsigned>(ChangedFrom(px[k], initial ? initial[k] : uniform, _k1, _k2)) << k;
        }
        return bits;
#endif
    }

#if defined(__SSE2__)
    // The blend of 16 pixels whose strengths s are 16-bit lanes (pixels 0..7 in lo, 8..15 in hi).
    template <bool kDetect>
    unsigned Lanes16(Word* px, __m128i lo, __m128i hi, const Word* initial, uint32_t uniform) const {
        const __m128i zero = _mm_setzero_si128();
        const __m128i k256 = _mm_set1_epi16(256);
        lo = _mm_add_epi16(lo, _mm_srli_epi16(lo, 7));
        hi = _mm_add_epi16(hi, _mm_srli_epi16(hi, 7));
        // Each pixel's a over its four channels, two pixels a register.
        const __m128i p[4] = {_mm_unpacklo_epi16(lo, lo), _mm_unpackhi_epi16(lo, lo), _mm_unpacklo_epi16(hi, hi),
                              _mm_unpackhi_epi16(hi, hi)};
        const __m128i u = _mm_set1_epi32(static_cast<int>(uniform));
        unsigned bits = 0;
        for (int q = 0; q < 4; ++q) {
            const __m128i a0 = _mm_unpacklo_epi32(p[q], p[q]), a1 = _mm_unpackhi_epi32(p[q], p[q]);
            __m128i* at = reinterpret_cast<__m128i*>(px + 4 * q);
            const __m128i c = _mm_loadu_si128(at);
            const __m128i c0 = _mm_unpacklo_epi8(c, zero), c1 = _mm_unpackhi_epi8(c, zero);
            const __m128i r0 = _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(c0, _mm_sub_epi16(k256, a0)), _mm_mullo_epi16(_b16, a0)), 8);
            const __m128i r1 = _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(c1, _mm_sub_epi16(k256, a1)), _mm_mullo_epi16(_b16, a1)), 8);
            const __m128i r = _mm_packus_epi16(r0, r1);
            _mm_storeu_si128(at, r);
            if constexpr (kDetect) {
                const __m128i o = initial ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(initial + 4 * q)) : u;
                const __m128i diff = _mm_or_si128(_mm_subs_epu8(r, o), _mm_subs_epu8(o, r));
                const __m128i over = _mm_subs_epu8(diff, _t);  // non-zero bytes moved more than T
                const __m128i still = _mm_cmpeq_epi32(over, zero);
                bits |= static_cast<unsigned>(~_mm_movemask_ps(_mm_castsi128_ps(still)) & 0xF) << (4 * q);
            }
        }
        return bits;
    }
#endif

    uint32_t _brb, _bag;
    uint32_t _k1 = 0, _k2 = 0;
#if defined(__SSE2__)
    __m128i _b16, _t;
#endif
};

// Where paint goes: this module's folder in the data folder.
constexpr const char* kFolder = "painted";

}  // namespace

PaintableTexture::PaintableTexture(const PaintableTexture& other)
    : Component(other), _initial(other._initial), _changeThreshold(other._changeThreshold) {
    if (other._texture) _texture = std::make_shared<Texture2D>(other._texture->image(), other._texture->name());
}

void PaintableTexture::SetTexture(std::shared_ptr<Texture2D> texture) {
    _texture = std::move(texture);
    _initial = _texture ? _texture->image() : Image{};
    _runsKept = false;
    if (_tracking) RebuildChanged();
    RecountAll();
}

void PaintableTexture::CreateTexture(int width, int height, Color fill, std::string name) {
    SetTexture(Texture2D::Create(std::max(1, width), std::max(1, height), fill, std::move(name)));
}

void PaintableTexture::KeepCurrentAsInitial() {
    if (!_texture) return;
    _initial = _texture->image();
    _runsKept = false;
    if (_tracking) RebuildChanged();
    RecountAll();
}

void PaintableTexture::SetChangeThreshold(int levels) {
    _changeThreshold = std::clamp(levels, 0, 254);
    _runsKept = false;
    if (_tracking) RebuildChanged();
    RecountAll();
}

PaintSurface* PaintableTexture::FindSurface() const {
    PaintSurface* s = gameObject() ? GetComponent<PaintSurface>() : nullptr;
    _surface = s;
    return s;
}

void PaintableTexture::SetContent(const Image& image) {
    if (!_texture) return;
    Image& dst = _texture->mutableImage();
    if (image.width == dst.width && image.height == dst.height)
        dst.pixels = image.pixels;
    else
        dst = ScaledNearest(image, dst.width, dst.height);
    _texture->MarkAllDirty();
    _runsKept = false;
    if (_tracking) RebuildChanged();
    RecountAll();
}

void PaintableTexture::Clear() { SetContent(_initial); }

std::optional<std::filesystem::path> PaintableTexture::PathFor(const std::string& name) {
    // A name is a plain file name: no folders, nothing that climbs out of the paint folder.
    bool plain = !name.empty() && name.size() <= 200 && name != "." && name != ".." &&
                 name.find_first_of("/\\:") == std::string::npos && name.find('\0') == std::string::npos;
    if (!plain) return std::nullopt;
    return Files::ResolveInside(Application::persistentDataPath() / kFolder, name + ".png");
}

bool PaintableTexture::Save(const std::string& name) const {
    if (!_texture) {
        Log::Warning("Cannot save painted texture '{}': the paintable has no texture", name);
        return false;
    }
    auto path = PathFor(name);
    if (!path) {
        Log::Error("Cannot save painted texture: '{}' is not a usable name", name);
        return false;
    }
    if (!PngCodec::WriteFile(*path, _texture->image(), PngCodec::WriteOptions::Fast())) {
        Log::Error("Cannot save painted texture '{}' to {}", name, path->string());
        return false;
    }
    return true;
}

bool PaintableTexture::Load(const std::string& name) {
    if (!_texture) {
        Log::Warning("Cannot load painted texture '{}': the paintable has no texture", name);
        return false;
    }
    auto path = PathFor(name);
    if (!path) {
        Log::Error("Cannot load painted texture: '{}' is not a usable name", name);
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) {
        Log::Warning("No painted texture was saved under '{}'; the texture keeps its content", name);
        return false;
    }
    auto bytes = Files::Read(*path);
    if (!bytes) {
        Log::Error("Cannot read painted texture '{}' from {}; the texture keeps its content", name, path->string());
        return false;
    }
    // The decoder logs its own line for a broken file.
    auto image = PngCodec::Decode(*bytes, "Painted texture '" + name + "' (kept the current content)");
    if (!image) return false;
    SetContent(*image);
    return true;
}

std::vector<PaintableTexture*> PaintableTexture::Active() {
    std::vector<PaintableTexture*> out;
    CollectActive(out);
    return out;
}

void PaintableTexture::CollectActive(std::vector<PaintableTexture*>& out) {
    out.clear();
    for (auto& r : Paintables().active)
        if (PaintableTexture* p = r.get(); p && p->isActiveAndEnabled()) out.push_back(p);
}

void PaintableTexture::OnEnable() {
    Paintables().active.push_back(this);
    ++s_activeChanges;
}

void PaintableTexture::OnDisable() {
    ++s_activeChanges;
    auto& a = Paintables().active;
    a.erase(std::remove_if(a.begin(), a.end(), [this](const Ref<PaintableTexture>& p) { return !p || p.get() == this; }),
            a.end());
}

bool PaintableTexture::IsChanged(int x, int y) const {
    if (!_texture || x < 0 || y < 0 || x >= _texture->width() || y >= _texture->height()) return false;
    if (_tracking && !_runs.empty()) return ChangedBit(x, y);
    const uint8_t* a = _texture->image().at(x, y);
    const uint8_t* b = _initial.at(x, y);
    for (int c = 0; c < 4; ++c)
        if (std::abs(a[c] - b[c]) > _changeThreshold) return true;
    return false;
}

void PaintableTexture::RebuildChanged() {
    if (!_texture) {
        _runs.clear();
        _runsPerRow = _runStride = 0;
        return;
    }
    const int W = _texture->width(), H = _texture->height();
    _runsPerRow = (W + kRunLen - 1) >> kRunShift;
    _runStride = _runsPerRow + static_cast<int>(64 / sizeof(Run));
    _runs.assign(static_cast<size_t>(_runStride) * H, Run{});
    const size_t n = static_cast<size_t>(W) * H;
    if (_initial.pixels.size() != n * 4) return;
    const Word* a = reinterpret_cast<const Word*>(_texture->image().pixels.data());
    const Word* b = reinterpret_cast<const Word*>(_initial.pixels.data());
    const uint32_t T = static_cast<uint32_t>(_changeThreshold);
    const uint32_t k1 = (0x8000u - 257u - T) * 0x00010001u, k2 = (0x8000u - 256u + T) * 0x00010001u;
    Run* const runs = _runs.data();
    const size_t stride = static_cast<size_t>(_runStride);
    for (int y = 0; y < H; ++y)
        for (int r = 0; r < _runsPerRow; ++r) {
            const int from = r << kRunShift, len = std::min(kRunLen, W - from);
            const Word* pr = a + static_cast<size_t>(y) * W + from;
            const Word* ir = b + static_cast<size_t>(y) * W + from;
            Run& run = runs[static_cast<size_t>(y) * stride + r];
            bool uniform = true;
            unsigned bits = 0;
#if defined(__SSE2__)
            if (len == kRunLen) {
                // Four pixels at a time, as the tracked blend compares them.
                const __m128i zero = _mm_setzero_si128(), t = _mm_set1_epi8(static_cast<char>(T));
                const __m128i first = _mm_set1_epi32(static_cast<int>(ir[0]));
                __m128i same = _mm_set1_epi32(-1);
                for (int q = 0; q < 4; ++q) {
                    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pr + 4 * q));
                    const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ir + 4 * q));
                    same = _mm_and_si128(same, _mm_cmpeq_epi32(o, first));
                    const __m128i diff = _mm_or_si128(_mm_subs_epu8(c, o), _mm_subs_epu8(o, c));
                    const __m128i still = _mm_cmpeq_epi32(_mm_subs_epu8(diff, t), zero);
                    bits |= static_cast<unsigned>(~_mm_movemask_ps(_mm_castsi128_ps(still)) & 0xF) << (4 * q);
                }
                uniform = _mm_movemask_epi8(same) == 0xFFFF;
            } else
#endif
            {
                for (int k = 0; k < len; ++k) {
                    uniform &= ir[k] == ir[0];
                    bits |= static_cast<unsigned>(ChangedFrom(pr[k], ir[k], k1, k2)) << k;
                }
            }
            run.changed = static_cast<uint16_t>(bits);
            run.uniform = uniform;
            run.initial = ir[0];
        }
}

void PaintableTexture::AddCounter(ChangeCounter* counter) {
    if (!counter) return;
    for (auto& r : _counters)
        if (r.get() == counter) return;
    if (!_tracking) {
        _tracking = true;
        // Counters come and go step after step: the runs kept from the last one still hold
        // while nothing was painted or replaced since.
        if (!(_runsKept && _texture && _texture->version() == _keptRunsVersion)) RebuildChanged();
        _runsKept = false;
    }
    _counters.push_back(counter);
}

void PaintableTexture::RemoveCounter(ChangeCounter* counter) {
    _counters.erase(std::remove_if(_counters.begin(), _counters.end(),
                                   [counter](const Ref<ChangeCounter>& r) { return !r || r.get() == counter; }),
                    _counters.end());
    if (_counters.empty() && _tracking) {
        _tracking = false;
        _fresh.clear();
        _runsKept = _texture != nullptr;
        _keptRunsVersion = _texture ? _texture->version() : 0;
    }
}

void PaintableTexture::RecountAll() {
    auto snapshot = _counters;
    for (auto& r : snapshot)
        if (ChangeCounter* c = r.get()) c->Recount();
}

void PaintableTexture::Notify() {
    // A handler's own stamp may notify again inside this notice: it collects into a fresh list.
    std::vector<uint64_t> fresh;
    fresh.swap(_fresh);
    // Counting calls no handler, so it walks the counters as they are.
    bool notice = false;
    for (size_t i = 0; i < _counters.size(); ++i)
        if (ChangeCounter* c = _counters[i].get()) {
            c->ApplyRuns(fresh);
            notice |= c->NoticeDue();
        }
    fresh.clear();
    if (_fresh.empty()) _fresh.swap(fresh);
    if (!notice) return;
    // Counters and their handlers may come and go during the notices: work on a snapshot (a
    // reused one, unless a handler's own stamp notifies again inside this one). Notices run after
    // every counter has its new count, so a handler reads consistent shares.
    std::vector<Ref<ChangeCounter>> local;
    std::vector<Ref<ChangeCounter>>& snapshot = _notifying ? local : _notifyScratch;
    snapshot.assign(_counters.begin(), _counters.end());
    const bool outer = !_notifying;
    _notifying = true;
    for (auto& r : snapshot)
        if (ChangeCounter* c = r.get()) c->CheckThreshold();
    if (outer) _notifying = false;
}

bool PaintableTexture::Stamp(const PaintDab& dab, std::span<PaintMask* const> masks) {
    Texture2D* tex = _texture.get();
    if (!tex || tex->width() <= 0 || tex->height() <= 0) return false;
    const int W = tex->width(), H = tex->height();
    if (!std::isfinite(dab.x) || !std::isfinite(dab.y) || !(dab.radiusX > 0) || !(dab.radiusY > 0) ||
        !(dab.opacity > 0))
        return false;
    // Beyond a few texture sizes a dab covers everything anyway; keep the numbers small.
    const float maxRadius = 4.0f * static_cast<float>(std::max(W, H));
    float rx = std::min(dab.radiusX, maxRadius), ry = std::min(dab.radiusY, maxRadius);
    if (std::fabs(dab.x) > 2 * maxRadius + W || std::fabs(dab.y) > 2 * maxRadius + H) return false;
    const int cx = static_cast<int>(std::floor(dab.x)), cy = static_cast<int>(std::floor(dab.y));
    const DabFalloff& f = _falloff.Prepare(rx, ry, dab.hardness, dab.opacity);
    const int hw = f.halfWidth(), hh = f.halfHeight();
    int xs = std::max(0, cx - hw), xe = std::min(W, cx + hw + 1);
    int ys = std::max(0, cy - hh), ye = std::min(H, cy + hh + 1);
    if (xs >= xe || ys >= ye) return false;
    const RectInt rect{xs, ys, xe - xs, ye - ys};

    if (_samplers.size() < masks.size()) _samplers.resize(masks.size());
    std::span<PaintMask::Sampler> samplers(_samplers.data(), masks.size());
    bool bounded = false;
    for (size_t m = 0; m < masks.size(); ++m) {
        if (!masks[m] || !masks[m]->Prepare(*this, rect, samplers[m])) return false;  // a closed gate
        bounded |= samplers[m].bounded;
    }
    // Masks read straight from their planes may say that nothing lands beyond a box (a small
    // mask under a broad brush): only the pixels inside it are visited, the rest would take no
    // paint. The dab's whole rectangle is still what the stamp reached.
    if (bounded) {
        for (const auto& smp : samplers)
            if (smp.bounded) {
                xs = std::max(xs, smp.bound.x);
                xe = std::min(xe, smp.bound.x + smp.bound.width);
                ys = std::max(ys, smp.bound.y);
                ye = std::min(ye, smp.bound.y + smp.bound.height);
            }
        if (xs >= xe || ys >= ye) {
            tex->MarkDirty(rect);
            return true;
        }
        for (auto& smp : samplers) {
            if (!smp.direct) {  // looked up per column and row of the whole rectangle
                smp.columns.erase(smp.columns.begin(), smp.columns.begin() + (xs - smp.x0));
                smp.rows.erase(smp.rows.begin(), smp.rows.begin() + (ys - smp.y0));
            }
            smp.x0 = xs;
            smp.y0 = ys;
        }
    }
    const int n = xe - xs;

    const bool oneDirectMask = samplers.size() == 1 && samplers[0].direct;
    // A brush keeps its colour stroke after stroke: its bytes are worked out when it changes.
    if (!(dab.color == _brushColor)) {
        const uint8_t bytes[4] = {ToByte(dab.color.r), ToByte(dab.color.g), ToByte(dab.color.b), ToByte(dab.color.a)};
        std::memcpy(&_brushWord, bytes, 4);
        _brushColor = dab.color;
    }
    const uint32_t brush = _brushWord;

    // The blend and the change tracking both work on aligned runs of 16 pixels of a row, reading
    // strengths for whole runs: straight from the falloff table (and a direct mask's plane),
    // both readable around the dab's columns; otherwise from a row laid out here, zero beyond
    // the dab.
    const int ax0 = xs & ~(kRunLen - 1);
    const bool fromTable = f.tabled() && (samplers.empty() || oneDirectMask);
    uint8_t* alphaRuns = nullptr;
    if (!fromTable) {
        _alpha.assign(static_cast<size_t>(((xe + kRunLen - 1) & ~(kRunLen - 1)) - ax0), 0);
        alphaRuns = _alpha.data();
    }

    Word* pixels = reinterpret_cast<Word*>(tex->mutableImage().pixels.data());
    const bool track = _tracking && _initial.pixels.size() == tex->image().pixels.size() && _runsPerRow <= 0xFFFF &&
                       _runs.size() == static_cast<size_t>(_runStride) * H && _runsPerRow == ((W + kRunLen - 1) >> kRunShift);
    const Word* initial = track ? reinterpret_cast<const Word*>(_initial.pixels.data()) : nullptr;
    const int runsPerRow = _runStride;
    const uint32_t T = static_cast<uint32_t>(_changeThreshold);
    const RunBlend blend(brush, static_cast<uint8_t>(T));

    // Rows of a large dab are far apart in memory; fetching a few rows ahead hides the misses of
    // each stream. A small dab's rows are few and close: the hardware sees them coming.
    constexpr int kAhead = 3;
    const bool prefetchRows = n >= 64;
    auto prefetch = [](const void* p, size_t bytes) {
        const char* c = static_cast<const char*>(p);
        for (size_t o = 0; o < bytes; o += 64) __builtin_prefetch(c + o, 0, 3);
    };
    alignas(16) uint8_t masked[kRunLen];
#if defined(__SSE2__)
    // The brush through one mask read straight from its plane (a contour, stroke after stroke):
    // a loop of its own, the coverage multiplied into the blend's lanes in the same pass.
    if (fromTable && oneDirectMask) {
        auto rows = [&](auto tracked) {
            constexpr bool kTrack = decltype(tracked)::value;
            // Everything the loop reads is a local: the pixel stores may alias any memory, so
            // members would be read again after every run.
            const RunBlend b = blend;
            const PaintMask::Sampler& smp = samplers[0];
            const uint8_t* table = f.row(ys - cy) + (ax0 - (cx - hw));  // at column ax0
            const size_t tableStride = static_cast<size_t>(f.row(1) - f.row(0));
            const uint8_t* cover = smp.plane + static_cast<size_t>(ys - smp.originY) * smp.planeStride + (ax0 - smp.originX);
            const size_t coverStride = static_cast<size_t>(smp.planeStride);
            const int full = std::min(xe, W & ~(kRunLen - 1));  // runs before it are whole
            const int fullRuns = (full - ax0 + kRunLen - 1) >> kRunShift;
            const int shortBase = ax0 + (fullRuns << kRunShift), shortLen = std::min(xe, W) - shortBase;
            const size_t width = static_cast<size_t>(W);
            Word* const pixelBase = pixels;
            Run* const runBase = kTrack ? _runs.data() : nullptr;
            const size_t runStride = static_cast<size_t>(runsPerRow);
            const Word* const initialBase = initial;
            const int firstRun = ax0 >> kRunShift, yEnd = ye;
            const bool ahead = prefetchRows;
            // The pixels of a blended row that take paint and do not count yet are compared with
            // the initial content, and those that now differ start to count.
            auto countRow = [&](int y, const Word* rowPx, Run* run, const uint8_t* t, const uint8_t* c) {
                const Word* in = initialBase + static_cast<size_t>(y) * width + ax0;
                for (int k = 0; k < fullRuns; ++k) {
                    __m128i lo, hi;
                    Run& r = run[k];
                    const unsigned o =
                        RunBlend::MaskedLanes(t + (k << kRunShift), c + (k << kRunShift), lo, hi) & ~static_cast<unsigned>(r.changed);
                    if (!o) continue;
                    const unsigned fresh =
                        o & b.Changed16(rowPx + (k << kRunShift), r.uniform ? nullptr : in + (k << kRunShift), r.initial);
                    if (fresh) {
                        r.changed = static_cast<uint16_t>(r.changed | fresh);
                        _fresh.push_back(FreshRun(y, firstRun + k, fresh));
                    }
                }
            };
            // One row's whole runs through the mask; returns the painted pixels that do not count yet.
            auto blendRow = [&](Word* px, const uint8_t* t, const uint8_t* c, const Run* run) {
                unsigned open = 0;
                for (int k = 0; k < fullRuns; ++k, px += kRunLen, t += kRunLen, c += kRunLen) {
                    __m128i lo, hi;
                    const unsigned painted = RunBlend::MaskedLanes(t, c, lo, hi);
                    if constexpr (kTrack) open |= painted & ~static_cast<unsigned>(run[k].changed);
                    if (painted) b.FullLanes(px, lo, hi);
                }
                return open;
            };
            if (!ahead && shortLen <= 0) {
                // A small dab clear of the texture's last run (a contour line, stroke after
                // stroke): the same rows without the look-ahead and the short run, each pointer
                // stepped row by row, so the loop keeps what it needs in registers.
                Word* rowPx = pixelBase + static_cast<size_t>(ys) * width + ax0;
                Run* rowRun = kTrack ? runBase + static_cast<size_t>(ys) * runStride + firstRun : nullptr;
                const uint8_t* rowT = table;
                const uint8_t* rowC = cover;
                for (int y = ys; y < yEnd; ++y, rowPx += width, rowT += tableStride, rowC += coverStride) {
                    const unsigned open = blendRow(rowPx, rowT, rowC, rowRun);
                    if constexpr (kTrack) {
                        if (open) countRow(y, rowPx, rowRun, rowT, rowC);
                        rowRun += runStride;
                    }
                }
                return;
            }
            for (int y = ys; y < yEnd; ++y) {
                const size_t dy = static_cast<size_t>(y - ys);
                Word* px = pixelBase + static_cast<size_t>(y) * width + ax0;
                Run* run = kTrack ? runBase + static_cast<size_t>(y) * runStride + firstRun : nullptr;
                if (ahead && y + kAhead < yEnd) {
                    prefetch(px + kAhead * width + (xs - ax0), static_cast<size_t>(n) * 4);
                    prefetch(cover + (dy + kAhead) * coverStride + (xs - ax0), static_cast<size_t>(n));
                    if constexpr (kTrack) prefetch(run + kAhead * runStride, (static_cast<size_t>(n >> kRunShift) + 2) * sizeof(Run));
                }
                const uint8_t* const rowT = table + dy * tableStride;
                const uint8_t* const rowC = cover + dy * coverStride;
                // Rows whose painted pixels all count already (a line traced again) are only
                // blended; the pixels of the others are compared once the row is blended.
                const unsigned open = blendRow(px, rowT, rowC, run);
                if constexpr (kTrack) {
                    if (open) countRow(y, px, run, rowT, rowC);
                }
                if (shortLen <= 0) continue;
                // The texture's last, short run.
                px += fullRuns << kRunShift;
                const uint8_t* const t = rowT + (fullRuns << kRunShift);
                const uint8_t* const c = rowC + (fullRuns << kRunShift);
                __m128i lo, hi;
                const unsigned painted = RunBlend::MaskedLanes(t, c, lo, hi);
                if (!painted) continue;
                _mm_store_si128(reinterpret_cast<__m128i*>(masked), _mm_packus_epi16(lo, hi));
                b.Partial(px, masked, shortLen);
                if constexpr (kTrack) {
                    Run& r = run[fullRuns];
                    const uint32_t k1 = (0x8000u - 257u - T) * 0x00010001u, k2 = (0x8000u - 256u + T) * 0x00010001u;
                    const Word* inShort = initialBase + static_cast<size_t>(y) * width + ax0 + (fullRuns << kRunShift);
                    unsigned bits = 0;
                    for (int k = 0; k < shortLen; ++k)
                        bits |= static_cast<unsigned>(ChangedFrom(px[k], r.uniform ? r.initial : inShort[k], k1, k2)) << k;
                    const unsigned fresh = bits & RunBits(shortLen) & painted & ~static_cast<unsigned>(r.changed);
                    if (fresh) {
                        r.changed = static_cast<uint16_t>(r.changed | fresh);
                        _fresh.push_back(FreshRun(y, firstRun + fullRuns, fresh));
                    }
                }
            }
        };
        if (track)
            rows(std::true_type{});
        else
            rows(std::false_type{});
        tex->MarkDirty(rect);
        if (!_fresh.empty()) Notify();
        return true;
    }
#endif
    for (int y = ys; y < ye; ++y) {
        const int dy = y - cy;
        if (prefetchRows && y + kAhead < ye) {
            const size_t ahead = static_cast<size_t>(y + kAhead) * W + xs;
            prefetch(pixels + ahead, static_cast<size_t>(n) * 4);
            if (oneDirectMask)
                prefetch(samplers[0].plane + static_cast<size_t>(y + kAhead - samplers[0].originY) * samplers[0].planeStride +
                             (xs - samplers[0].originX),
                         static_cast<size_t>(n));
            if (track) {
                prefetch(_runs.data() + static_cast<size_t>(y + kAhead) * runsPerRow + (xs >> kRunShift),
                         (static_cast<size_t>(n >> kRunShift) + 2) * sizeof(Run));
            }
        }
        // Strength per pixel (0..255): the falloff, times each mask's coverage (m x a / 255).
        // Column x reads strength[x - strengthOrigin] (and coverage[x - coverageOrigin]).
        const uint8_t* strength;
        int strengthOrigin;
        const uint8_t* coverage = nullptr;
        int coverageOrigin = 0;
        if (fromTable) {
            strength = f.row(dy);
            strengthOrigin = cx - hw;
            if (oneDirectMask) {
                coverage = samplers[0].plane + static_cast<size_t>(y - samplers[0].originY) * samplers[0].planeStride;
                coverageOrigin = samplers[0].originX;
            }
        } else {
            uint8_t* alphaRow = alphaRuns + (xs - ax0);
            if (f.tabled())
                std::memcpy(alphaRow, f.row(dy) + (xs - (cx - hw)), static_cast<size_t>(n));
            else
                f.Compute(dy, xs - cx, n, alphaRow);
            for (auto& smp : samplers) smp.Apply(y - ys, n, alphaRow);
            strength = alphaRuns;
            strengthOrigin = ax0;
        }

        // Blends run by run, skipping runs that take no paint. While tracking, the pixels that
        // now differ from the initial content by more than T in some channel become changed, in
        // the same pass. Changed pixels stay changed until a clear, so only painted pixels of a
        // run that were not changed yet are compared; a run whose initial content is one colour
        // compares with that colour, not with the initial copy.
        Word* row = pixels + static_cast<size_t>(y) * W;
        Run* __restrict runs = track ? _runs.data() + static_cast<size_t>(y) * runsPerRow : nullptr;
        const Word* in = track ? initial + static_cast<size_t>(y) * W : nullptr;  // the initial row
        for (int base = ax0; base < xe; base += kRunLen) {
            const uint8_t* alpha = strength + (base - strengthOrigin);
            if (coverage) {
                MaskedStrengths(alpha, coverage + (base - coverageOrigin), masked);
                alpha = masked;
            }
            const unsigned painted = PaintedBits(alpha);
            if (!painted) continue;
            Word* px = row + base;
            const int len = std::min(kRunLen, W - base);
            unsigned bits = 0;
            if (len == kRunLen) {
                if (!track) {
                    blend.Full(px, alpha);
                    continue;
                }
                Run& run = runs[base >> kRunShift];
                if (!(painted & ~static_cast<unsigned>(run.changed))) {
                    blend.Full(px, alpha);
                    continue;
                }
                bits = blend.FullChanged(px, alpha, run.uniform ? nullptr : in + base, run.initial);
            } else {
                // The texture's last, short run.
                blend.Partial(px, alpha, len);
                if (!track) continue;
                const Run& run = runs[base >> kRunShift];
                const uint32_t k1 = (0x8000u - 257u - T) * 0x00010001u, k2 = (0x8000u - 256u + T) * 0x00010001u;
                for (int k = 0; k < len; ++k)
                    bits |= static_cast<unsigned>(ChangedFrom(px[k], run.uniform ? run.initial : in[base + k], k1, k2)) << k;
                bits &= RunBits(len);
            }
            Run& run = runs[base >> kRunShift];
            const unsigned fresh = bits & painted & ~static_cast<unsigned>(run.changed);
            if (!fresh) continue;
            run.changed = static_cast<uint16_t>(run.changed | fresh);
            _fresh.push_back(FreshRun(y, base >> kRunShift, fresh));
        }
    }
    tex->MarkDirty(rect);
    if (!_fresh.empty()) Notify();
    return true;
}

}  // namespace engine
