/*
 * Checks how the command line is read, first by calling the parser directly and then through the
 * built game. A fixture lays out real files, and its Parse method puts their paths into the
 * arguments before handing them over. A table of refused values is matched against the exit code
 * and the error text, and a second test feeds values at the edge of their ranges and compares the
 * options that come out. Local times are tried under a chosen time zone. The last test starts the
 * game as a child process and looks at what it left on disk.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/testing/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

// A folder with a readable file, a sub-folder and a FIFO, for the options that name files.
struct CommandLineFixture : ::testing::Test {
    // The process id keeps two test programs that run at the same time apart. Tests in one process
    // get the same name, so TearDown has to clear the folder before the next test fills it.
    fs::path dir = fs::temp_directory_path() / ("ts-cli-" + std::to_string(::getpid()));
    std::string file, folder, fifo;
    void SetUp() override {
        // Creates the parent as well, so the file and the FIFO below have a place to go.
        fs::create_directories(dir / "folder");
        file = (dir / "file.txt").string();
        std::ofstream(file) << "tap start\n";
        folder = (dir / "folder").string();
        // A FIFO has a path like a file but is not a regular one: opening it for reading normally
        // waits until someone opens it for writing. An option that names a file to read has to
        // check the kind before it opens anything.
        fifo = (dir / "fifo").string();
        ::mkfifo(fifo.c_str(), 0600);
    }
    // Also runs after a failed ASSERT. With an error code, remove_all reports a problem there
    // instead of throwing, so cleaning up does not change the test's result.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Substitutes the fixture's paths for @file, @folder, @fifo, @dir in a case's arguments.
    std::string Path(std::string a) const {
        // The placeholder may stand anywhere in the argument, so "@dir/missing" becomes the
        // fixture's folder followed by "/missing". Each placeholder is replaced at most once, and
        // text that holds none comes back unchanged.
        for (auto [key, value] : {std::pair<std::string, std::string>{"@file", file}, {"@folder", folder},
                                  {"@fifo", fifo}, {"@dir", dir.string()}}) {
            if (auto at = a.find(key); at != std::string::npos) a.replace(at, key.size(), value);
        }
        return a;
    }
    CommandLine::Result Parse(const std::vector<std::string>& args) const {
        // Takes the place of the program name, which comes first on a real command line. An empty
        // argument list therefore still gives the parser one element.
        std::vector<std::string> all{"tattoo-salon"};
        for (const auto& a : args) all.push_back(Path(a));
        return CommandLine::Parse(all);
    }
};

// One refused command line. The arguments may hold the fixture's placeholders, because Parse
// replaces them.
struct Refusal {
    std::vector<std::string> args;
    const char* said;  // a part of the stderr line
};

}  // namespace

// One table per kind of value; every row must end the program with exit code 2 and say why.
TEST_F(CommandLineFixture, UnusableValuesEndWithExitCode2AndAReason) {
    // Many rows sit one step outside a limit that the next test accepts: 18446744073709551616 is 2
    // to the 64th, one more than a 64-bit seed can hold, while 100001 levels and a width of 16385
    // lie just past 100000 and 16384. A count of 2147483648 must be refused as out of range rather
    // than wrap round to a negative number. When a limit changes, both tests need the new value.
    // The row with --miss 1 and two windows is refused for the combination, not for a single
    // value.
    const std::vector<std::pair<const char*, std::vector<Refusal>>> kinds = {
        {"numbers of seconds",
         {{{"--step", "1e-9"}, "--step '1e-9' is out of range"},
          {{"--step", "0"}, "out of range"},
          {{"--step", "2"}, "out of range"},
          {{"--step", "-0.01"}, "out of range"},
          {{"--step", "nan"}, "not a finite number"},
          {{"--step", "0x1p-4"}, "not a finite number"},
          {{"--step", " 0.01"}, "not a finite number"},
          {{"--seconds", "-1"}, "out of range"},
          {{"--seconds", "inf"}, "not a finite number"},
          {{"--seconds", "1e300"}, "out of range"},
          {{"--seconds", "700000"}, "out of range"},
          {{"--seconds", "5s"}, "not a finite number"},
          {{"--seconds", ""}, "not a finite number"}}},
        {"whole numbers",
         {{{"--seed", "-1"}, "--seed '-1' is not a whole number"},
          {{"--seed", "18446744073709551616"}, "not a whole number"},
          {{"--seed", "0x10"}, "not a whole number"},
          {{"--seed", "+5"}, "not a whole number"},
          {{"--levels", "0"}, "--levels '0' is out of range"},
          {{"--levels", "100001"}, "out of range"},
          {{"--levels", "2147483648"}, "out of range"},
          {{"--levels", "1.5"}, "not a whole number"},
          {{"--levels", "010x"}, "not a whole number"},
          {{"--miss", "-1"}, "--miss '-1' is out of range"},
          {{"--area", "0"}, "--area '0' is out of range"},
          {{"--area", "0x10"}, "not a whole number"}}},
        {"sizes",
         {{{"--window", "0x-5"}, "--window '0x-5' is not WxH"},
          {{"--window", "540"}, "is not WxH"},
          {{"--window", "540x960x2"}, "is not WxH"},
          {{"--window", " 540x960"}, "is not WxH"},
          {{"--window", "540x+960"}, "is not WxH"},
          {{"--window", "99999999999x960"}, "is not WxH"},
          {{"--window", "8x8"}, "is not WxH"},
          {{"--window", "16385x960"}, "is not WxH"},
          {{"--screenshot-size", "nonsense"}, "--screenshot-size 'nonsense' is not WxH"},
          {{"--screenshot-size", ""}, "is not WxH"}}},
        {"moments",
         {{{"--clock", "garbage"}, "--clock 'garbage' is not a moment"},
          {{"--clock", "2026-02-31T10:00:00Z"}, "is not a moment"},
          {{"--clock", "2025-02-29T10:00:00"}, "is not a moment"},
          {{"--clock", "2026-04-31T10:00:00Z"}, "is not a moment"},
          {{"--clock", "2026-01-05T24:00:00Z"}, "is not a moment"},
          {{"--clock", "2026-01-05T23:60:00Z"}, "is not a moment"},
          {{"--clock", "2026-01-05T23:59:60Z"}, "is not a moment"},
          {{"--clock", "2026-1-5T1:2:3Z"}, "is not a moment"},
          {{"--clock", "2026-01-05T10:00:00Zjunk"}, "is not a moment"},
          {{"--clock", "2026-01-05 10:00:00"}, "is not a moment"},
          {{"--clock", "99999-01-05T10:00:00Z"}, "is not a moment"},
          {{"--clock", "2201-01-01T00:00:00Z"}, "is not a moment"},
          {{"--clock", "1969-12-31T23:59:59Z"}, "is not a moment"},
          {{"--clock", ""}, "is not a moment"}}},
        {"folders",
         {{{"--data-dir", ""}, "--data-dir needs a folder name"},
          {{"--data-dir", "@file"}, "is not a folder"},
          {{"--content-dir", ""}, "--content-dir needs a folder name"},
          {{"--content-dir", "@dir/missing"}, "no such folder"}}},
        {"files read",
         {{{"--script", "@folder"}, "--script '"},
          {{"--script", "@fifo"}, "is not a regular file"},
          {{"--script", "@dir/missing.txt"}, "cannot be read"},
          {{"--script", ""}, "--script needs a file name"},
          {{"--platform", "@fifo"}, "--platform '"},
          {{"--ads", "@folder"}, "--ads '"},
          {{"--lib-script", "@dir/missing.jsonl"}, "--lib-script '"}}},
        {"files written",
         {{{"--screenshot", "@folder"}, "--screenshot '"},
          {{"--screenshot", "@dir/no/such/shot.png"}, "no folder"},
          {{"--screenshot", "@fifo"}, "is not a regular file"},
          {{"--trace-assets", ""}, "--trace-assets needs a file name"},
          {{"--trace-assets", "@folder"}, "is a folder"}}},
        {"words and lists",
         {{{"--log-level", "loud"}, "--log-level takes debug, info, warning or error"},
          {{"--money", "x2"}, "--money takes plain or x3"},
          {{"--miss-windows", "1,,3"}, "'' is not one"},
          {{"--miss-windows", "1,"}, "'' is not one"},
          {{"--miss-windows", " 2"}, "' 2' is not one"},
          {{"--miss-windows", "2,2"}, "names window 2 twice"},
          {{"--miss-windows", "0"}, "out of range"},
          {{"--miss-windows", ""}, "needs window numbers"},
          {{"--pick", "2/"}, "--pick takes PACK/NUMBER"},
          {{"--pick", "+1/ 2"}, "--pick takes PACK/NUMBER"},
          {{"--pick", "0/1"}, "the pack is out of range"},
          {{"--pick", "1/99999999999"}, "the tattoo number is out of range"},
          {{"--autoplay", "--miss", "1", "--miss-windows", "1,2"}, "name a different number of windows"}}},
        {"forced draws",
         {{{"--force", "legs"}, "--force legs: use NAME=VALUE"},
          {{"--force", "nose=1"}, "no draw named 'nose'"},
          {{"--force", "legs= 1"}, "the value ' 1' is not a whole number"},
          {{"--force", "legs=99999999999"}, "not a whole number"},
          {{"--force", "visitor=cat"}, "not a whole number"}}},
        {"the command line itself",
         {{{"--no-such-option"}, "no-such-option"},
          {{"extra"}, "extra"},
          {{"--seconds"}, "--seconds"},
          {{"--seconds", "1", "--seconds", "2"}, "--seconds"}}},
    };
    for (const auto& [kind, cases] : kinds) {
        for (const auto& c : cases) {
            std::string shown;
            // Brackets make empty arguments and leading spaces visible in a failure message, as in
            // "[--step] [ 0.01]".
            for (const auto& a : c.args) shown += "[" + a + "] ";
            SCOPED_TRACE(std::string(kind) + ": " + shown);
            const auto r = Parse(c.args);
            // Guards the dereference below. A failed ASSERT leaves the whole test, so the
            // remaining rows are not tried, whereas the EXPECT checks after it let the loop go on.
            ASSERT_TRUE(r.exitCode.has_value());
            EXPECT_EQ(*r.exitCode, 2);
            // Searches for a part of the message, so a row can leave out text that differs from
            // run to run, such as the temporary path. Path runs over both sides, which would also
            // let a row name a placeholder in its expected text.
            EXPECT_NE(Path(r.err).find(Path(c.said)), std::string::npos) << r.err;
            EXPECT_TRUE(r.out.empty()) << r.out;
        }
    }
}

TEST_F(CommandLineFixture, UsableValuesMeanWhatTheySay) {
    // Uses the ends of several ranges: the smallest step, the largest seed, a window of 16 by
    // 16384 with a capital X, and 100000 levels. The leap day exists because 2028 is a leap year;
    // the table above refuses the same day in 2025.
    const auto r = Parse({"--headless", "--seconds", "0", "--step", "1e-4", "--seed", "18446744073709551615", "--clock",
                          "2028-02-29T23:59:59Z", "--window", "16X16384", "--screenshot-size", "1080x1920", "--data-dir",
                          "@dir/new", "--content-dir", "@folder", "--script", "@file", "--screenshot", "@dir/shot.png",
                          "--force", "visitor=girl", "--force", "legs=-2", "--autoplay", "--levels", "100000",
                          "--miss-windows", "3,1", "--area", "1000", "--pick", "2/5", "--money", "x3", "--log-level",
                          "debug"});
    ASSERT_FALSE(r.exitCode) << r.err;
    const AppOptions& o = r.options;
    EXPECT_EQ(o.seconds, 0.0);
    EXPECT_EQ(o.step, 1e-4);
    // This value has all 64 bits set. Reading it through a double would round it up to 2 to the
    // 64th, and a signed 64-bit number could not hold it.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    // Must hold before the value is dereferenced. The expected count is 21243 whole days from
    // 1970-01-01 to 2028-02-29, or 1835395200 seconds, plus 86399 for 23:59:59, which makes
    // 1835481599.
    ASSERT_TRUE(r.clockAt);
    // 2028-02-29T23:59:59Z, a leap day.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(r.clockAt->time_since_epoch()).count(), 1835481599);
    EXPECT_EQ(r.windowWidth, 16);
    EXPECT_EQ(r.windowHeight, 16384);
    EXPECT_EQ(r.screenshotWidth, 1080);
    EXPECT_EQ(r.screenshotHeight, 1920);
    EXPECT_FALSE(fs::exists(dir / "new")) << "reading the options creates nothing";
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
    // The word "girl" arrives as the number 1, while "-2" is taken as it stands. The pairs keep
    // the order of the command line.
    const std::vector<std::pair<std::string, int>> forced = {{"visitor", 1}, {"legs", -2}};
    EXPECT_EQ(r.forced, forced);
    EXPECT_EQ(o.levels, 100000);
    EXPECT_EQ(o.area, 1000);
    // The windows stay in the order given and are not sorted.
    EXPECT_EQ(o.missWindows, "3,1");

    const auto defaults = Parse({});
    ASSERT_FALSE(defaults.exitCode) << defaults.err;
    EXPECT_FALSE(defaults.options.seconds);
    EXPECT_EQ(defaults.options.step, 1.0 / 60.0);
    EXPECT_FALSE(defaults.clockAt);
    EXPECT_EQ(defaults.windowWidth, 540);
    EXPECT_EQ(defaults.screenshotWidth, 0) << "screenshots take the window's view";
}

TEST_F(CommandLineFixture, LocalTimesAreReadInTheProcesssZoneAndSkippedOnesRefused) {
    // Without the zone's data neither its offset from UTC nor its jump in March would be known, so
    // the results below would mean nothing.
    if (!fs::exists("/usr/share/zoneinfo/Europe/Berlin")) GTEST_SKIP() << "no time zone data (tzdata)";
    const char* old = std::getenv("TZ");
    // The text is copied because setenv may invalidate the pointer that getenv returned. After
    // that the pointer serves only to tell a variable that was unset from one that was set, even
    // to an empty text.
    const std::string saved = old ? old : "";
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    const auto winter = CommandLine::ParseClock("2026-01-05T10:00:00");
    const auto skipped = CommandLine::ParseClock("2026-03-29T02:30:00");  // clocks jump from 02:00 to 03:00
    // The zone is put back before the first assertion, because a failed ASSERT returns at once and
    // would leave later tests in Berlin time. Each change needs a tzset call for the C library to
    // take it up.
    if (old) ::setenv("TZ", saved.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
    ASSERT_TRUE(winter);
    // Berlin is one hour ahead of UTC in January, so 10:00 there is 09:00Z. The moment with a Z
    // does not depend on the zone, so it can be parsed after the old one is back.
    EXPECT_EQ(*winter, *CommandLine::ParseClock("2026-01-05T09:00:00Z"));
    EXPECT_FALSE(skipped) << "a local time that never happened";
}

TEST_F(CommandLineFixture, HelpAndVersionEndWell) {
    for (const char* flag : {"--help", "--version"}) {
        const auto r = Parse({flag});
        // An exit code is present here although nothing went wrong: it tells the program to end.
        // Arguments that should start the game leave it empty, as the test of usable values shows.
        ASSERT_TRUE(r.exitCode) << flag;
        EXPECT_EQ(*r.exitCode, 0) << flag;
        EXPECT_FALSE(r.out.empty()) << flag;
    }
    // Ties the help text to the limits tried above, where 1e-4 is accepted and 2 is refused. A
    // change of the step's range has to reach this text too.
    EXPECT_NE(Parse({"--help"}).out.find("0.0001 to 1"), std::string::npos) << "the help gives the step's range";
}

namespace {
// Runs the game with its stderr in a file; the exit status (-1 when it cannot start).
int RunGame(const std::vector<std::string>& args, const fs::path& errFile, const std::vector<std::string>& env) {
    // TS_BINARY_DIR comes from the build, and the game must have been built there before the test
    // runs.
    std::vector<std::string> all{std::string(TS_BINARY_DIR) + "/app/tattoo-salon"};
    all.insert(all.end(), args.begin(), args.end());
    engine::testing::ChildProcess::Options options;
    options.extraEnv = env;
    options.stderrFile = errFile;
    return engine::testing::ChildProcess::Run(all, options);
}
}  // namespace

// Through the game itself: the refusal comes before anything starts, so neither the given data
// folder nor the player's default one is touched.
TEST_F(CommandLineFixture, TheGameRefusesBadValuesBeforeWritingAnything) {
    // Neither folder is created here, so if one exists after a run, the game made it. Pointing
    // HOME and XDG_DATA_HOME into the fixture's folder makes the default place visible to the test
    // and keeps the real one out of it.
    const fs::path data = dir / "data", home = dir / "home", err = dir / "stderr.txt";
    const std::vector<std::string> env = {"HOME=" + home.string(), "XDG_DATA_HOME=" + (home / "share").string()};
    // These arguments go straight to the child process without placeholders being replaced, hence
    // the real paths. The run with an empty --data-dir is the one that names no data folder.
    const std::vector<Refusal> runs = {
        {{"--step", "1e-9", "--data-dir", data.string()}, "--step"},
        {{"--clock", "2026-02-31T10:00:00", "--data-dir", data.string()}, "--clock"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--window", "0x-5", "--data-dir", data.string()}, "--window"},
        {{"--script", fifo, "--data-dir", data.string()}, "--script"},
        {{"--no-such-option", "--data-dir", data.string()}, "--no-such-option"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.said);
        // The shared arguments come first, and no run repeats them: an option given twice is
        // refused as well, which would give exit code 2 for the wrong reason.
        std::vector<std::string> args = {"--headless", "--seconds", "20"};
        args.insert(args.end(), run.args.begin(), run.args.end());
        EXPECT_EQ(RunGame(args, err, env), 2);
        std::ifstream in(err);
        // The extra parentheses round the first iterator are needed. Without them the line would
        // declare a function instead of reading the file.
        const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(said.find(run.said), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(data)) << "the data folder stays untouched";
        EXPECT_FALSE(fs::exists(home)) << "the player's own folder stays untouched";
    }
}
