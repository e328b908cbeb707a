#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>

namespace engine {

namespace {

constexpr size_t kHistoryLimit = 20000;

struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> stderrLogger;
    std::shared_ptr<spdlog::logger> fileLogger;
    std::filesystem::path filePath;
    bool toStderr = true;
    LogLevel minimum = LogLevel::Debug;
    std::deque<std::string> history;
    std::vector<std::pair<int, std::shared_ptr<const Log::Listener>>> listeners;
    int nextListener = 1;
};

LogState& State() {
    static LogState s;
    return s;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

std::shared_ptr<spdlog::logger> MakeStderr() {
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    auto logger = std::make_shared<spdlog::logger>("stderr", sink);
    logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    logger->set_level(spdlog::level::trace);
    logger->flush_on(spdlog::level::trace);
    return logger;
}

// Calls the listeners present when the line was written, in order, without copying the list.
// A listener removed during the call is skipped; one added during the call waits for the next
// line. Ids only grow, so the list stays sorted by id and the next one is found by its id.
void DispatchToListeners(LogLevel level, std::string_view message) {
    auto& s = State();
    std::unique_lock lock(s.mutex);
    if (s.listeners.empty()) return;
    const int lastId = s.listeners.back().first;
    int nextId = 0;
    for (;;) {
        auto it = std::lower_bound(s.listeners.begin(), s.listeners.end(), nextId,
                                   [](auto& p, int id) { return p.first < id; });
        if (it == s.listeners.end() || it->first > lastId) break;
        nextId = it->first + 1;
        // Held so a listener that removes itself while running stays alive until it returns.
        std::shared_ptr<const Log::Listener> keep = it->second;
        lock.unlock();
        (*keep)(level, message);
        lock.lock();
    }
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    {
        std::lock_guard lock(s.mutex);
        // The minimum level filters what is written out; listeners and the history (what scripts
        // and tests anchor on) see every line.
        if (level >= s.minimum) {
            if (s.toStderr) {
                if (!s.stderrLogger) s.stderrLogger = MakeStderr();
                s.stderrLogger->log(ToSpd(level), "{}", message);
            }
            if (s.fileLogger) s.fileLogger->log(ToSpd(level), "{}", message);
        }
        s.history.emplace_back(message);
        if (s.history.size() > kHistoryLimit) s.history.pop_front();
    }
    // Listeners run outside the lock: they may log or unsubscribe.
    DispatchToListeners(level, message);
}

std::filesystem::path Log::PreviousFilePath(const std::filesystem::path& path) {
    auto previous = path;
    previous.replace_filename(path.stem().string() + ".1" + path.extension().string());
    return previous;
}

void Log::OpenFile(const std::filesystem::path& path) {
    auto& s = State();
    std::unique_lock lock(s.mutex);
    s.fileLogger.reset();
    s.filePath.clear();
    if (path.empty()) return;
    auto refuse = [&](const std::string& why) {
        if (!s.stderrLogger) s.stderrLogger = MakeStderr();
        s.stderrLogger->error("Cannot open the log file {}: {}; logging to stderr only", path.string(), why);
    };
    try {
        std::filesystem::create_directories(path.parent_path());
        // Only a regular file is a log: opened without blocking, so a FIFO in its place cannot
        // hang the start.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
        if (fd < 0) return refuse(std::strerror(errno));
        struct stat st {};
        const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        ::close(fd);
        if (!regular) return refuse("not a regular file");
        // The previous run's log is kept beside the new one (a crashed run's log survives a restart).
        if (st.st_size > 0) {
            std::error_code ec;
            std::filesystem::rename(path, PreviousFilePath(path), ec);
        }
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path.string(), true);
        s.fileLogger = std::make_shared<spdlog::logger>("file", sink);
        s.fileLogger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        s.fileLogger->set_level(spdlog::level::trace);
        s.fileLogger->flush_on(spdlog::level::trace);
        s.filePath = path;
    } catch (const std::exception& e) {
        refuse(e.what());
    }
}

void Log::CloseFile() { OpenFile({}); }

std::filesystem::path Log::FilePath() {
    std::lock_guard lock(State().mutex);
    return State().filePath;
}

void Log::SetStderr(bool on) {
    std::lock_guard lock(State().mutex);
    State().toStderr = on;
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minimum = level;
}

std::vector<std::string> Log::History() {
    std::lock_guard lock(State().mutex);
    return {State().history.begin(), State().history.end()};
}

bool Log::Contains(std::string_view fragment) { return Count(fragment) > 0; }

size_t Log::Count(std::string_view fragment) {
    std::lock_guard lock(State().mutex);
    size_t n = 0;
    for (auto& line : State().history)
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}

void Log::ClearHistory() {
    std::lock_guard lock(State().mutex);
    State().history.clear();
}

int Log::AddListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    int id = State().nextListener++;
    State().listeners.emplace_back(id, std::make_shared<const Log::Listener>(std::move(listener)));
    return id;
}

void Log::RemoveListener(int id) {
    std::lock_guard lock(State().mutex);
    auto& ls = State().listeners;
    std::erase_if(ls, [id](auto& p) { return p.first == id; });
}

}  // namespace engine
