/*
 * Works out the strength of each pixel of a soft dab and keeps the result while the settings stay
 * the same. Prepare must run first and picks one of two forms: a full table read through row, or a
 * radial one read through Compute. Only the chosen form is filled, so callers go by tabled().
 */
#include "engine/paint/DabFalloff.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
constexpr int kRadialSteps = 4096;
}

uint8_t DabFalloff::Strength(float d, float hardness, float opacity) {
    if (d >= 1.0f) return 0;
    float w = 1.0f;
    if (d > hardness) {
        // Smooth fade from the hard core to the rim. With hardness 0.5 and d = 0.75, t is 0.5 and
        // w is 0.5, which at full opacity rounds to 128.
        float t = 1.0f - (d - hardness) / (1.0f - hardness);
        w = t * t * (3.0f - 2.0f * t);
    }
    return static_cast<uint8_t>(std::lround(w * opacity * 255.0f));
}

const DabFalloff& DabFalloff::Prepare(float radiusX, float radiusY, float hardness, float opacity) {
    // Kept below 1 because Strength divides by 1 - hardness. Clamping before the comparison lets
    // out-of-range settings match the stored ones.
    hardness = std::clamp(hardness, 0.0f, 0.999f);
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    if (radiusX == _rx && radiusY == _ry && hardness == _hardness && opacity == _opacity) return *this;
    _rx = radiusX;
    _ry = radiusY;
    _hardness = hardness;
    _opacity = opacity;
    _hw = static_cast<int>(std::ceil(radiusX));
    _hh = static_cast<int>(std::ceil(radiusY));
    _tabled = _hw <= kMaxTableRadius && _hh <= kMaxTableRadius;
    float irx = 1.0f / radiusX, iry = 1.0f / radiusY;
    if (_tabled) {
        int w = 2 * _hw + 1, h = 2 * _hh + 1;
        // Each row has zeroed padding on both sides: a radius of 2.5 gives 7 columns and a stride
        // of 39.
        _stride = w + 2 * kPad;
        _table.assign(static_cast<size_t>(_stride) * h + kPad, 0);
        // The dab is symmetric about its centre row and column (an offset and its negation square
        // alike): the upper left quarter is worked out and mirrored.
        for (int j = 0; j <= _hh; ++j) {
            float dy = (j - _hh) * iry;
            uint8_t* out = _table.data() + static_cast<size_t>(j) * _stride + kPad;
            for (int i = 0; i <= _hw; ++i) {
                float dx = (i - _hw) * irx;
                out[i] = out[w - 1 - i] = Strength(std::sqrt(dx * dx + dy * dy), hardness, opacity);
            }
            if (j < _hh) std::memcpy(_table.data() + static_cast<size_t>(h - 1 - j) * _stride + kPad, out, static_cast<size_t>(w));
        }
        _radial.clear();
    } else {
        _table.clear();
        _radial.resize(kRadialSteps + 1);
        for (int k = 0; k <= kRadialSteps; ++k)
            _radial[static_cast<size_t>(k)] =
                Strength(std::sqrt(static_cast<float>(k) / kRadialSteps), hardness, opacity);
        _radial[kRadialSteps] = 0;
    }
    return *this;
}

void DabFalloff::Compute(int dy, int dx0, int count, uint8_t* out) const {
    float fy = dy / _ry;
    float base = fy * fy;
    float irx = 1.0f / _rx;
    for (int i = 0; i < count; ++i) {
        float fx = (dx0 + i) * irx;
        float d2 = base + fx * fx;
        // Indexed by squared distance, which spares a square root per pixel: 0.25 reads entry
        // 1024, the strength at distance 0.5. Testing for 1 first keeps the index below
        // kRadialSteps.
        out[i] = d2 >= 1.0f ? 0 : _radial[static_cast<size_t>(d2 * kRadialSteps)];
    }
}

}  // namespace engine
