#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/Image.h"

namespace engine {

// PNG reading and writing through libpng. Failures return nothing/false with one log line.
class PngCodec {
public:
    struct WriteOptions {
        int compressionLevel = 6;  // zlib level 0..9
        bool fastFilters = false;  // one cheap filter (Up) for every row: much faster, slightly larger
        bool opaqueAsRgb = true;   // a fully opaque picture is stored without its alpha channel
        // With the cheap filter, the rows are deflated in this many bands at once, each on its own
        // thread; the bands joined are one stream, and a fixed count gives the same bytes on every
        // machine. 1: one stream through libpng.
        int bands = 1;
        // Level 1 with the cheap filter: for photos and textures saved while playing (about a
        // tenth of the default's time for a tenth more bytes).
        static WriteOptions Fast() {
            WriteOptions o;
            o.compressionLevel = 1;
            o.fastFilters = true;
            return o;
        }
    };
    // The most pixels a decoded picture may hold (64 MiB of RGBA).
    static constexpr uint64_t kMaxPixels = 4096ull * 4096ull;
    static std::optional<Image> Decode(std::string_view bytes, const std::string& what = "image");
    static std::optional<Image> ReadFile(const std::filesystem::path& path);
    static std::optional<std::string> Encode(const Image& image, const WriteOptions& options);
    static std::optional<std::string> Encode(const Image& image) { return Encode(image, WriteOptions{}); }
    // Atomic write (temporary file and rename).
    static bool WriteFile(const std::filesystem::path& path, const Image& image, const WriteOptions& options);
    static bool WriteFile(const std::filesystem::path& path, const Image& image) { return WriteFile(path, image, WriteOptions{}); }
};

}  // namespace engine
