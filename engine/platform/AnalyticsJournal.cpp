/*
 * Appends reports as single JSON lines to a file that is opened on demand. Append builds the line,
 * has Open supply the file, then writes and flushes; a failed write closes the file so that the
 * next report tries again. The open file, line count and reported flag belong to one engine
 * generation, and Open resets them when the generation changes.
 */
#include "engine/platform/AnalyticsJournal.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

AnalyticsJournal::AnalyticsJournal(std::string service, std::string folder)
    : _service(std::move(service)), _folder(std::move(folder)) {}

AnalyticsJournal::~AnalyticsJournal() { Close(); }

fs::path AnalyticsJournal::path() const { return Application::persistentDataPath() / _folder / (_service + ".jsonl"); }

std::string AnalyticsJournal::FormatUtc(WallClock::TimePoint t, bool millis) {
    std::tm tm = WallClock::ToUtc(t);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    std::string out = buf;
    if (millis) {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
        // The remainder is negative for times before the epoch: -250 becomes 750, which keeps the
        // fraction at three digits without a sign.
        if (ms < 0) ms += 1000;
        char frac[8];
        std::snprintf(frac, sizeof frac, ".%03d", static_cast<int>(ms));
        out += frac;
    }
    return out + "Z";
}

// After an engine restart the old count stays in place until the next Open, so a stale generation
// answers 0.
uint64_t AnalyticsJournal::linesWritten() const { return _generation == Engine::generation() ? _lines : 0; }

void AnalyticsJournal::Close() {
    if (_file) std::fclose(_file);
    _file = nullptr;
}

bool AnalyticsJournal::Open() {
    if (_generation != Engine::generation()) {
        Close();
        _generation = Engine::generation();
        _reported = false;
        _lines = 0;
    }
    if (_file) return true;
    if (!Engine::IsInitialized()) return false;  // no data folder yet
    fs::path p = path();
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    // Only a regular file, opened without blocking (a FIFO in its place must not hang the game).
    const int fd = Files::OpenForAppend(p, true);
    // Saved at once, because later calls may change errno before the message is built.
    const int err = errno;
    if (fd >= 0) {
        // On success the stream owns the descriptor and fclose closes it; only a failed fdopen
        // leaves it to be closed here.
        _file = ::fdopen(fd, "a");
        if (!_file) ::close(fd);
    }
    if (!_file && !_reported) {
        _reported = true;
        const std::string why = fd < 0 && err == EINVAL ? "not a regular file" : std::strerror(err);
        Log::Error("Analytics ({}): cannot write {}: {}; reports are dropped until it can be written", _service, p.string(),
                   why);
    }
    return _file != nullptr;
}

bool AnalyticsJournal::Append(const std::string& type, const nlohmann::ordered_json& fields) {
    nlohmann::ordered_json line;
    line["ts"] = FormatUtc(WallClock::UtcNow());
    line["type"] = type;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    std::string text;
    try {
        // An indent of -1 keeps the record on one line, and invalid UTF-8 is replaced instead of
        // making dump throw.
        text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    } catch (const std::exception& e) {
        Log::Error("Analytics ({}): a report was dropped: {}", _service, e.what());
        return false;
    }
    if (!Open()) return false;
    text += '\n';
    // Flushing here brings out errors that buffering would hide, such as a full disk, while this
    // report can still be counted as failed.
    bool ok = std::fwrite(text.data(), 1, text.size(), _file) == text.size() && std::fflush(_file) == 0;
    if (!ok) {
        if (!_reported) {
            _reported = true;
            Log::Error("Analytics ({}): cannot write {}: {}; reports are dropped until it can be written",
                       _service, path().string(), std::strerror(errno));
        }
        Close();  // reopen on the next report
        return false;
    }
    ++_lines;
    return true;
}

}  // namespace engine
