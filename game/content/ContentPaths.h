#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Turns a content key read from content data (a design's masks, a tattoo's design data, a
// material's texture...) into its file inside the content folder. A key that is empty, holds a
// NUL byte, is absolute, climbs out with "..", or leads out through a symbolic link is refused
// with one log line naming the key and the data that named it.
class ContentPaths {
public:
    static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& contentDir, std::string_view key,
                                                        std::string_view namedBy);
    // Under the game's content folder.
    static std::optional<std::filesystem::path> Resolve(std::string_view key, std::string_view namedBy);
    // The key as a log line shows it: control bytes escaped, long keys cut.
    static std::string Printable(std::string_view key);
};
