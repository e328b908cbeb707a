#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/paint/DabFalloff.h"
#include "engine/paint/PaintDab.h"
#include "engine/paint/PaintMask.h"
#include "engine/paint/PaintSurface.h"
#include "engine/scene3d/Texture2D.h"

namespace engine {

class ChangeCounter;
class PaintMask;
class PaintSurface;

// A texture on a model that brushes paint on. It remembers its initial content (Clear returns to
// it) and can be saved to and loaded from the data folder by name. The model's PaintSurface (on
// the same object) maps brush positions onto it.
//
// A pixel counts as changed (for change counters) once one of its channels has differed from the
// initial content by more than `changeThreshold` (0..255) after a stamp; it stays changed until
// the content is cleared, loaded or replaced (paint never "un-paints" progress).
class PaintableTexture : public Component {
public:
    PaintableTexture() = default;
    // A copy paints on its own copy of the texture.
    PaintableTexture(const PaintableTexture& other);

    // The texture's current content becomes the initial content.
    void SetTexture(std::shared_ptr<Texture2D> texture);
    void CreateTexture(int width, int height, Color fill, std::string name = {});
    const std::shared_ptr<Texture2D>& texture() const { return _texture; }
    const Image& initialImage() const { return _initial; }
    // Makes what is painted now the content Clear returns to.
    void KeepCurrentAsInitial();

    // Back to the initial content.
    void Clear();
    // Writes the content as "<data folder>/painted/<name>.png". False with one log line when the
    // name is unusable or the write fails.
    bool Save(const std::string& name) const;
    // Replaces the content with what was saved under `name` (scaled if it has another size). A
    // name never saved or a broken file logs one line and keeps the content.
    bool Load(const std::string& name);
    // The same from a picture held in memory (one just saved, say), without reading it back.
    void LoadImage(const Image& image) { SetContent(image); }
    static std::optional<std::filesystem::path> PathFor(const std::string& name);

    int changeThreshold() const { return _changeThreshold; }
    void SetChangeThreshold(int levels);

    // Brushes and masks ask on every stamp: the surface found last is kept while it lives.
    PaintSurface* surface() const {
        if (PaintSurface* s = _surface.get(); s && s->gameObject() == gameObject()) return s;
        return FindSurface();
    }

    // Paints one dab in pixel coordinates through the given masks (all must let paint through).
    // Returns false when no pixel could be reached.
    bool Stamp(const PaintDab& dab, std::span<PaintMask* const> masks = {});

    // Active paintables, in the order they became active.
    static std::vector<PaintableTexture*> Active();
    // The same into a caller's list (cleared first).
    static void CollectActive(std::vector<PaintableTexture*>& out);
    // Grows whenever a paintable becomes active or stops being active, and whenever an engine
    // context's list of them is made or dropped; read on every stamp, so a plain load.
    static uint64_t ActiveVersion() { return s_activeChanges; }

    // Change tracking for counters: kept only while a counter listens.
    bool IsChanged(int x, int y) const;
    bool tracking() const { return _tracking; }
    // While tracking: whether an in-range pixel counts as changed.
    bool ChangedBit(int x, int y) const {
        const Run& r = _runs[static_cast<size_t>(y) * _runStride + (static_cast<unsigned>(x) >> 4)];
        return (r.changed >> (x & 15)) & 1u;
    }
    // Tracking works on aligned runs of 16 pixels of a row. While tracking: which pixels of run
    // `run` of row `y` (columns 16 run .. 16 run + 15) count as changed, a bit each.
    static constexpr int kRunLength = 16;
    unsigned ChangedRunBits(int y, int run) const { return _runs[static_cast<size_t>(y) * _runStride + run].changed; }
    // What a stamp tells its counters: the runs in which pixels became changed, as
    // (row << 32) | (run << 16) | bits.
    static int FreshRow(uint64_t f) { return static_cast<int>(f >> 32); }
    static int FreshRunIndex(uint64_t f) { return static_cast<int>((f >> 16) & 0xFFFFu); }
    static unsigned FreshBits(uint64_t f) { return static_cast<unsigned>(f & 0xFFFFu); }
    void AddCounter(ChangeCounter* counter);
    void RemoveCounter(ChangeCounter* counter);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PaintableRegistry;
    static inline uint64_t s_activeChanges = 0;  // over the process, so a version never repeats
    PaintSurface* FindSurface() const;
    void SetContent(const Image& image);  // replaces pixels of the same size and refreshes counters
    void RebuildChanged();
    void RecountAll();
    void Notify();

    std::shared_ptr<Texture2D> _texture;
    mutable Ref<PaintSurface> _surface;
    Image _initial;
    int _changeThreshold = 24;
    DabFalloff _falloff;

    bool _tracking = false;
    // Change tracking by aligned runs of 16 pixels of a row: which of them are changed (a bit
    // each; all set once the run is settled) and, where the run's initial content is one colour
    // (a freshly filled skin), that colour, so that the initial copy need not be read there.
    struct Run {
        uint32_t initial = 0;
        uint16_t changed = 0;
        uint8_t uniform = 0;
        uint8_t pad = 0;
    };
    std::vector<Run> _runs;
    // Runs kept after the last counter left, valid while the texture's version stays the one
    // they were kept at (any stamp or replacement moves it) and nothing else they derive from
    // (the initial content, the threshold) changed.
    bool _runsKept = false;
    uint64_t _keptRunsVersion = 0;
    int _runsPerRow = 0;
    int _runStride = 0;  // runs per row plus a cache line, so that a dab's rows do not share cache sets
    std::vector<uint64_t> _fresh;     // runs whose pixels became changed in the current stamp
    std::vector<Ref<ChangeCounter>> _counters;
    std::vector<Ref<ChangeCounter>> _notifyScratch;
    bool _notifying = false;
    // The last brush colour stamped and its bytes (as a pixel word).
    Color _brushColor{-1, -1, -1, -1};
    uint32_t _brushWord = 0;
    // Row scratch, kept to avoid allocating per stamp.
    std::vector<uint8_t> _alpha;
    std::vector<PaintMask::Sampler> _samplers;
};

}  // namespace engine
