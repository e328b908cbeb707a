#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Starts helper programs (the desktop's opener, the notification tool) from an argument
// vector, never through a shell, and reaps them from the frame hook. Headless runs record the
// request and start nothing. Every request is recorded for tests.
class ProcessLauncher {
public:
    struct Launch {
        std::vector<std::string> argv;
        bool started = false;  // a process was actually spawned
    };

    // True when the program was started (headless: false, but recorded). A program that is not
    // installed logs one line per program and returns false.
    static bool Start(const std::vector<std::string>& argv);
    // Whether `program` is an executable on PATH (or an executable path).
    static bool IsInstalled(const std::string& program);

    static const std::vector<Launch>& History();
    static void ClearHistory();
    // Tests on a desktop build can keep headless behaviour (record only) explicitly.
    static void SetRecordOnly(bool recordOnly);
    // Tests: a stand-in that is handed each argument vector instead of a process being started
    // (answers whether it "started"); empty restores real starts. Forgotten at engine shutdown.
    using Spawner = std::function<bool(const std::vector<std::string>& argv)>;
    static void SetSpawner(Spawner spawner);
};

}  // namespace engine
