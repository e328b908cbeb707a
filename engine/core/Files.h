#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// File helpers for the app's folders.
class Files {
public:
    static std::optional<std::string> Read(const std::filesystem::path& path);
    // All or nothing: writes a temporary file beside the target, flushes it to disk and renames
    // it over the target, so a crash leaves the old or the new content, never a mix.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view data);
    // `relative` joined under `root`, or nothing when it is absolute or would climb out of root.
    static std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root, std::string_view relative);
    static bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path);
    // A name in `dir` that does not exist yet: base + suffix, base + "-1" + suffix, ...
    static std::filesystem::path UniqueName(const std::filesystem::path& dir, const std::string& base, const std::string& suffix);
};

}  // namespace engine
