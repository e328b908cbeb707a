/*
 * Turns the program's arguments into a Result holding the options, values derived from them such
 * as the window's width and height, and, for a refusal, exit code 2 with a message. Nothing is
 * printed here: help, version and error text go back to the caller inside the Result. CLI11 splits
 * the arguments, then small checkers look at the text of the values; those that return a string
 * answer with a message, or an empty string when the value is acceptable. Single values are
 * checked first, and only if they all pass are the autoplay options judged as a set. Paths are
 * looked up on disk, but no file or folder is created.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <set>
#include <sstream>

#include "app/HeadlessRun.h"
#include "game/core/ForcedDrawNames.h"

#ifndef TS_VERSION
// Used only when the build does not define TS_VERSION itself; --version prints whichever applies.
#define TS_VERSION "0.1.0"
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

// The whole text is one number; no sign other than a leading '-', no spaces, no hex.
template <class T>
std::optional<T> Number(const std::string& text) {
    T v{};
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, v);
    // from_chars stops at the first character it cannot use, so "12ab" parses as 12 with `at`
    // short of the end and is refused here. A number too big for T sets ec and is refused too,
    // which callers cannot tell apart from text that is no number.
    if (ec != std::errc() || at != end || text.empty()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars accepts "inf" and "nan" for floating types. A NaN would also slip through a
        // range test, since both of its comparisons are false.
        if (!std::isfinite(v)) return std::nullopt;
    }
    return v;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Built from the same table ParseForce searches, so the names offered in its message are exactly
// those it accepts.
std::string ForcedDrawNameList() {
    std::string names;
    for (const auto& n : kForcedDrawNames) names += (names.empty() ? "" : ", ") + std::string(n.name);
    return names;
}

// An integer option: a plain whole number within [lo, hi].
std::string WholeNumber(const char* option, const std::string& text, int lo, int hi, int& out) {
    // Parsed wider than int so that 3000000000 is reported as out of range rather than as not a
    // number. The cast below cannot lose anything, because lo and hi are ints. `out` is left alone
    // on a refusal.
    auto v = Number<long long>(text);
    if (!v) return std::string(option) + " " + Quoted(text) + " is not a whole number";
    if (*v < lo || *v > hi)
        return std::string(option) + " " + Quoted(text) + " is out of range: " + std::to_string(lo) + " to " +
               std::to_string(hi);
    out = static_cast<int>(*v);
    return {};
}

std::string RealNumber(const char* option, const std::string& text, double lo, double hi, const char* unit,
                       double& out) {
    auto v = Number<double>(text);
    if (!v) return std::string(option) + " " + Quoted(text) + " is not a finite number";
    if (*v < lo || *v > hi) {
        // A stream prints a bound such as 0.0001 as written, where std::to_string would give
        // 0.000100.
        std::ostringstream range;
        range << lo << " to " << hi << " " << unit;
        return std::string(option) + " " + Quoted(text) + " is out of range: " + range.str();
    }
    out = *v;
    return {};
}

// A file the game reads: a regular file that can be opened. Opened without blocking, so a FIFO in
// its place is refused rather than waited on.
std::string InputFile(const char* option, const std::string& path) {
    if (path.empty()) return std::string(option) + " needs a file name";
    std::error_code ec;
    // Folders are caught before opening because a read-only open of a folder can succeed; this way
    // the message says what is wrong. With the error_code overload a missing path does not throw:
    // it answers false and then fails at open.
    if (fs::is_directory(path, ec)) return std::string(option) + " " + Quoted(path) + " is a folder, not a file";
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::string(option) + " " + Quoted(path) + " cannot be read";
    struct stat st {};
    // Asks about the descriptor, not the path, so the answer concerns the very file that was
    // opened.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular) return std::string(option) + " " + Quoted(path) + " is not a regular file";
    return {};
}

// A file the game writes: not a folder or a special file, in a folder that exists. Nothing is
// created here.
std::string OutputFile(const char* option, const std::string& path) {
    if (path.empty()) return std::string(option) + " needs a file name";
    std::error_code ec;
    // A file that does not exist yet gives a not_found status, which passes both type tests below
    // and leaves only the parent folder to be checked. Symbolic links are followed, so a link to a
    // folder counts as a folder.
    const auto st = fs::status(path, ec);
    if (st.type() == fs::file_type::directory) return std::string(option) + " " + Quoted(path) + " is a folder, not a file";
    if (fs::exists(st) && st.type() != fs::file_type::regular)
        return std::string(option) + " " + Quoted(path) + " is not a regular file";
    fs::path parent = fs::path(path).parent_path();
    // A bare name such as "shot.png" has an empty parent path, which means the current folder.
    if (parent.empty()) parent = ".";
    if (!fs::is_directory(parent, ec)) return std::string(option) + " " + Quoted(path) + ": no folder " + Quoted(parent.string());
    return {};
}

// Without mustExist a missing folder is accepted, and only something else already at that path is
// refused.
std::string Folder(const char* option, const std::string& path, bool mustExist) {
    if (path.empty()) return std::string(option) + " needs a folder name (an empty one is refused)";
    std::error_code ec;
    const auto st = fs::status(path, ec);
    if (fs::exists(st) && st.type() != fs::file_type::directory)
        return std::string(option) + " " + Quoted(path) + " is not a folder";
    if (mustExist && !fs::exists(st)) return std::string(option) + " " + Quoted(path) + ": no such folder";
    return {};
}

// "i,j,..." of distinct window numbers.
std::string WindowList(const std::string& text) {
    // Only validates the list: the parsed numbers are dropped and the option stays text in
    // AppOptions.
    if (text.empty()) return "--miss-windows needs window numbers i,j,...";
    std::set<int> seen;
    size_t at = 0;
    while (true) {
        const size_t comma = text.find(',', at);
        // A trailing or doubled comma yields an empty item, which Number refuses: "1,,3" gives
        // "1", then "". After "1," `at` equals the text's length, which substr still allows.
        const std::string item = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        int v = 0;
        if (!Number<long long>(item)) return "--miss-windows takes numbers i,j,... (" + Quoted(item) + " is not one)";
        if (std::string why = WholeNumber("--miss-windows", item, 1, CommandLine::kMaxCount, v); !why.empty()) return why;
        // Compares values rather than spelling, so "1,01" counts as naming window 1 twice.
        if (!seen.insert(v).second) return "--miss-windows names window " + item + " twice";
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return {};
}

// Checks the form and ranges only; the two numbers are not handed back. The split is at the first
// slash, so "1/2/3" leaves "2/3" as the tattoo, which is no number and brings the usage message.
std::string Pick(const std::string& text) {
    const size_t slash = text.find('/');
    const std::string usage = "--pick takes PACK/NUMBER, e.g. 1/3, not " + Quoted(text);
    if (slash == std::string::npos) return usage;
    int pack = 0, tattoo = 0;
    const std::string a = text.substr(0, slash), b = text.substr(slash + 1);
    // Tested ahead of WholeNumber so that bad text gets the usage line, and a failure from
    // WholeNumber below can only mean out of range.
    if (!Number<long long>(a) || !Number<long long>(b)) return usage;
    if (std::string why = WholeNumber("--pick", a, 1, CommandLine::kMaxCount, pack); !why.empty())
        return "--pick " + Quoted(text) + ": the pack is out of range: 1 to " + std::to_string(CommandLine::kMaxCount);
    if (std::string why = WholeNumber("--pick", b, 1, CommandLine::kMaxCount, tattoo); !why.empty())
        return "--pick " + Quoted(text) + ": the tattoo number is out of range: 1 to " +
               std::to_string(CommandLine::kMaxCount);
    return {};
}


}  // namespace

// Splits at the first x of either case: "540x960" gives w 540 and h 960. Both sides must lie
// within kMinSize to kMaxSize, and w and h are written only when both do.
bool CommandLine::ParseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    auto a = Number<long long>(text.substr(0, x)), b = Number<long long>(text.substr(x + 1));
    if (!a || !b || *a < kMinSize || *b < kMinSize || *a > kMaxSize || *b > kMaxSize) return false;
    w = static_cast<int>(*a);
    h = static_cast<int>(*b);
    return true;
}

std::optional<Clock::time_point> CommandLine::ParseClock(const std::string& text) { return engine::WallClock::Parse(text); }

std::string CommandLine::ParseForce(const std::string& spec, std::string& name, int& value) {
    // Splits at the first '=', so in "a=1=2" the value is "1=2" and is refused as a number. An
    // empty name is refused at once, an empty value further down.
    const size_t eq = spec.find('=');
    if (eq == std::string::npos || eq == 0) return "use NAME=VALUE";
    name = spec.substr(0, eq);
    const std::string text = spec.substr(eq + 1);
    bool known = false;
    for (const auto& n : kForcedDrawNames) known = known || n.name == name;
    if (!known) return "no draw named '" + name + "' (the names: " + ForcedDrawNameList() + ")";
    // The draw "visitor" also takes words, girl for 1 and boy for 0. Any other text for it falls
    // through to the whole-number rule.
    if (name == "visitor" && (text == "girl" || text == "boy")) {
        value = text == "girl" ? 1 : 0;
        return {};
    }
    // Read directly as int, so a value beyond int's range is reported as not a whole number.
    // `name` has already been written by then; `value` changes only on success.
    auto v = Number<int>(text);
    if (!v) return "the value '" + text + "' is not a whole number";
    value = *v;
    return {};
}

// args[0] must be the program's name, as in main's argv, because CLI11 does not read that entry as
// an option. The pointers borrow from `args`, which outlives the call.
CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    return Parse(static_cast<int>(args.size()), argv.data());
}

CommandLine::Result CommandLine::Parse(int argc, const char* const* argv) {
    Result r;
    // CLI11 keeps references to these fields and to the text variables below and fills them during
    // parse, so all of them must live until then. An option that is not given leaves its field at
    // the default from AppOptions.
    AppOptions& o = r.options;
    // Values arrive as text and are checked below, so each refusal says what is accepted.
    std::string seconds, seed, step, levels, miss, area;
    CLI::App cli{"Tattoo Salon: a tattoo-parlour game. Without --headless it opens a window."};
    cli.set_version_flag("--version", TS_VERSION);
    cli.add_flag("--headless", o.headless, "Run without a window, on a fixed time step, as fast as possible");
    auto* secondsOpt = cli.add_option("--seconds", seconds, "Run this many (simulated, when headless) seconds, then exit");
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random source, for reproducible runs");
    auto* clockOpt = cli.add_option("--clock", o.clock, "Pin the wall clock: YYYY-MM-DDTHH:MM:SS (local) or with a trailing Z (UTC)");
    auto* dataOpt = cli.add_option("--data-dir", o.dataDir, "Folder for preferences, photos, logs (default $XDG_DATA_HOME/tattoo-salon)");
    auto* contentOpt = cli.add_option("--content-dir", o.contentDir, "Folder of the generated content");
    cli.add_option("--log-level", o.logLevel, "debug, info, warning or error");
    auto* stepOpt = cli.add_option("--step", step, "Headless frame step in seconds (0.0001 to 1)");
    cli.add_flag("--tap-start", o.tapStart, "Press start as soon as the start screen is up");
    auto* scriptOpt = cli.add_option("--script", o.scriptFile, "Play a scripted-input file (see README: Scripted input)");
    cli.add_option("--force", o.force, "NAME=VALUE: pin one named random draw (README lists the names); repeatable");
    auto* platformOpt = cli.add_option("--platform", o.platformFile, "JSON file of what the device answers (see README: Platform settings)");
    auto* traceOpt = cli.add_option("--trace-assets", o.traceAssets, "Write every asset key the game requests, in order, loaded or missing");
    cli.add_flag("--strict-script", o.strictScript, "Exit 4 when lines of the script were left unrun at the end");
    auto* libOpt = cli.add_option("--lib-script", o.libScript, "Run a JSON-lines file of calls into the in-house library, answers on stdout, then exit (see README: Library script)");
    auto* adsOpt = cli.add_option("--ads", o.adsFile, "Settings of the ad simulator (JSON: fill, latencies, failures, SDK key...)");
    cli.add_option("--window", o.window, "Window size WxH (default 540x960)")->type_name("WxH");
    cli.add_flag("--fullscreen", o.fullscreen, "Fill the screen");
    auto* shotOpt = cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame before exiting (with --seconds)");
    auto* shotSizeOpt = cli.add_option("--screenshot-size", o.screenshotSize, "Size WxH of --screenshot and F12 pictures (default: the window's view)");
    cli.add_flag("--autoplay", o.autoplay, "Play automatically through the real input path (see README: Autoplay)");
    auto* levelsOpt = cli.add_option("--levels", levels, "With --autoplay: levels to play, then exit 0");
    auto* missOpt = cli.add_option("--miss", miss, "With --autoplay: swipe windows of each level to let expire");
    auto* missWindowsOpt = cli.add_option("--miss-windows", o.missWindows, "With --autoplay: which windows to miss, i,j,... (from 1)");
    auto* areaOpt = cli.add_option("--area", area, "With --autoplay: the body area to choose (from 1)");
    auto* pickOpt = cli.add_option("--pick", o.pick, "With --autoplay: PACK/NUMBER of the tattoo to choose");
    cli.add_option("--money", o.money, "With --autoplay: plain or x3 (through the rewarded ad)");
    cli.add_flag("--buy", o.buy, "With --autoplay: buy the next locked pack when the money allows");
    cli.add_flag("--validate-content", r.validateContent, "Check the generated content, print each violation, then exit");

    // Names the value in the help text. The first entry spells out std::pair so that the element
    // type can be deduced; the bare braces after it convert to that type.
    for (auto [opt, type] : {std::pair{secondsOpt, "SECONDS"}, {stepOpt, "SECONDS"}, {seedOpt, "N"}, {levelsOpt, "N"},
                             {missOpt, "K"}, {areaOpt, "I"}, {clockOpt, "TIME"}, {missWindowsOpt, "I,J,..."},
                             {pickOpt, "PACK/NUMBER"}, {shotSizeOpt, "WxH"}})
        opt->type_name(type);
    std::ostringstream out, err;
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 throws for --help and --version as well as for mistakes. Passing our own streams
        // keeps its text off the console and lets it travel in the Result.
        const int rc = cli.exit(e, out, err);
        r.out = out.str();
        r.err = err.str();
        r.exitCode = rc == 0 ? 0 : 2;  // help and version end well; anything else is a usage error
        return r;
    }

    // Asks whether the option appeared, not whether its text is empty, so an explicitly empty
    // value is still checked and refused.
    auto given = [](const CLI::Option* opt) { return opt->count() > 0; };
    std::string why;
    // Keeps the first message only. Later checks still run, so their order decides which of
    // several mistakes is reported.
    auto check = [&why](std::string w) {
        if (why.empty()) why = std::move(w);
    };
    if (given(secondsOpt)) {
        double v = 0;
        check(RealNumber("--seconds", seconds, 0.0, kMaxSeconds, "seconds", v));
        // After a refusal v is still 0 and is stored anyway; `why` is set by then, so the Result
        // ends with exit code 2.
        o.seconds = v;
    }
    if (given(seedOpt)) {
        // For an unsigned type from_chars takes no minus sign, so "-1" is refused instead of
        // wrapping to a huge seed.
        auto v = Number<uint64_t>(seed);
        if (!v) check("--seed " + Quoted(seed) + " is not a whole number from 0 to 18446744073709551615");
        o.seed = v;
    }
    if (given(clockOpt)) {
        r.clockAt = ParseClock(o.clock);
        if (!r.clockAt)
            check("--clock " + Quoted(o.clock) + " is not a moment YYYY-MM-DDTHH:MM:SS (local) or ...Z (UTC), years " +
                  std::to_string(kMinYear) + " to " + std::to_string(kMaxYear));
    }
    // The data folder may be missing at this point, while the content folder has to exist already.
    if (given(dataOpt)) check(Folder("--data-dir", o.dataDir, false));
    if (given(contentOpt)) check(Folder("--content-dir", o.contentDir, true));
    if (o.logLevel != "debug" && o.logLevel != "info" && o.logLevel != "warning" && o.logLevel != "error")
        check("--log-level takes debug, info, warning or error, not " + Quoted(o.logLevel));
    if (given(stepOpt)) check(RealNumber("--step", step, kMinStep, kMaxStep, "seconds", o.step));
    for (const auto& f : o.force) {
        std::string name;
        int value = 0;
        // Accepted pins are appended in command-line order, and naming the same draw twice keeps
        // both entries.
        if (std::string w = ParseForce(f, name, value); !w.empty()) check("--force " + f + ": " + w);
        else r.forced.emplace_back(name, value);
    }
    if (given(scriptOpt)) check(InputFile("--script", o.scriptFile));
    if (given(platformOpt)) check(InputFile("--platform", o.platformFile));
    if (given(libOpt)) check(InputFile("--lib-script", o.libScript));
    if (given(adsOpt)) check(InputFile("--ads", o.adsFile));
    if (given(traceOpt)) check(OutputFile("--trace-assets", o.traceAssets));
    if (given(shotOpt)) check(OutputFile("--screenshot", o.screenshot));
    const std::string sizes = " is not WxH with sides from " + std::to_string(kMinSize) + " to " + std::to_string(kMaxSize);
    // Runs even when --window is absent, because the default text "540x960" is what fills
    // windowWidth and windowHeight. The screenshot size is parsed only when given, since its empty
    // default would be refused.
    if (!ParseSize(o.window, r.windowWidth, r.windowHeight)) check("--window " + Quoted(o.window) + sizes);
    if (given(shotSizeOpt) && !ParseSize(o.screenshotSize, r.screenshotWidth, r.screenshotHeight))
        check("--screenshot-size " + Quoted(o.screenshotSize) + sizes);
    if (given(levelsOpt)) check(WholeNumber("--levels", levels, 1, kMaxLevels, o.levels));
    if (given(missOpt)) check(WholeNumber("--miss", miss, 0, kMaxCount, o.miss));
    if (given(missWindowsOpt)) check(WindowList(o.missWindows));
    if (given(areaOpt)) {
        int v = 0;
        check(WholeNumber("--area", area, 1, kMaxCount, v));
        o.area = v;
    }
    if (given(pickOpt)) check(Pick(o.pick));
    if (o.money != "plain" && o.money != "x3") check("--money takes plain or x3, not " + Quoted(o.money));
    // Runs only once the single values have passed, so the combined check sees well-formed text.
    // `checked` is thrown away; only the message matters here. Without --autoplay the related
    // options still had their own checks above, but not this one.
    if (why.empty() && o.autoplay) {
        AutoplayOptions checked;
        check(AutoplayFromOptions(o, checked));  // what the values mean together
    }
    if (!why.empty()) {
        r.err = why + "\n";
        r.exitCode = 2;
    }
    return r;
}
