#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

// An RGBA8 picture (straight alpha, rows from the top), as the generator writes it.
struct Rgba {
    int width = 0, height = 0;
    std::vector<uint8_t> px;
    Rgba() = default;
    Rgba(int w, int h) : width(w), height(h), px(static_cast<size_t>(w) * h * 4, 0) {}
    uint8_t* at(int x, int y) { return px.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const uint8_t* at(int x, int y) const { return px.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

// Writes PNG files with libpng: fixed settings and no time or text chunks, so that the same
// picture always gives the same bytes. Writes to a temporary file and renames it.
class PngWriter {
public:
    static void Write(const std::filesystem::path& file, const Rgba& image);
};
