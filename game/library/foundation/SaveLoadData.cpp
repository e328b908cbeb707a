/*
 * Moves bytes and text between memory, disk files and built-in resources, and serves as the
 * untyped layer under the header's templates. Both write paths create the folder first and then
 * use WriteAtomic, reporting failure as false plus a log line. Loads report failure as an empty
 * optional. File names are built by plain concatenation, so a folder argument has to bring its own
 * trailing separator.
 */
#include "game/library/foundation/SaveLoadData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace ZelkoTools {

namespace fs = std::filesystem;

// The returned reference points at a static string that is rewritten when the engine generation
// changes, so copy it if the old value must survive a restart.
const std::string& SaveLoadData::SaveConfigPath() {
    // One value per run of the engine (tests start a fresh engine, and data folder, each time).
    static std::string path;
    // Starts at the highest uint64_t so that the first call sees a different generation and builds
    // the path.
    static uint64_t generation = ~uint64_t(0);
    if (generation != engine::Engine::generation()) {
        generation = engine::Engine::generation();
        path = engine::Application::persistentDataPath().string() + "/v" + engine::Application::version() + "/";
    }
    return path;
}

bool SaveLoadData::SaveBytesToFile(const std::string& Name, const std::string& Path, const Bytes& Data, const std::string& PostFix) {
    std::error_code ec;
    if (!Path.empty()) fs::create_directories(Path, ec);
    // A folder that already exists is not an error, and an empty Path skips creation and leaves ec
    // clear.
    if (ec) {
        LogFailure("folder " + Path, ec.message());
        return false;
    }
    std::string_view view(reinterpret_cast<const char*>(Data.data()), Data.size());
    // "saves/" + "slot" + ".bin" gives "saves/slot.bin"; without the slash it would become
    // "savesslot.bin".
    if (!engine::Files::WriteAtomic(Path + Name + PostFix, view)) {
        LogFailure("file " + Path + Name + PostFix, "write failed");
        return false;
    }
    return true;
}

std::optional<SaveLoadData::Bytes> SaveLoadData::ReadFile(const std::string& path) {
    std::error_code ec;
    // The error_code overload keeps a bad path from throwing; a missing file or a folder gives
    // none without a log line.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    auto text = engine::Files::Read(path, engine::FileKind::Save);
    if (!text) return std::nullopt;
    return Bytes(text->begin(), text->end());
}

std::optional<SaveLoadData::Bytes> SaveLoadData::LoadBytesFromFile(const std::string& Name, const std::string& Path, const std::string& PostFix) {
    return ReadFile(Path + Name + PostFix);
}

std::optional<SaveLoadData::Bytes> SaveLoadData::LoadBytesFromResourcesData(const std::string& fileName) {
    auto text = engine::Resources::LoadText(fileName);
    if (!text) return std::nullopt;
    return Bytes(text->begin(), text->end());
}

std::optional<std::string> SaveLoadData::LoadTextFileFromRes(const std::string& FileName) {
    return engine::Resources::LoadText(FileName);
}

std::optional<std::string> SaveLoadData::LoadTextFile(const std::string& FilePath) {
    std::ifstream in(FilePath, std::ios::binary);
    if (!in) return std::nullopt;
    std::string out, line;
    while (std::getline(in, line)) {
        // Binary mode leaves the '\r' of Windows line ends in place, so it is cut here: "a\r\nb"
        // comes out as "ab".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out += line;
    }
    return out;
}

bool SaveLoadData::WildcardMatch(const std::string& name, const std::string& pattern) {
    // Iterative match with backtracking to the last "*".
    size_t n = 0, p = 0, star = std::string::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string::npos) {
            // On a mismatch the last star takes one more character and the rest is tried again.
            // For "aab" against "*ab", 'a' matches, then 'a' fails against 'b'; p returns to 1, n
            // moves to 1, and "ab" matches to the end.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Pattern left over after trailing stars means the name was too short: "a" does not match
    // "a?".
    return p == pattern.size();
}

std::vector<std::string> SaveLoadData::MatchingFiles(const std::string& path, const std::string& pattern) {
    std::vector<std::string> out;
    std::error_code ec;
    // A missing or unreadable folder sets ec, so the loop does not run and the result is empty.
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (WildcardMatch(it->path().filename().string(), pattern)) out.push_back(it->path().string());
    }
    // Directory iteration has no guaranteed order; sorting gives LoadObjects the same sequence on
    // each run.
    std::sort(out.begin(), out.end());
    return out;
}

bool SaveLoadData::WriteText(const std::string& file, const std::string& text) {
    std::error_code ec;
    auto parent = fs::path(file).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec || !engine::Files::WriteAtomic(file, text)) {
        LogFailure("file " + file, ec ? ec.message() : "write failed");
        return false;
    }
    return true;
}

void SaveLoadData::LogFailure(const std::string& what, const std::string& detail) {
    engine::Log::Error("[ERROR] Unable to read or write {}: {}", what, detail);
}

}  // namespace ZelkoTools
