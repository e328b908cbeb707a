#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine::testing {

// Starts a program for a test and waits for it: the game binary, the content generator, a
// shell probe. Its output goes to files the test reads afterwards.
class ChildProcess {
public:
    struct Options {
        std::vector<std::string> extraEnv;    // "NAME=value" added to this process's environment
        std::filesystem::path stdoutFile;     // empty: /dev/null
        std::filesystem::path stderrFile;     // empty: /dev/null
        bool searchPath = false;              // look the program up in PATH
    };
    // The exit status; -1 when the program cannot start or does not exit normally.
    static int Run(const std::vector<std::string>& args, const Options& options);
    static int Run(const std::vector<std::string>& args) { return Run(args, Options{}); }
};

}  // namespace engine::testing
