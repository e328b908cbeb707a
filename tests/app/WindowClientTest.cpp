/*
 * Starts the built game as a child process and judges it from outside, by its exit status, the PNG
 * it writes and the log in its data folder. Tests that need a display run the game under xvfb-run
 * and skip when a needed tool is absent, while the headless ones start it directly. A windowed
 * test first writes a small script that quits on a given log line, so the run lasts until that
 * event. The exit status is asserted before the picture or log is read, because those files mean
 * nothing after a failed run.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/PngCodec.h"
#include "engine/core/Files.h"
#include "engine/testing/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

// Runs a program found in PATH; its exit status (-1 when it cannot start).
int RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
    engine::testing::ChildProcess::Options options;
    options.extraEnv = extraEnv;
    // Needed because sh and xvfb-run are given as bare names, while the game has a path from
    // kGame.
    options.searchPath = true;
    return engine::testing::ChildProcess::Run(args, options);
}

// The lookup is a shell builtin, so it has to go through sh. A shell that cannot start gives -1
// and counts as "not installed".
bool HaveXvfb() { return RunProgram({"sh", "-c", "command -v xvfb-run >/dev/null 2>&1"}) == 0; }

// Standard deviation of the picture's brightness: a blank frame has (almost) none.
double Spread(const engine::Image& img) {
    double sum = 0, sq = 0;
    size_t n = 0;
    // Steps 28 bytes, so it samples one RGBA pixel in seven; the i + 3 bound keeps a cut-off last
    // pixel from being read. Half the samples at 0 and half at 100 give a mean of 50, a mean
    // square of 5000 and a result of 50.
    for (size_t i = 0; i + 3 < img.pixels.size(); i += 4 * 7) {
        double v = 0.299 * img.pixels[i] + 0.587 * img.pixels[i + 1] + 0.114 * img.pixels[i + 2];
        sum += v;
        sq += v * v;
        ++n;
    }
    double mean = sum / static_cast<double>(n);
    // On a uniform picture rounding can push the variance slightly below zero, and the clamp keeps
    // sqrt from returning NaN.
    return std::sqrt(std::max(0.0, sq / static_cast<double>(n) - mean * mean));
}

struct TempDir {
    // The process id keeps test processes running side by side apart. Tests within one process
    // reuse the path, which works because each removes it before the next begins.
    fs::path path = fs::temp_directory_path() / ("ts-window-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() {
        // With an error code remove_all reports failure without throwing, which matters inside a
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const std::string kGame = std::string(TS_BINARY_DIR) + "/app/tattoo-salon";
// The game under test is built with the same sanitizers; the GL driver's own leaks are not ours.
const std::vector<std::string> kEnv = {"ASAN_OPTIONS=detect_leaks=0"};

}  // namespace

TEST(WindowClient, AWindowUnderXvfbDrawsAFrameThatIsNotBlank) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    fs::path shot = dir.path / "start.png";
    // Ends once the start screen has been up for a moment, however slowly a busy machine draws.
    fs::path script = dir.path / "until-start.txt";
    ASSERT_TRUE(engine::Files::WriteAtomic(script, "on log \"Start screen shown (level 1)\" +2 quit\n"));
    // The -a option lets xvfb-run pick a free display number, and -s hands the screen size to
    // Xvfb. The screen is twice the window in both directions, so the window fits and the exact
    // 540 x 960 can be expected.
    int rc = RunProgram({"xvfb-run", "-a", "-s", "-screen 0 1080x1920x24", kGame, "--seconds", "60", "--window", "540x960",
                  "--data-dir", (dir.path / "data").string(), "--screenshot", shot.string(), "--script", script.string(),
                  "--log-level", "warning"},
                 kEnv);
    ASSERT_EQ(rc, 0);
    auto img = engine::PngCodec::ReadFile(shot);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 540);
    EXPECT_EQ(img->height, 960);
    EXPECT_GT(Spread(*img), 8.0) << "the frame shows something";
}

TEST(WindowClient, AScriptedTapOnTheStartButtonStartsTheLevelInTheWindow) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    fs::path script = dir.path / "until-stage.txt";
    ASSERT_TRUE(engine::Files::WriteAtomic(script, "on log \"Stage 0 started\" +0.2 quit\n"));
    // No screenshot is taken here: the proof is in the log, so the run asks for the info level.
    int rc = RunProgram({"xvfb-run", "-a", "-s", "-screen 0 1080x1920x24", kGame, "--seconds", "60", "--tap-start",
                         "--script", script.string(), "--data-dir", (dir.path / "data").string(), "--log-level", "info"},
                        kEnv);
    ASSERT_EQ(rc, 0);
    // A missing log becomes empty text, so the searches below fail as ordinary expectations.
    auto log = engine::Files::Read(dir.path / "data" / "logs" / "tattoo-salon.log").value_or("");
    EXPECT_NE(log.find("Start screen shown (level 1)"), std::string::npos);
    EXPECT_NE(log.find("Stage 0 started"), std::string::npos) << "the tap reached the start button";
}

TEST(WindowClient, HeadlessScreenshotsDrawOffscreen) {
    TempDir dir;
    fs::path shot = dir.path / "headless.png";
    // Needs no display and so never skips. No script is given, so --seconds sets the length of the
    // run.
    int rc = RunProgram({kGame, "--headless", "--seconds", "4", "--window", "270x480", "--data-dir", (dir.path / "data").string(),
                  "--screenshot", shot.string(), "--log-level", "warning"},
                 kEnv);
    ASSERT_EQ(rc, 0);
    auto img = engine::PngCodec::ReadFile(shot);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 270);
}

TEST(WindowClient, AWindowTooTallForTheDisplayIsScaledDownWithItsAspect) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    fs::path shot = dir.path / "fit.png", script = dir.path / "until-start.txt";
    ASSERT_TRUE(engine::Files::WriteAtomic(script, "on log \"Start screen shown (level 1)\" +0.5 quit\n"));
    int rc = RunProgram({"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", kGame, "--seconds", "60", "--window", "1080x1920",
                         "--data-dir", (dir.path / "data").string(), "--screenshot", shot.string(), "--script", script.string()},
                        kEnv);
    ASSERT_EQ(rc, 0);
    auto img = engine::PngCodec::ReadFile(shot);
    ASSERT_TRUE(img);
    EXPECT_LE(img->height, 720);
    // A 9:16 picture gives exactly 9, as in 405 * 16 / 720. The tolerance of 0.1 allows about four
    // pixels of width at that height, enough for rounding to whole pixels.
    EXPECT_NEAR(img->width * 16.0 / img->height, 9.0, 0.1) << img->width << "x" << img->height;
    auto log = engine::Files::Read(dir.path / "data" / "logs" / "tattoo-salon.log").value_or("");
    EXPECT_NE(log.find("Window 1080x1920 is larger than the display"), std::string::npos);
}

// No window manager runs under a bare Xvfb: fullscreen must still fill the screen, and a real
// mouse click (through X, not the script) on the start button must reach it.
TEST(WindowClient, FullscreenWithoutAWindowManagerFillsTheScreenAndTheMouseHitsTheStartButton) {
    if (!HaveXvfb() || RunProgram({"sh", "-c", "command -v xdotool >/dev/null 2>&1"}) != 0)
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    TempDir dir;
    fs::path shot = dir.path / "full.png", script = dir.path / "until-stage.txt", data = dir.path / "data";
    // Only the end of the run is scripted; the stage has to be started by the click that xdotool
    // sends.
    ASSERT_TRUE(engine::Files::WriteAtomic(script, "on log \"Stage 0 started\" +0.3 quit\n"));
    // The start button sits at the middle of the view, a fifth of its height above the bottom:
    // on a 1280 x 720 screen that is (640, 576).
    const std::string log = (data / "logs" / "tattoo-salon.log").string();
    // The game runs in the background so the same shell, on the same display, can click. The loop
    // polls the log up to 600 times, 0.1 s apart, about a minute, and then clicks regardless. The
    // final wait makes the game's exit status the shell's own, which is what rc receives.
    const std::string body = "\"$0\" --fullscreen --seconds 60 --data-dir \"$1\" --screenshot \"$2\" --script \"$3\" & pid=$!; "
                             "for i in $(seq 600); do grep -q 'Start screen shown' \"$4\" 2>/dev/null && break; sleep 0.1; done; "
                             "sleep 2; xdotool mousemove 640 576 click 1; wait $pid";
    // The words after the body become $0 to $4 in order: game, data folder, screenshot, script,
    // log. Passing paths this way spares them from being quoted inside the body, so this order
    // must match it.
    int rc = RunProgram({"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", "sh", "-c", body, kGame, data.string(),
                         shot.string(), script.string(), log},
                        kEnv);
    ASSERT_EQ(rc, 0);
    auto img = engine::PngCodec::ReadFile(shot);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->height, 720) << "the view spans the screen's height";
    // 720 * 9 / 16 = 405: the picture holds the portrait view, not the full 1280 pixels of the
    // screen.
    EXPECT_EQ(img->width, 405);
    EXPECT_GT(Spread(*img), 3.0) << "the view is drawn, not left blank";
    auto text = engine::Files::Read(log).value_or("");
    EXPECT_NE(text.find("Stage 0 started"), std::string::npos) << "the click reached the start button";
}

TEST(WindowClient, ScreenshotSizeGivesThePictureThatSize) {
    TempDir dir;
    struct Case {
        const char* size;
        int w, h;
    } cases[] = {{"1080x1920", 1080, 1920}, {"270x480", 270, 480}};
    for (const auto& c : cases) {
        // Both cases share a data folder but not a picture name, so the second cannot pass on the
        // file left by the first.
        fs::path shot = dir.path / (std::string(c.size) + ".png");
        int rc = RunProgram({kGame, "--headless", "--seconds", "1", "--screenshot-size", c.size, "--data-dir",
                             (dir.path / "data").string(), "--screenshot", shot.string(), "--log-level", "error"},
                            kEnv);
        ASSERT_EQ(rc, 0) << c.size;
        auto img = engine::PngCodec::ReadFile(shot);
        ASSERT_TRUE(img);
        EXPECT_EQ(img->width, c.w) << c.size;
        EXPECT_EQ(img->height, c.h);
    }
}
