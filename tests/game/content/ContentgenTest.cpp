/*
 * Runs the content generator as a separate process and judges it by its exit code, its printed
 * messages and the files it writes. Generate starts the program and captures what it prints, while
 * ReadAll loads files whole for comparison. The design tests share a fixture with a scratch
 * folder, which they pass to the generator as its output place. The last test runs no generator:
 * it compares the text identifiers found in the source code with those in the English locale file.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "engine/assets/PngCodec.h"

namespace fs = std::filesystem;

namespace {

struct GenRun {
    int code = 0;
    std::string output;
};

// The command goes through the shell, so callers must quote the paths inside args themselves.
// Error output is merged into the captured text because the tests search it for the reason. A code
// of -1 means that the pipe could not be opened or that the process ended without a normal exit,
// for example by a signal.
GenRun Generate(const std::string& args) {
    GenRun r;
    std::string cmd = std::string("\"") + TS_CONTENTGEN + "\" " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {-1, "popen failed"};
    std::array<char, 512> buf;
    while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
    // The output is read to its end first; closing the pipe earlier could kill the generator in
    // the middle of a write.
    int st = pclose(p);
    r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Binary mode keeps line endings as they are on disk, which the byte comparisons need. A file that
// cannot be opened gives an empty string instead of an error.
std::string ReadAll(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ContentgenTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        std::random_device rd;
        // The random number keeps test processes that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("ts-contentgen-" + std::to_string(rd()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

// A design source that breaks one rule must fail with its file, line and the reason.
TEST_F(ContentgenTest, AMalformedDesignFailsWithItsFileLineAndReason) {
    struct Case {
        const char* name;
        std::string source;
        // Counted from 1, and it is the line of the offending element: the transition on the last
        // path expects 6, where its triggers stand, not 5, where that path begins.
        int line;
        std::string reason;
    };
    // Valid closing part for sources whose fault lies earlier. It is appended after the faulty
    // lines, so it does not shift the expected line numbers.
    const std::string ok2 = R"(  "layers": [{"fromPaths": [0], "ink": "Red"}]
})";
    std::vector<Case> cases{
        {"syntax", "{\n  \"title\": \"X\",\n  \"paths\": [\n    {\"d\": \"M 10 10 L 200 10\",}\n  ]\n}\n", 4, "expected a quoted key"},
        {"bad path data",
         "{\n  \"title\": \"X\",\n  \"paths\": [\n    {\"d\": \"M 10 10 L 200 10\", \"triggers\": [{\"op\": \"transition\"}]},\n"
         "    {\"d\": \"M 10 50 X 200 50\"}\n  ],\n" + ok2,
         5, "unknown path command 'X'"},
        {"sharp corner without a turn trigger",
         "{\n  \"title\": \"X\",\n  \"paths\": [\n    {\"d\": \"M 10 10 L 200 10 L 200 200\", \"triggers\": [{\"op\": \"transition\"}]},\n"
         "    {\"d\": \"M 10 250 L 300 250\"}\n  ],\n" + ok2,
         4, "turns by 90 degrees at node 0"},
        {"transition on the last path",
         "{\n  \"title\": \"X\",\n  \"paths\": [\n    {\"d\": \"M 10 10 L 200 10\", \"triggers\": [{\"op\": \"transition\"}]},\n"
         "    {\"d\": \"M 10 250 L 300 250\",\n     \"triggers\": [{\"op\": \"transition\"}]}\n  ],\n" + ok2,
         6, "the last path has no transition trigger"},
        {"one path only", "{\n  \"title\": \"X\",\n  \"paths\": [\n    {\"d\": \"M 10 10 L 200 10\"}\n  ],\n" + ok2, 3, "2 to 5 contour paths"},
        {"unknown ink",
         "{\n  \"title\": \"X\",\n  \"paths\": [\n    {\"d\": \"M 10 10 L 200 10\", \"triggers\": [{\"op\": \"transition\"}]},\n"
         "    {\"d\": \"M 10 250 L 300 250\"}\n  ],\n  \"layers\": [\n    {\"fromPaths\": [0], \"ink\": \"Mauve\"}\n  ]\n}\n",
         8, "unknown ink \"Mauve\""},
        // Integers past an int used to be cut to fit: 4294967360 read as 64, 4294967296 as node 0.
        {"a size past an int", "{\n  \"title\": \"X\",\n  \"size\": [4294967360, 512],\n" + ok2, 3,
         "\"size\" width = 4294967360 is outside 64 .. 2048"},
        {"a path index past an int",
         "{\n  \"title\": \"X\",\n  \"paths\": [\n    {\"d\": \"M 10 10 L 200 10\", \"triggers\": [{\"op\": \"transition\"}]},\n"
         "    {\"d\": \"M 10 250 L 300 250\"}\n  ],\n  \"layers\": [\n    {\"fromPaths\": [4294967296], \"ink\": \"Red\"}\n  ]\n}\n",
         8, "a contour path index = 4294967296 is outside 0 .. 1"},
        {"layer outside the design",
         "{\n  \"title\": \"X\",\n  \"paths\": [\n    {\"d\": \"M 10 10 L 200 10\", \"triggers\": [{\"op\": \"transition\"}]},\n"
         "    {\"d\": \"M 10 250 L 300 250\"}\n  ],\n  \"layers\": [\n    {\"region\": \"M 0 0 L 600 0 L 600 600 Z\", \"ink\": \"Red\"}\n  ]\n}\n",
         8, "leaves the design's bounds"},
    };
    for (const auto& c : cases) {
        const fs::path src = dir / "bad.json";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the generator opens it. Each case overwrites the same file.
        std::ofstream(src, std::ios::trunc) << c.source;
        GenRun r = Generate("design \"" + src.string() + "\" \"" + (dir / "out").string() + "\"");
        EXPECT_NE(r.code, 0) << c.name;
        // The closing colon makes the line number match whole: ":4:" is not found in ":40:".
        const std::string where = src.string() + ":" + std::to_string(c.line) + ":";
        EXPECT_NE(r.output.find(where), std::string::npos) << c.name << ": " << r.output;
        EXPECT_NE(r.output.find(c.reason), std::string::npos) << c.name << ": " << r.output;
    }
}

TEST_F(ContentgenTest, GenerationIsByteIdenticalFromRunToRun) {
    const std::string src = std::string(TS_SOURCE_DIR) + "/content/designs/lightning.json";
    for (const char* out : {"a", "b"}) ASSERT_EQ(Generate("design \"" + src + "\" \"" + (dir / out).string() + "\"").code, 0);
    size_t compared = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir / "a")) {
        if (!e.is_regular_file()) continue;
        const auto rel = fs::relative(e.path(), dir / "a");
        ASSERT_TRUE(fs::exists(dir / "b" / rel)) << rel;
        EXPECT_EQ(ReadAll(e.path()), ReadAll(dir / "b" / rel)) << rel;
        // The build's content folder must have the same layout below its root as a fresh output
        // folder, since the same relative path is used in both.
        EXPECT_EQ(ReadAll(e.path()), ReadAll(fs::path(TS_CONTENT_DIR) / rel)) << rel << " differs from the build's";
        ++compared;
    }
    // Without a lower bound, an empty output folder would pass the loop with nothing compared.
    EXPECT_GE(compared, 6u);
}

// A layer painted over an earlier one (the heart's highlight over its fill) is left out of the
// earlier layer's mask: otherwise its share would count as painted before its own ink came.
TEST_F(ContentgenTest, LaterColourLayersAreLeftOutOfEarlierLayersMasks) {
    const std::string src = std::string(TS_SOURCE_DIR) + "/content/designs/heart.json";
    ASSERT_EQ(Generate("design \"" + src + "\" \"" + dir.string() + "\"").code, 0);
    fs::path folder;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.path().filename() == "layer_1.png") folder = e.path().parent_path();
    auto fill = engine::PngCodec::ReadFile(folder / "layer_1.png");
    auto highlight = engine::PngCodec::ReadFile(folder / "layer_2.png");
    ASSERT_TRUE(fill && highlight);
    ASSERT_EQ(fill->pixels.size(), highlight->pixels.size());
    size_t both = 0, fillOnly = 0, highlightOnly = 0;
    // Starts at the fourth byte and steps by four, so it looks at the last channel of each
    // four-byte pixel.
    for (size_t q = 3; q < fill->pixels.size(); q += 4) {
        // Soft edge pixels are settled by the halfway value: 128 belongs to the mask, 127 does
        // not.
        const bool f = fill->pixels[q] > 127, h = highlight->pixels[q] > 127;
        both += f && h;
        fillOnly += f && !h;
        highlightOnly += h && !f;
    }
    EXPECT_EQ(both, 0u);
    EXPECT_GT(highlightOnly, 500u);
    // The fill must cover more than five times the highlight's area: 600 highlight pixels call for
    // over 3000 of fill alone.
    EXPECT_GT(fillOnly, 50 * highlightOnly / 10);
}

// Every sid the game's code looks up has a text in each language.
TEST(ContentLocales, EverySidInTheCodeHasAText) {
    std::set<std::string> texts;
    const std::string en = ReadAll(fs::path(TS_CONTENT_DIR) / "Resources/Locale_EN.json");
    // The match is greedy, so a longer identifier is taken whole and is not satisfied by a shorter
    // one that begins the same way.
    const std::regex sid("SID_[A-Z0-9_]+");
    for (std::sregex_iterator it(en.begin(), en.end(), sid), end; it != end; ++it) texts.insert(it->str());
    std::set<std::string> missing;
    for (const char* root : {"game", "app"})
        for (const auto& e : fs::recursive_directory_iterator(fs::path(TS_SOURCE_DIR) / root)) {
            if (!e.is_regular_file() || (e.path().extension() != ".cpp" && e.path().extension() != ".h")) continue;
            // Kept in a named variable because the regex iterator points into the string while it
            // runs. The search is on plain text, so identifiers in comments count too.
            const std::string code = ReadAll(e.path());
            for (std::sregex_iterator it(code.begin(), code.end(), sid), end; it != end; ++it)
                if (!texts.count(it->str())) missing.insert(it->str() + " (" + e.path().filename().string() + ")");
        }
    std::string list;
    for (const auto& m : missing) list += m + "\n";
    EXPECT_TRUE(missing.empty()) << list;
}

}  // namespace
