#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/Image.h"
#include "engine/core/Color.h"

namespace engine {

// Integer pixel rectangle (x, y from the top-left of the image).
struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const RectInt&) const = default;
};

// An RGBA8 texture kept in memory. Writers mark what they changed, so the renderer uploads only
// the changed rectangle; `version()` grows with every change.
class Texture2D {
public:
    Texture2D(int width, int height, std::string name = {});
    explicit Texture2D(Image image, std::string name = {});
    static std::shared_ptr<Texture2D> Create(int width, int height, Color fill, std::string name = {});

    const std::string& name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }
    int width() const { return _image.width; }
    int height() const { return _image.height; }
    const Image& image() const { return _image; }
    // Direct pixel access for bulk writers; call MarkDirty with what was changed.
    Image& mutableImage() { return _image; }

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    void Fill(Color c);
    void ReplaceImage(Image image);  // same or another size; marks everything dirty
    // Replaces the content with a PNG picture; false (content kept, one log line) when the bytes
    // are not a readable PNG.
    bool LoadPng(std::string_view bytes);
    std::optional<std::string> EncodeToPng() const;

    void MarkDirty(RectInt r);
    void MarkAllDirty() { MarkDirty({0, 0, width(), height()}); }
    bool hasDirty() const { return !_dirty.empty(); }
    const RectInt& dirtyRect() const { return _dirty; }
    RectInt TakeDirty();  // the changed rectangle since the last take, then clears it
    uint64_t version() const { return _version; }

private:
    Image _image;
    std::string _name;
    RectInt _dirty;
    uint64_t _version = 1;
};

}  // namespace engine
