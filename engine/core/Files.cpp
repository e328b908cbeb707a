/*
 * Reads and replaces whole files under size limits, and checks that a path stays below a root
 * folder. Read and OpenForAppend go through OpenRegular, which refuses anything but a regular
 * file; WriteAtomic fills its own temporary file and renames it over the target. Failures to open,
 * read or write come back as an empty optional, -1 or false. ResolveInside uses IsInside on the
 * path as written and, when the target exists, again with links resolved.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

// The limit itself is allowed: a settings file of 1048576 bytes is read, one of 1048577 is
// refused.
std::size_t Files::Limit(FileKind kind) {
    constexpr std::size_t MiB = 1024 * 1024;
    switch (kind) {
        case FileKind::Prefs: return 8 * MiB;
        case FileKind::Script: return 4 * MiB;
        case FileKind::Settings: return 1 * MiB;
        case FileKind::ContentJson: return 32 * MiB;
        case FileKind::Png: return 64 * MiB;
        case FileKind::Save: return 16 * MiB;
        case FileKind::Any: break;
    }
    return 256 * MiB;
}

// Worded to fit into log sentences such as "The save file ... is not a regular file".
const char* Files::KindName(FileKind kind) {
    switch (kind) {
        case FileKind::Prefs: return "preference file";
        case FileKind::Script: return "script";
        case FileKind::Settings: return "settings file";
        case FileKind::ContentJson: return "content file";
        case FileKind::Png: return "image";
        case FileKind::Save: return "save file";
        case FileKind::Any: break;
    }
    return "file";
}

namespace {

// Opens without blocking (a FIFO with no writer would block a plain open for ever) and answers the
// descriptor only for a regular file.
int OpenRegular(const fs::path& path, int flags, const char* what, bool logMissing, bool quiet = false) {
    // O_CLOEXEC keeps the descriptor out of programs the process starts, and O_NOCTTY keeps a
    // terminal from becoming its controlling one. The mode matters only with O_CREAT.
    int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        // A FIFO opened for writing with no reader answers ENXIO: it is special, not missing.
        if (!quiet && (errno == ENXIO || logMissing))
            Log::Error("Cannot open the {} {}: {}", what, path.string(), std::strerror(errno));
        return -1;
    }
    struct stat st {};
    // Examines the open descriptor, not the path, so the answer holds for the file in use even if
    // the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (!quiet) Log::Error("The {} {} is not a regular file; not used", what, path.string());
        // close and the log call may have changed errno, so it is set last.
        errno = EINVAL;
        return -1;
    }
    // Back to ordinary blocking reads and writes on the regular file.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

// A file that cannot be opened usually gives nullopt without a log line, while an empty file gives
// an empty string; callers can tell the two apart.
std::optional<std::string> Files::Read(const fs::path& path, FileKind kind) {
    const char* what = KindName(kind);
    int fd = OpenRegular(path, O_RDONLY, what, false);
    if (fd < 0) return std::nullopt;
    const std::size_t limit = Limit(kind);
    struct stat st {};
    ::fstat(fd, &st);
    if (st.st_size < 0 || static_cast<std::size_t>(st.st_size) > limit) {
        ::close(fd);
        Log::Error("The {} {} is {} bytes, over the limit of {} bytes; not read", what, path.string(),
                   static_cast<long long>(st.st_size), limit);
        return std::nullopt;
    }
    std::string out;
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
        // A full buffer does not prove the end of the file. For 100 bytes it grows to 4096, and
        // the next read answers 0 and ends the loop.
        if (got == out.size()) {
            // The file grew while it was read: keep going up to the limit.
            if (out.size() > limit) break;
            // One byte above the limit is enough to show that the file is too large. The minimum
            // of 4096 gets an empty buffer growing, which doubling 0 would not.
            out.resize(std::min(limit + 1, std::max<std::size_t>(out.size() * 2, 4096)));
        }
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0) {
            // A signal interrupted the read before any data came; it is simply tried again.
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > limit) {
        Log::Error("The {} {} grew over the limit of {} bytes; not read", what, path.string(), limit);
        return std::nullopt;
    }
    out.resize(got);
    return out;
}

// Creates the file when absent, but not its folder. The caller owns the descriptor and closes it;
// -1 means failure.
int Files::OpenForAppend(const fs::path& path, bool quiet) {
    return OpenRegular(path, O_WRONLY | O_APPEND | O_CREAT, "file", true, quiet);
}

// Readers of path see the old content or the new, never a half-written file, because the target
// changes only through the rename. An error in creating the folder shows up when the temporary
// file is opened.
bool Files::WriteAtomic(const fs::path& path, std::string_view data) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    // A name no other writer (another thread, another process on the same folder) can be using.
    static std::atomic<unsigned> counter{0};
    fs::path tmp = path;
    // Gives names such as save.json.tmp-4711-0. It stays in the target's folder because rename
    // cannot cross file systems.
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Cannot write {}: {}", tmp.string(), std::strerror(errno));
        return false;
    }
    const char* p = data.data();
    size_t left = data.size();
    // write may take fewer bytes than asked, so the rest is sent again from where it stopped.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error("Cannot write {}: {}", tmp.string(), std::strerror(errno));
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename; otherwise a power loss could leave the new
    // name on incomplete content.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        Log::Error("Cannot flush {}: {}", tmp.string(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Error("Cannot replace {}: {}", path.string(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // A failure here is not reported: the new file is already in place.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// With root /data, "a/../b.txt" gives /data/b.txt, while "../x" becomes /x and is refused. The
// result is the joined path, with links left unresolved.
std::optional<fs::path> Files::ResolveInside(const fs::path& root, std::string_view relative) {
    // A NUL would cut the name the system opens short of the name checked here.
    if (relative.empty() || relative.find('\0') != std::string_view::npos) return std::nullopt;
    fs::path rel(relative);
    // Joining an absolute path would discard the root altogether.
    if (rel.is_absolute() || rel.has_root_name()) return std::nullopt;
    fs::path joined = (root / rel).lexically_normal();
    if (!IsInside(root, joined)) return std::nullopt;
    // Symbolic links inside the root must not lead out of it either.
    std::error_code ec;
    if (fs::exists(joined, ec)) {
        fs::path real = fs::weakly_canonical(joined, ec);
        // The root is resolved too, since it may itself be reached through a link and would then
        // not match the real path.
        fs::path realRoot = fs::weakly_canonical(root, ec);
        if (!ec && !IsInside(realRoot, real)) return std::nullopt;
    }
    return joined;
}

// Compares whole path components, not text, so /data2 is not inside /data. It works on the names
// alone and does not touch the disk.
bool Files::IsInside(const fs::path& root, const fs::path& path) {
    fs::path r = root.lexically_normal();
    fs::path p = path.lexically_normal();
    auto rit = r.begin(), pit = p.begin();
    for (; rit != r.end(); ++rit, ++pit) {
        if (rit->empty()) continue;  // trailing separator
        if (pit == p.end() || *rit != *pit) return false;
    }
    // In a normalised relative path, ".." remains only at the front. With root "..", the path
    // "../../x" still has one left here and is refused.
    for (; pit != p.end(); ++pit)
        if (*pit == "..") return false;
    return true;
}

// Tries shot.png, then shot-1.png, shot-2.png and so on. It only finds a free name and creates
// nothing.
fs::path Files::UniqueName(const fs::path& dir, const std::string& base, const std::string& suffix) {
    // With an error code, exists answers false on failure instead of throwing, which also ends the
    // search.
    std::error_code ec;
    fs::path candidate = dir / (base + suffix);
    for (int i = 1; fs::exists(candidate, ec); ++i) candidate = dir / (base + "-" + std::to_string(i) + suffix);
    return candidate;
}

}  // namespace engine
