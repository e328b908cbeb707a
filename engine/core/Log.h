#pragma once
#include <spdlog/fmt/fmt.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// The engine log: plain lines to stderr and to a file in the data folder, flushed line by line
// so a watcher can act on a line as it appears. Messages are also kept in memory (the last few
// thousand) for tests and for scripted input anchored on a log line.
class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);

    template <class... Args>
    static void Debug(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    // Opens (or reopens) the log file; an empty path keeps only stderr and memory. A log left by
    // the previous run is moved to PreviousFilePath first ("game.log" -> "game.1.log").
    static void OpenFile(const std::filesystem::path& path);
    static std::filesystem::path PreviousFilePath(const std::filesystem::path& path);
    static void CloseFile();
    static std::filesystem::path FilePath();
    static void SetStderr(bool on);
    static void SetMinimumLevel(LogLevel level);

    // The messages written since the last ClearHistory (message text only, no prefix).
    static std::vector<std::string> History();
    static bool Contains(std::string_view fragment);
    static size_t Count(std::string_view fragment);
    static void ClearHistory();

    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

}  // namespace engine
