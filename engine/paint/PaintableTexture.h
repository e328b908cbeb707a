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
    static std::optional<std::filesystem::path> PathFor(const std::string& name);

    int changeThreshold() const { return _changeThreshold; }
    void SetChangeThreshold(int levels);

    PaintSurface* surface() const;

    // Paints one dab in pixel coordinates through the given masks (all must let paint through).
    // Returns false when no pixel could be reached.
    bool Stamp(const PaintDab& dab, std::span<PaintMask* const> masks = {});

    // Active paintables, in the order they became active.
    static std::vector<PaintableTexture*> Active();

    // Change tracking for counters: kept only while a counter listens.
    bool IsChanged(int x, int y) const;
    const uint8_t* changedMap() const { return _tracking ? _changed.data() : nullptr; }
    void AddCounter(ChangeCounter* counter);
    void RemoveCounter(ChangeCounter* counter);

    void OnEnable() override;
    void OnDisable() override;

private:
    void SetContent(const Image& image);  // replaces pixels of the same size and refreshes counters
    void RebuildChanged();
    void RecountAll();
    void Notify();

    std::shared_ptr<Texture2D> _texture;
    Image _initial;
    int _changeThreshold = 24;
    DabFalloff _falloff;

    bool _tracking = false;
    std::vector<uint8_t> _changed;    // 1 per changed pixel, while tracking
    std::vector<uint8_t> _runDone;    // 1 per aligned run of pixels that are all changed
    std::vector<int32_t> _flips;      // pixel index + 1, negative when a pixel went back to unchanged
    std::vector<Ref<ChangeCounter>> _counters;
    std::vector<Ref<ChangeCounter>> _notifyScratch;
    bool _notifying = false;
    // Row scratch, kept to avoid allocating per stamp.
    std::vector<uint8_t> _alpha;
    std::vector<uint8_t> _state;
    std::vector<PaintMask::Sampler> _samplers;
};

}  // namespace engine
