#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The strengths (0..255, opacity included) of a dab centred on a pixel, computed once per
// radius, hardness and opacity and reused by every stamp of that kind. Very large dabs use a
// radial table per row instead of a full one.
class DabFalloff {
public:
    static constexpr int kMaxTableRadius = 256;
    // Radii in pixels; opacity and hardness 0..1.
    const DabFalloff& Prepare(float radiusX, float radiusY, float hardness, float opacity);

    int halfWidth() const { return _hw; }   // the table spans -halfWidth..halfWidth
    int halfHeight() const { return _hh; }
    bool tabled() const { return _tabled; }
    // Row dy of the table, columns -halfWidth..halfWidth; it may be read kPad bytes beyond
    // either end, where it is zero (so a stamp reads whole runs of 16 straight from it).
    static constexpr int kPad = 16;
    const uint8_t* row(int dy) const { return _table.data() + static_cast<std::size_t>(dy + _hh) * _stride + kPad; }
    // Strengths of `count` pixels of row `dy` starting at column offset `dx0` (untabled dabs).
    void Compute(int dy, int dx0, int count, uint8_t* out) const;

private:
    static uint8_t Strength(float d, float hardness, float opacity);
    float _rx = -1, _ry = -1, _hardness = -1, _opacity = -1;
    int _hw = 0, _hh = 0, _stride = 0;
    bool _tabled = false;
    std::vector<uint8_t> _table;
    std::vector<uint8_t> _radial;  // strength by normalised squared distance, for untabled dabs
};

}  // namespace engine
