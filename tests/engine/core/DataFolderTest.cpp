/*
 * Exercises the data folder on a real file system: reads and atomic writes through Files, the log
 * kept across restarts, the lock that keeps two games apart, and saving on a quit signal. The
 * tests work in the harness's folder, and some build awkward entries there with plain system
 * calls. Restart and Shutdown let one process act as several runs in a row, with the folder's
 * files carrying over between them.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

void WriteRaw(const fs::path& file, const std::string& content) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
}

}  // namespace

TEST(Files, EveryKindReadsOnlyRegularFilesWithinItsLimit) {
    engine::testing::Harness h;
    const fs::path fifo = h.dataDir() / "fifo";
    // Opening a FIFO for reading normally waits for a writer, so a plain blocking open in Read
    // would hang the test here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const fs::path zero = h.dataDir() / "zero";
    fs::create_symlink("/dev/zero", zero);
    const fs::path plain = h.dataDir() / "plain.json";
    WriteRaw(plain, "{}");
    for (FileKind kind : {FileKind::Any, FileKind::Prefs, FileKind::Script, FileKind::Settings, FileKind::ContentJson,
                          FileKind::Png, FileKind::Save}) {
        h.ClearLogs();
        const fs::path big = h.dataDir() / "big";
        WriteRaw(big, "");
        // Grows the file to one byte past the limit without writing that much data.
        fs::resize_file(big, Files::Limit(kind) + 1);
        EXPECT_FALSE(Files::Read(fifo, kind)) << Files::KindName(kind);
        EXPECT_FALSE(Files::Read(zero, kind)) << Files::KindName(kind);
        EXPECT_FALSE(Files::Read(h.dataDir(), kind)) << Files::KindName(kind);
        // The FIFO, the link to /dev/zero and the folder each log once; ClearLogs at the top of
        // the round keeps the count per kind.
        EXPECT_EQ(h.LogCount("is not a regular file"), 3u) << Files::KindName(kind);
        EXPECT_FALSE(Files::Read(big, kind)) << Files::KindName(kind);
        EXPECT_EQ(h.LogCount("over the limit"), 1u) << Files::KindName(kind);
        EXPECT_EQ(Files::Read(plain, kind).value_or(""), "{}") << Files::KindName(kind);
        EXPECT_FALSE(Files::Read(h.dataDir() / "missing", kind));
        EXPECT_EQ(h.LogCount("missing"), 0u) << "a missing file is for the caller to report";
        fs::remove(big);
    }
    // Appending (logs, journals) refuses a FIFO with no reader instead of waiting for one.
    EXPECT_EQ(Files::OpenForAppend(fifo), -1);
    const int fd = Files::OpenForAppend(h.dataDir() / "journal.jsonl");
    EXPECT_GE(fd, 0);
    if (fd >= 0) ::close(fd);
}

TEST(Files, WritersOfOneFileNeverShareATemporaryName) {
    engine::testing::Harness h;
    const fs::path target = h.dataDir() / "prefs.json";
    // Each content is one repeated letter, so a file mixed from two writers would equal neither
    // string.
    const std::string a(200000, 'a'), b(200000, 'b');
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < 8; ++i)
                if (!Files::WriteAtomic(target, t % 2 ? a : b)) ++failures;
        });
    for (auto& w : writers) w.join();
    EXPECT_EQ(failures.load(), 0);
    const auto text = Files::Read(target).value_or("");
    EXPECT_TRUE(text == a || text == b) << "the store is one whole write";
    // After the 32 writes (4 threads, 8 each) no temporary file may be left beside the target.
    for (const auto& entry : fs::directory_iterator(h.dataDir()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST(Log, ThePreviousRunsLogIsKeptAfterARestart) {
    engine::testing::Harness h;
    Log::Info("first run line");
    const fs::path log = Log::FilePath();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.filename().string(), Application::name() + ".log");
    h.Restart();
    Log::Info("second run line");
    const auto previous = Files::Read(Log::PreviousFilePath(log)).value_or("");
    const auto current = Files::Read(log).value_or("");
    EXPECT_NE(previous.find("first run line"), std::string::npos);
    EXPECT_EQ(previous.find("second run line"), std::string::npos);
    EXPECT_NE(current.find("second run line"), std::string::npos);
    EXPECT_EQ(current.find("first run line"), std::string::npos);
}

TEST(Log, AFifoInPlaceOfTheLogDoesNotHoldUpTheStart) {
    engine::testing::Harness h;
    const fs::path log = Log::FilePath();
    h.Restart();  // the log is closed while the folder is changed
    Engine::Shutdown();
    fs::remove(log);
    // Opening a FIFO for writing normally waits for a reader, and there is none, so a plain
    // blocking open would hang the restart below.
    ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0);
    h.Restart();
    EXPECT_TRUE(Engine::IsInitialized());
    EXPECT_TRUE(Log::FilePath().empty()) << "no file log; stderr and memory only";
}

TEST(Engine, OneDataFolderRunsOneGame) {
    engine::testing::Harness h;
    PlayerPrefs::SetInt("level_number", 4);
    // The running engine has to let go of its lock first, or the non-blocking flock below would
    // fail.
    Engine::Shutdown();
    // Another running game holds the folder.
    const fs::path lock = h.dataDir() / (Application::name() + ".lock");
    // A flock belongs to the open file, not to the process, so the lock taken through this
    // descriptor conflicts with the engine's own attempt even though both are in one process.
    const int other = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    h.Restart();
    EXPECT_FALSE(Engine::IsInitialized());
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(h.LogCount("is running on the data folder"), 1u);
    ::close(other);
    // Closing the only descriptor released the lock, so this start succeeds.
    h.Restart();
    ASSERT_TRUE(Engine::IsInitialized());
    EXPECT_EQ(PlayerPrefs::GetInt("level_number"), 4) << "the store was left alone";
}

TEST(Engine, ATermOrInterruptSignalClosesTheAppAndSaves) {
    for (int sig : {SIGTERM, SIGINT}) {
        engine::testing::Harness h;
        // Must come before raise: the default action of both signals ends the process.
        Engine::HandleQuitSignals();
        PlayerPrefs::SetInt("level_number", 9);
        ::raise(sig);
        EXPECT_FALSE(Application::quitRequested()) << "acted on at the next frame, not inside the handler";
        h.Step();
        EXPECT_TRUE(Application::quitRequested()) << sig;
        Engine::RunSeconds(1);  // a loop that checks for quitting ends at once
        Engine::Shutdown();
        const auto text = Files::Read(h.dataDir() / "prefs.json").value_or("");
        EXPECT_NE(text.find("\"level_number\""), std::string::npos) << sig;
        // Puts the default action back so the handler does not outlast this round.
        signal(sig, SIG_DFL);
    }
}
