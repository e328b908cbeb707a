/*
 * Spawns a program with its arguments, an extended environment and redirected output, then blocks
 * until it ends and turns its wait status into one number.
 */
#include "engine/testing/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine::testing {

int ChildProcess::Run(const std::vector<std::string>& args, const Options& options) {
    if (args.empty()) return -1;
    std::vector<std::string> argStore = args;
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    // All strings must be in place before their pointers are taken below, because growth of the
    // vector can move them and leave the pointers dangling.
    envStore.insert(envStore.end(), options.extraEnv.begin(), options.extraEnv.end());
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string out = options.stdoutFile.empty() ? std::string("/dev/null") : options.stdoutFile.string();
    const std::string err = options.stderrFile.empty() ? std::string("/dev/null") : options.stderrFile.string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    const int started = options.searchPath ? posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data())
                                           : posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number, and pid has a meaning only when that is 0, so waitpid
    // must not run after a failure.
    if (started != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    // A program that exits with 3 gives 3; one ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace engine::testing
