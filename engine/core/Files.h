#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What a file read holds; each kind has its own size limit.
enum class FileKind { Any, Prefs, Script, Settings, ContentJson, Png, Save };

// File helpers for the app's folders.
class Files {
public:
    // Reads a whole regular file. A special file (a FIFO, a device, a socket) is refused without
    // blocking and a file over the kind's limit is refused before it is read, each with one log
    // line; a missing or unreadable file answers nothing silently.
    static std::optional<std::string> Read(const std::filesystem::path& path, FileKind kind = FileKind::Any);
    static std::size_t Limit(FileKind kind);
    static const char* KindName(FileKind kind);
    // Opens a regular file (created when missing) for appending, without blocking on a special
    // file; -1 when it is not a regular file or cannot be opened (with one log line unless quiet:
    // a caller that reports failures itself).
    static int OpenForAppend(const std::filesystem::path& path, bool quiet = false);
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
