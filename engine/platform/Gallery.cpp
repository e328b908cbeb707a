/*
 * Copies an image into an album below the pictures folder when permission allows, and records each
 * save attempt. SaveImageToGallery wraps the unlogged copy, which checks permission, names and
 * source in that order before it writes. Permission, the prepared answer, the folder override and
 * the list of saved files share one service state; RequestPermission turns the prepared answer
 * into the current permission on a later pass of the loop.
 */
#include "engine/platform/PlatformCallLog.h"
#include "engine/platform/Gallery.h"

#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformLoop.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct GalleryState {
    GalleryPermission permission = GalleryPermission::Granted;  // a desktop asks nobody
    // What the next request will be answered with; it has no effect on saving until a request
    // delivers it.
    GalleryPermission answer = GalleryPermission::Granted;
    fs::path folder;
    std::vector<fs::path> saved;
};

GalleryState& S() { return PlatformLoop::ServiceState<GalleryState>(); }

// One plain component: no separators, not "." or "..", no control characters.
bool PlainName(std::string_view name) {
    // "my pic.png" passes; "a/b", ".." and an empty name do not. The limit of 255 counts bytes,
    // and bytes from 0x80 up pass, so UTF-8 names are accepted.
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

// The name as a log line can show it: at most 100 characters, control characters as '?'.
std::string Shown(std::string_view name) {
    std::string out;
    for (unsigned char c : name.substr(0, 100)) out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    return out;
}

}  // namespace

namespace {
const char* PermissionName(GalleryPermission p) {
    return p == GalleryPermission::Granted ? "granted" : p == GalleryPermission::Denied ? "denied" : "not-asked";
}
}  // namespace

// An explicit folder wins even in headless runs; the environment is consulted only on a desktop. A
// variable that is set but empty counts as unset, and with neither usable the data folder is the
// last resort.
fs::path Gallery::PicturesFolder() {
    auto& s = S();
    if (!s.folder.empty()) return s.folder;
    if (Application::isHeadless()) return Application::persistentDataPath() / "Pictures";
    if (const char* x = std::getenv("XDG_PICTURES_DIR"); x && *x) return fs::path(x);
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / "Pictures";
    return Application::persistentDataPath() / "Pictures";
}

void Gallery::SetPicturesFolder(fs::path folder) { S().folder = std::move(folder); }
GalleryPermission Gallery::permission() { return S().permission; }
void Gallery::SetPermission(GalleryPermission p) { S().permission = p; }
void Gallery::SetPermissionAnswer(GalleryPermission p) { S().answer = p; }
const std::vector<fs::path>& Gallery::Saved() { return S().saved; }

void Gallery::RequestPermission(OwnedCallback<GalleryPermission> answer) {
    PlatformCallLog::Record("gallery", "request_permission", {{"answer", PermissionName(S().answer)}});
    // The permission changes only when this post runs; until then a save still works under the old
    // state. The callback gets the value just stored.
    PlatformLoop::Post(0, [answer] {
        auto& s = S();
        s.permission = s.answer;
        answer(s.permission);
    });
}

Gallery::SaveResult Gallery::SaveImageToGallery(const fs::path& source, std::string_view album, std::string_view fileName) {
    SaveResult r = SaveImageToGalleryUnlogged(source, album, fileName);
    // Written for refused and failed saves too, with the outcome taken from the result.
    PlatformCallLog::Record("gallery", "save", {{"file", source.filename().string()}, {"album", std::string(album)},
                                                {"name", std::string(fileName)}, {"permission", PermissionName(r.permission)},
                                                {"saved", r.saved}});
    return r;
}

Gallery::SaveResult Gallery::SaveImageToGalleryUnlogged(const fs::path& source, std::string_view album,
                                                        std::string_view fileName) {
    auto& s = S();
    SaveResult result;
    // Filled in before the first exit, so a caller can tell a permission refusal from a failed
    // copy.
    result.permission = s.permission;
    if (s.permission != GalleryPermission::Granted) return result;
    // Both names are checked before a path is built: joining an absolute path would replace the
    // folder, and ".." would climb out of it.
    if (!PlainName(album) || !PlainName(fileName)) {
        Log::Warning("Gallery: refused to save under album \"{}\" and name \"{}\": each must be a plain name",
                     Shown(album), Shown(fileName));
        return result;
    }
    std::error_code ec;
    // The error_code overload reports failure as false instead of throwing, so a directory or an
    // unreachable path ends here as well.
    if (!fs::is_regular_file(source, ec)) {
        Log::Warning("Gallery: nothing saved, {} does not exist", source.string());
        return result;
    }
    auto data = Files::Read(source, FileKind::Png);
    if (!data) {
        Log::Warning("Gallery: nothing saved, cannot read {}", source.string());
        return result;
    }
    fs::path dest = PicturesFolder() / fs::path(album) / fs::path(fileName);
    if (!Files::WriteAtomic(dest, *data)) return result;  // WriteAtomic logged why
    result.saved = true;
    result.destination = dest;
    // Reached only after a successful write; saving to the same name twice lists the destination
    // twice.
    s.saved.push_back(dest);
    return result;
}

}  // namespace engine
