#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/scene3d/Texture2D.h"

namespace engine {

class PaintableTexture;
class PaintSurface;
class Transform;

// A texture whose shape gates where paint lands: while its object is active, brushes paint on
// the covered paintables only where the mask's channel is high (softly in between). Outside the
// mask's rectangle nothing lands. A mask of another size than the paintable is scaled to the
// rectangle it covers.
class PaintMask : public Component {
public:
    enum class Channel { Alpha, Red };

    PaintMask() = default;
    PaintMask(const PaintMask&) = default;

    const std::shared_ptr<Texture2D>& texture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture2D> texture) {
        _texture = std::move(texture);
        _planeVersion = 0;
        _prepared.valid = false;
    }

    Channel channel() const { return _channel; }
    void SetChannel(Channel c) {
        _channel = c;
        Changed();
    }
    bool invert() const { return _invert; }
    void SetInvert(bool on) {
        _invert = on;
        Changed();
    }
    // The part of the paintable the mask covers, in texture coordinates (u right, v up).
    Rect uvRect() const { return _uvRect; }
    void SetUVRect(Rect r) {
        _uvRect = r;
        Changed();
    }
    // Projected masks sit where their object is: centred on the paintable's surface at the
    // object's position, `worldSize` across (an ink splat's shape, for instance).
    bool projected() const { return _projected; }
    void SetProjected(bool on) {
        _projected = on;
        Changed();
    }
    Vector2 worldSize() const { return _worldSize; }
    void SetWorldSize(Vector2 size) {
        _worldSize = size;
        Changed();
    }
    // Taken anew, from one clock for every mask, whenever a setting above changes.
    uint64_t settingsVersion() const { return _settingsVersion; }

    // The paintable it gates; empty: every paintable.
    Ref<PaintableTexture> target;

    bool AppliesTo(const PaintableTexture& p) const;
    // Active masks that gate a paintable, in the order they became active.
    static std::vector<PaintMask*> ActiveFor(const PaintableTexture& p);
    // The same into a caller's list (cleared first), so a brush can reuse it stamp after stamp.
    static void CollectActiveFor(const PaintableTexture& p, std::vector<PaintMask*>& out);
    // Grows whenever a mask becomes active or stops being active, and whenever an engine
    // context's list of them is made or dropped.
    static uint64_t ActiveVersion() { return s_activeChanges; }
    // The masks that gate a paintable, kept between stamps: taken again only when a mask or a
    // paintable is enabled or disabled, a mask is retargeted, or another paintable asks.
    struct GateList {
        std::vector<PaintMask*> gates;
        const PaintableTexture* paintable = nullptr;
        uint64_t version = 0, paintables = 0;  // of the masks and of the paintables
        std::vector<PaintMask*> all;     // every active mask when the list was taken
        std::vector<ObjectId> targets;   // and the target each had (a setting, compared)
    };
    static void GatesFor(const PaintableTexture& p, GateList& list);

    // Coverage of one stamp's pixel rectangle, sampled nearest from the mask.
    struct Sampler {
        const uint8_t* plane = nullptr;  // mask coverage, rows of planeStride bytes
        int planeWidth = 0;
        int planeStride = 0;
        std::vector<int> columns;        // mask column per rectangle column, -1 outside
        std::vector<int> rows;           // mask row per rectangle row, -1 outside
        // Coverage is read straight from the plane: paintable pixel (x, y) at
        // plane[(y - originY) * planeStride + x - originX] (the mask itself, or its resampling).
        // Each row may be read 16 bytes before its first column and 64 beyond its last.
        bool direct = false;
        int originX = 0, originY = 0;
        // When set, coverage is zero outside `bound` (paintable pixels), so a stamp may skip there.
        bool bounded = false;
        RectInt bound;
        int x0 = 0, y0 = 0;
        // Multiplies `count` coverages of rectangle row `ry` into strengths (0..255).
        void Apply(int ry, int count, uint8_t* inout) const;
        // Reads coverage straight from `from`, whose first byte is paintable pixel (origin).
        void ReadDirect(const uint8_t* from, int width, int stride, int originX_, int originY_) {
            plane = from;
            planeWidth = width;
            planeStride = stride;
            originX = originX_;
            originY = originY_;
            direct = true;
        }
    };
    // The part of a paintable the mask covers there, in texture coordinates (empty when a projected
    // mask cannot be placed on it).
    Rect CoveredRectOn(const PaintableTexture& p) const { return CoveredRect(p); }
    // False when the mask has no usable texture: it then blocks paint (the gate is closed).
    bool Prepare(const PaintableTexture& p, RectInt pixels, Sampler& out) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct MaskRegistry;
    static inline uint64_t s_activeChanges = 0;  // over the process, so a version never repeats
    static inline uint64_t s_settingsClock = 0;
    void Changed() { _settingsVersion = ++s_settingsClock; }
    Channel _channel = Channel::Alpha;
    bool _invert = false;
    Rect _uvRect{0, 0, 1, 1};
    bool _projected = false;
    Vector2 _worldSize{0.1f, 0.1f};
    uint64_t _settingsVersion = ++s_settingsClock;
    const std::vector<uint8_t>& Plane() const;
    Rect CoveredRect(const PaintableTexture& p) const;

    // Where a projected mask lay last, and what that was derived from.
    struct Cover {
        const PaintSurface* surface = nullptr;
        const Transform* surfaceTransform = nullptr;
        const Transform* mask = nullptr;
        uint64_t surfaceStamp = 0, maskStamp = 0;
        uint64_t surfaceSettings = 0, maskSettings = 0;  // the settings versions of both
        Rect rect;
        bool valid = false;
        // Whether this cover was worked out for the surface and mask at these placements and settings.
        bool Holds(const PaintSurface* s, const Transform* st, const Transform* m, uint64_t sStamp, uint64_t mStamp,
                   uint64_t settings) const;
    };
    mutable Cover _cover;

    std::shared_ptr<Texture2D> _texture;
    // Planes start after a cache line of padding, and their rows are padded by one: a dab's rows
    // then use distinct cache sets, and whole runs of 16 can be read around a dab's columns.
    static constexpr size_t kFrontPad = 64;
    mutable std::vector<uint8_t> _plane;
    mutable int _planeStride = 0;
    mutable uint64_t _planeVersion = 0;
    mutable const Texture2D* _planeFor = nullptr;
    mutable Channel _planeChannel = Channel::Alpha;
    mutable bool _planeInvert = false;
    // The plane resampled onto a paintable's pixels over the covered box, built once a mask has
    // stayed at one place for two stamps, so that stamps there read coverage without a lookup.
    bool Resampled(const PaintableTexture& p, Rect covered, RectInt dab, Sampler& out) const;
    mutable std::vector<uint8_t> _resampled;
    mutable RectInt _resampledBox;
    mutable int _resampledStride = 0;
    mutable Rect _resampledRect, _lastRect;
    mutable int _resampledW = 0, _resampledH = 0, _lastW = 0, _lastH = 0;
    mutable uint64_t _planeBuilds = 0;  // grows with every rebuild of the plane
    mutable uint64_t _resampledVersion = 0;
    mutable const Texture2D* _resampledFor = nullptr;
    mutable bool _resampledValid = false;

    // What the last direct sampler was derived from. While all of it holds (the paintable and its
    // size, the mask's texture and settings, and for a projected mask the surface's settings and
    // both placements), a stamp inside `box` reads the same plane without the lookups above.
    struct Prepared {
        Prepared() = default;
        // A copied mask has planes of its own: what it kept would point into the original's.
        Prepared(const Prepared&) {}
        Prepared& operator=(const Prepared&) {
            valid = false;
            return *this;
        }
        const PaintableTexture* paintable = nullptr;
        const Texture2D* texture = nullptr;
        uint64_t textureVersion = 0, settings = 0;
        int width = 0, height = 0;  // of the paintable's texture
        Cover cover;                // where a projected mask lay when the plane was kept
        bool valid = false;
        const uint8_t* plane = nullptr;
        int planeWidth = 0, planeStride = 0;
        RectInt box;  // the paintable pixels the plane covers
    };
    mutable Prepared _prepared;
    bool PreparedHolds(const PaintableTexture& p, const Texture2D& target) const;
    // Prepare's full path: the planes and the covered rectangle looked up (and kept) again.
    bool PrepareAgain(const PaintableTexture& p, const Texture2D& target, RectInt pixels, Sampler& out) const;
    void KeepPrepared(const PaintableTexture& p, const Texture2D& target, const Sampler& s, RectInt box) const;
};

}  // namespace engine
