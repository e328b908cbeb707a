#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Image.h"

namespace engine {

class Texture2D;

// Glyphs rasterised once per pixel size into one atlas texture (white, coverage in alpha), so
// changing a number redraws nothing but quads. Without a font file every glyph is a box.
class FontAtlas {
public:
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas rectangle, v from the top
        int width = 0, height = 0;             // bitmap size in pixels
        int left = 0, top = 0;                 // bitmap offset from the pen (top: above the baseline)
        int advance = 0;
    };

    explicit FontAtlas(const std::string& fontPath);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    bool hasFont() const { return !_path.empty(); }
    const Glyph& Get(uint32_t codepoint, int pixelSize);
    int LineHeight(int pixelSize);
    int Ascent(int pixelSize);
    float Measure(std::string_view utf8, int pixelSize);
    const std::shared_ptr<Texture2D>& texture() const { return _texture; }
    // Incremented when the atlas was cleared: cached layouts must be rebuilt.
    uint64_t generation() const { return _generation; }

    static std::vector<uint32_t> DecodeUtf8(std::string_view text);
    // Lines of text (UTF-8) in white with their coverage in alpha, for pictures baked once
    // (speech clouds, say); an empty picture for a line that is empty or when no font opens.
    static std::vector<Image> RenderLines(const std::vector<std::string>& lines, int pixelSize);
    // The first font that exists among the usual places for DejaVu Sans.
    static std::string FindDefaultFont();

private:
    void* Font(int pixelSize);
    bool Place(int w, int h, int& x, int& y);
    std::string _path;
    std::map<int, void*> _fonts;
    std::unordered_map<uint64_t, Glyph> _glyphs;
    std::shared_ptr<Texture2D> _texture;
    int _shelfX = 0, _shelfY = 0, _shelfH = 0;
    uint64_t _generation = 1;
};

}  // namespace engine
