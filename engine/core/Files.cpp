#include "engine/core/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

std::optional<std::string> Files::Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

bool Files::WriteAtomic(const fs::path& path, std::string_view data) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Cannot write {}: {}", tmp.string(), std::strerror(errno));
        return false;
    }
    const char* p = data.data();
    size_t left = data.size();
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
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::optional<fs::path> Files::ResolveInside(const fs::path& root, std::string_view relative) {
    if (relative.empty()) return std::nullopt;
    fs::path rel(relative);
    if (rel.is_absolute() || rel.has_root_name()) return std::nullopt;
    fs::path joined = (root / rel).lexically_normal();
    if (!IsInside(root, joined)) return std::nullopt;
    // Symbolic links inside the root must not lead out of it either.
    std::error_code ec;
    if (fs::exists(joined, ec)) {
        fs::path real = fs::weakly_canonical(joined, ec);
        fs::path realRoot = fs::weakly_canonical(root, ec);
        if (!ec && !IsInside(realRoot, real)) return std::nullopt;
    }
    return joined;
}

bool Files::IsInside(const fs::path& root, const fs::path& path) {
    fs::path r = root.lexically_normal();
    fs::path p = path.lexically_normal();
    auto rit = r.begin(), pit = p.begin();
    for (; rit != r.end(); ++rit, ++pit) {
        if (rit->empty()) continue;  // trailing separator
        if (pit == p.end() || *rit != *pit) return false;
    }
    for (; pit != p.end(); ++pit)
        if (*pit == "..") return false;
    return true;
}

fs::path Files::UniqueName(const fs::path& dir, const std::string& base, const std::string& suffix) {
    std::error_code ec;
    fs::path candidate = dir / (base + suffix);
    for (int i = 1; fs::exists(candidate, ec); ++i) candidate = dir / (base + "-" + std::to_string(i) + suffix);
    return candidate;
}

}  // namespace engine
