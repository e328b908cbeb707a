#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/paint/PaintMask.h"
#include "engine/scene3d/Texture2D.h"

namespace engine {

class PaintableTexture;

// Measures how much of a region of a paintable is painted: the share of the region's pixels
// that changed from the paintable's initial content (the rule is PaintableTexture's: a channel
// moved more than changeThreshold; a painted pixel stays counted until the texture is cleared).
// While its object is active it follows every stamp (cost follows the brush), so reading the
// share is O(1). When the share reaches `threshold` it calls `onThresholdReached` once; the
// notice is re-armed only if the share falls below the threshold again (a cleared texture).
//
// The region is the whole texture, a rectangle, or the pixels where a mask texture's channel is
// at least half on (scaled to the paintable). A region with no pixels counts as fully painted.
class ChangeCounter : public Component {
public:
    ChangeCounter() = default;
    ChangeCounter(const ChangeCounter& other);

    // The paintable measured; empty: the one on this object or its parents, else (for a projected
    // mask's region) the active paintable whose surface lies nearest the mask.
    void SetPaintable(PaintableTexture* p);
    PaintableTexture* paintable() const;

    void SetRegionWhole();
    void SetRegionRect(Rect uv);
    void SetRegionTexture(std::shared_ptr<Texture2D> mask, Rect uv = {0, 0, 1, 1},
                          PaintMask::Channel channel = PaintMask::Channel::Alpha);
    // Keeps the region's texture but lays it where a projected mask lies on the paintable (a
    // part of a layer whose picture has the layer's frame). Nothing for other masks.
    void PlaceRegionLike(const PaintMask* mask);
    // Uses a painting mask's texture, channel and rectangle as the region. A projected mask is
    // followed where it lies on the paintable (its place is taken again on every enable).
    void SetRegionMask(const PaintMask* mask);

    float threshold = 1.0f;  // 0..1
    std::function<void()> onThresholdReached;

    float share() const;
    int changedCount() const { return _count; }
    int regionCount() const { return _regionCount; }
    bool thresholdReached() const { return _fired; }
    bool measuring() const { return _listening; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Called by the paintable.
    void Recount();
    // Runs of a stamp whose pixels became changed (see PaintableTexture::FreshRow).
    void ApplyRuns(std::span<const uint64_t> fresh);
    // Whether CheckThreshold has something to do: a notice to send or one to re-arm.
    bool NoticeDue() const { return _listening && (share() >= threshold) != _fired; }
    void CheckThreshold();

private:
    enum class RegionKind { Whole, Rect, Mask };
    void BuildRegion(const PaintableTexture& p);

    Ref<PaintableTexture> _paintable;
    Ref<PaintableTexture> _measured;  // the paintable listened to while enabled
    RegionKind _kind = RegionKind::Whole;
    Rect _uv{0, 0, 1, 1};
    std::shared_ptr<Texture2D> _maskTexture;
    Ref<PaintMask> _regionMask;  // a projected mask whose place on the paintable is the region
    PaintMask::Channel _channel = PaintMask::Channel::Alpha;

    // The region over its bounding rectangle in paintable pixels, as a bit per pixel laid on the
    // paintable's aligned runs of 16 (runs _runX0 .. _runX0 + _runsAcross - 1 of each row).
    RectInt _box;
    int _runX0 = 0, _runsAcross = 0;
    std::vector<uint16_t> _inside;
    int _regionCount = 0;
    int _count = 0;
    bool _listening = false;
    bool _fired = false;
    bool _checkPending = false;
    bool _warnedEmpty = false;
    bool _warnedUnbound = false;
    int _unboundFrames = 0;
    // What a region is built from: the same key builds the same region.
    struct RegionKey {
        int width = 0, height = 0;
        uint64_t maskVersion = 0;
        RegionKind kind = RegionKind::Whole;
        Rect uv;
        std::shared_ptr<Texture2D> mask;  // held, so that another picture cannot take its place
        PaintMask::Channel channel = PaintMask::Channel::Alpha;  // only a mask region reads one
        bool operator==(const RegionKey&) const = default;
    };
    RegionKey _builtFor;
    bool _built = false;
    bool _regionDirty = true;
};

}  // namespace engine
