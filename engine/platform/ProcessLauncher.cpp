/*
 * Starts helper programs without waiting for them and records each request, started or not. Start
 * stores the request first, then returns early for an empty command, headless or record-only mode,
 * a substitute spawner or a missing program, and only then spawns. Child pids are kept until Reap,
 * run by PlatformLoop on each pass, collects them.
 */
#include "engine/platform/ProcessLauncher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/platform/RecentRecord.h"

extern char** environ;

namespace engine {

namespace {

struct LauncherState {
    std::vector<ProcessLauncher::Launch> history;
    std::vector<pid_t> children;
    // Programs already warned about, so each name is logged once.
    std::set<std::string> reportedMissing;
    bool recordOnly = false;
    ProcessLauncher::Spawner spawner;  // tests: stands in for starting a process
};

void Reap();

LauncherState& S() { return PlatformLoop::ServiceState<LauncherState>([] { PlatformLoop::AddTicker(Reap); }); }

void Reap() {
    auto& c = S().children;
    std::erase_if(c, [](pid_t pid) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        // waitpid answers 0 while the child still runs, so it stays listed. Its pid means it has
        // ended and is now collected; a negative result means it cannot be waited for. Without
        // this, ended children would remain as zombies.
        return r == pid || r < 0;
    });
}

void Register() { S(); }

}  // namespace

bool ProcessLauncher::IsInstalled(const std::string& program) {
    if (program.empty()) return false;
    // A name with a slash is a path, so PATH is not searched.
    if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
    const char* env = std::getenv("PATH");
    std::string_view rest = env ? env : "/usr/local/bin:/usr/bin:/bin";
    for (;;) {
        size_t end = rest.find(':');
        std::string_view dir = rest.substr(0, end);
        // An empty PATH entry means the current directory: "/usr/bin::/bin" tries /usr/bin, then
        // ".", then /bin.
        std::filesystem::path candidate = std::filesystem::path(dir.empty() ? std::string_view(".") : dir) / program;
        std::error_code ec;
        // Directories usually carry the execute bit as well, so they are ruled out separately.
        if (::access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate, ec)) return true;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return false;
}

bool ProcessLauncher::Start(const std::vector<std::string>& argv) {
    Register();
    PlatformLoop::Ensure();
    auto& s = S();
    // Stored as not started; the paths that succeed correct the flag through history.back().
    KeepRecent(s.history, ProcessLauncher::Launch{argv, false});
    if (argv.empty()) return false;
    if (Application::isHeadless() || s.recordOnly) return false;
    if (s.spawner) {
        const bool started = s.spawner(argv);
        s.history.back().started = started;
        return started;
    }
    if (!IsInstalled(argv[0])) {
        if (s.reportedMissing.insert(argv[0]).second)
            Log::Warning("{} is not installed; the request is recorded but nothing opens", argv[0]);
        return false;
    }
    // The pointers refer to argv's own strings, which outlive the spawn call, and the list must
    // end with a null pointer.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno, hence strerror(rc).
    int rc = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        Log::Warning("Cannot start {}: {}", argv[0], std::strerror(rc));
        return false;
    }
    s.children.push_back(pid);
    s.history.back().started = true;
    return true;
}

const std::vector<ProcessLauncher::Launch>& ProcessLauncher::History() { return S().history; }
void ProcessLauncher::ClearHistory() { S().history.clear(); }
void ProcessLauncher::SetSpawner(Spawner spawner) {
    Register();
    S().spawner = std::move(spawner);
}

void ProcessLauncher::SetRecordOnly(bool recordOnly) {
    Register();
    S().recordOnly = recordOnly;
}

}  // namespace engine
