#pragma once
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
        bool fastFilters = false;  // only the Sub filter: much faster, slightly larger
    };
    static std::optional<Image> Decode(std::string_view bytes, const std::string& what = "image");
    static std::optional<Image> ReadFile(const std::filesystem::path& path);
    static std::optional<std::string> Encode(const Image& image, const WriteOptions& options);
    static std::optional<std::string> Encode(const Image& image) { return Encode(image, WriteOptions{}); }
    // Atomic write (temporary file and rename).
    static bool WriteFile(const std::filesystem::path& path, const Image& image, const WriteOptions& options);
    static bool WriteFile(const std::filesystem::path& path, const Image& image) { return WriteFile(path, image, WriteOptions{}); }
};

}  // namespace engine
