/*
 * Checks the content validator from both sides: the generated content must give no violations, and
 * content with a known fault must give the violation that names it. The framing test damages a
 * camera in memory and calls the framing check directly. The BrokenContent fixture instead works
 * on a linked copy in the temp folder, changes files there and runs the validator over the whole
 * folder. Violations are matched by the key they are filed under and a piece of their text, so
 * rewording a message in the validator means changing the expectation here.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <cmath>
#include <functional>
#include <random>
#include <sstream>

#include "game/content/AreaCatalogData.h"
#include "game/content/CameraAreaData.h"
#include "game/content/ContentKeys.h"
#include "game/content/ContentValidator.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Joins the violations into one line each, so that a failed expectation prints what the validator
// really reported.
std::string Describe(const std::vector<ContentViolation>& v) {
    std::string s;
    for (const auto& x : v) s += x.key + ": " + x.what + "\n";
    return s;
}

json ReadJson(const fs::path& f) {
    std::ifstream in(f);
    std::stringstream ss;
    ss << in.rdbuf();
    return json::parse(ss.str());
}

// The broken copies share the unchanged files with the generated content (hard links), so a
// file is always replaced, never written through.
void Replace(const fs::path& f, const std::string& text) {
    // Removing the name first leaves the generated file with its old bytes. Opening the link for
    // writing would empty the generated content as well, for this and every later test.
    fs::remove(f);
    std::ofstream(f, std::ios::trunc) << text;
}
void WriteJson(const fs::path& f, const json& j) { Replace(f, j.dump(1)); }

// A 16-bit mono WAV file of the given samples.
std::string Wav(const std::vector<int16_t>& samples) {
    // These copy a number's bytes as they lie in memory. WAV wants the low byte first, so this
    // needs a little-endian machine.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = uint32_t(samples.size() * 2);
    // 36 is the part of the header that follows the RIFF size field. For 4410 samples bytes is
    // 8820 and the RIFF size 8856. The 88200 is the byte rate, 44100 samples of 2 bytes each, and
    // must change together with the sample rate or width.
    std::string w = "RIFF" + u32(36 + bytes) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(44100) + u32(88200) + u16(2) + u16(16) +
                    "data" + u32(bytes);
    w.append(reinterpret_cast<const char*>(samples.data()), bytes);
    return w;
}

TEST(ContentValidator, TheGeneratedContentHasNoViolations) {
    auto v = ContentValidator::Run(TS_CONTENT_DIR);
    EXPECT_TRUE(v.empty()) << Describe(v);
}

// The validator has to stop at the folder itself, rather than list each file that cannot be found
// in it.
TEST(ContentValidator, AMissingContentFolderIsOneViolation) {
    auto v = ContentValidator::Run(fs::path(TS_BINARY_DIR) / "no-such-content");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NE(v[0].what.find("does not exist"), std::string::npos);
}

// The frame the area-selection screen draws is smaller than the screen and sits above its middle:
// a camera that shows the area filling the screen's middle half, or lower than the frame, misframes it.
TEST(ContentValidator, AnAreaOutsideTheDrawnFrameIsNamedForBrowsingAndThePhoto) {
    auto areas = AreaCatalogData::LoadFile(fs::path(TS_CONTENT_DIR) / ContentKeys::AreaCatalog());
    ASSERT_TRUE(areas);
    struct Case {
        const char* what;
        bool finalPresentation;
        float towardsArea;  // the camera's share of its distance kept
        float tiltChange;   // degrees (negative looks up: the area drops on the screen)
    };
    const Case cases[] = {{"browsing, seen from close", false, 0.6f, 0},
                          {"browsing, aimed above the area", false, 1, -6},
                          {"photo, seen from close", true, 0.6f, 0},
                          {"photo, aimed above the area", true, 1, -6}};
    // Each case starts from a camera file that passes, so the violation can only come from the
    // change made to it.
    for (const Case& c : cases) {
        const std::string key = ContentKeys::CameraAsset(false, 0, c.finalPresentation);
        auto asset = CameraAreaData::LoadFile(fs::path(TS_CONTENT_DIR) / key);
        ASSERT_TRUE(asset) << key;
        EXPECT_TRUE(ContentValidator::CheckFraming(*areas, *asset, false, c.finalPresentation, key).empty()) << c.what;
        // The boy's right thigh (area 16), the tallest area.
        const size_t i = 15;
        // The camera arrays run in parallel and i indexes all of them. Checking the area number
        // here catches a reordered file before the wrong camera is moved.
        ASSERT_EQ(asset->areas.at(i), 16);
        CameraAreaData bad = *asset;
        const engine::Vector3 at = areas->Find(false, 16)->at;
        // Moves the camera along its line to the area. With a share of 0.6 a camera 2 units away
        // ends 1.2 away, and the area looks about 1.67 times as large; a share of 1 leaves the
        // position as it was.
        bad._cameraPositions[i] = at + (bad._cameraPositions[i] - at) * c.towardsArea;
        bad._tiltValues[i] += c.tiltChange;
        const auto v = ContentValidator::CheckFraming(*areas, bad, false, c.finalPresentation, key);
        // Exactly one, because the other cameras in the asset were not touched and must still
        // pass.
        ASSERT_EQ(v.size(), 1u) << c.what << "\n" << Describe(v);
        EXPECT_NE(v[0].what.find("area 16 (Right thigh) is not inside the frame"), std::string::npos) << c.what << ": " << v[0].what;
    }
}

// Each case breaks one rule in a copy of the generated content and names the violation expected.
class BrokenContent : public ::testing::Test {
protected:
    // A fresh name for each test, so one test's damage cannot reach another.
    fs::path dir;
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("ts-content-" + std::to_string(rd()));
        Fresh();
    }
    // Removing a folder that does not exist is no error, so this serves for the first copy as well
    // as for starting again.
    void Fresh() {
        fs::remove_all(dir);
        fs::copy(TS_CONTENT_DIR, dir, fs::copy_options::recursive | fs::copy_options::create_hard_links);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path At(const std::string& key) { return dir / key; }
};

TEST_F(BrokenContent, EachBrokenRuleIsReported) {
    const std::string designs = std::string(ContentKeys::kGame) + "Tattoo_Designs/";
    struct Case {
        const char* name;
        // A step that damages the copy when it is called, not while the table is built. The
        // lambdas capture by reference, so they must run inside this test.
        std::function<void()> breakIt;
        std::string expectKey, expectWhat;
    };
    std::vector<Case> cases{
        {"missing skin", [&] { fs::remove(At(ContentKeys::GirlSkin(12))); }, ContentKeys::GirlSkin(12), "does not resolve"},
        {"corrupt texture", [&] { Replace(At(ContentKeys::Shorts(3)), "not a png"); },
         ContentKeys::Shorts(3), "not a readable PNG"},
        {"two skins alike", [&] { fs::remove(At(ContentKeys::BoySkin(3)));
               // The old file has to go first, since copy_file refuses to overwrite. The two skins
               // are then byte for byte the same, as close as they can be.
               fs::copy_file(At(ContentKeys::BoySkin(2)), At(ContentKeys::BoySkin(3))); },
         ContentKeys::BoySkin(3), "too close"},
        {"camera arrays of unequal length",
         [&] {
             auto f = At(ContentKeys::CameraAsset(false, 0, false));
             auto j = ReadJson(f);
             // Only the tilts lose their last entry, so the arrays no longer pair up.
             j["_tiltValues"].erase(j["_tiltValues"].size() - 1);
             WriteJson(f, j);
         },
         ContentKeys::CameraAsset(false, 0, false), "differ in length"},
        {"wrong area count",
         [&] {
             auto f = At(ContentKeys::CameraAsset(true, 2, true));
             auto j = ReadJson(f);
             // All four arrays lose an entry together, which keeps their lengths equal and leaves
             // the area count as the only thing wrong.
             for (const char* k : {"_cameraPositions", "_tiltValues", "_panValues", "areas"}) j[k].erase(j[k].size() - 1);
             WriteJson(f, j);
         },
         ContentKeys::CameraAsset(true, 2, true), "describes 12 areas"},
        {"a browsing pan of 0",
         [&] {
             auto f = At(ContentKeys::CameraAsset(true, 2, false));
             auto j = ReadJson(f);
             j["_panValues"][7] = 0;
             WriteJson(f, j);
         },
         ContentKeys::CameraAsset(true, 2, false), "entry 7 has a pan of 0"},
        {"transition on the last path",
         [&] {
             auto f = At(designs + "heart/design.json");
             auto j = ReadJson(f);
             // Path 1 is the heart's last, and there is no further path for a transition to lead
             // to.
             j["paths"][1]["triggers"].push_back({{"t", 0.99}, {"op", "transition"}});
             WriteJson(f, j);
         },
         designs + "heart/design.json", "the last path has a transition trigger"},
        {"missing transition",
         [&] {
             auto f = At(designs + "star/design.json");
             auto j = ReadJson(f);
             auto& t = j["paths"][0]["triggers"];
             // The transition is the last trigger of the star's first path, so removing that
             // trigger leaves the design one transition short.
             t.erase(t.size() - 1);
             WriteJson(f, j);
         },
         designs + "star/design.json", "needs one fewer than paths"},
        {"layer outside the design",
         [&] {
             auto f = At(designs + "moon/design.json");
             auto j = ReadJson(f);
             j["layers"][0]["bounds"][2] = 900;
             WriteJson(f, j);
         },
         designs + "moon/design.json", "outside the design's bounds"},
        {"palette entry missing",
         [&] {
             auto f = At(ContentKeys::Palette());
             auto j = ReadJson(f);
             for (auto& ps : j["packStartColors"])
                 if (ps["packNames"] == "tenth") ps["itemStartColors"].erase(0);
             WriteJson(f, j);
         },
         ContentKeys::Palette(), "no start inks for tenth index 0"},
        {"ink missing", [&] {
             auto f = At(ContentKeys::Palette());
             auto j = ReadJson(f);
             // Orange is found by its position in the list, so a palette in another order would
             // need another index here.
             j["colorItems"].erase(20);
             WriteJson(f, j);
         },
         ContentKeys::Palette(), "lists the ink Orange 0 times"},
        {"bad renumbering",
         [&] {
             auto f = At(ContentKeys::PackCatalog());
             auto j = ReadJson(f);
             // Pack 3's tattoo 10 carries the item number 310 in the generated catalogue; 311 is
             // one off and should be reported.
             for (auto& p : j["packs"])
                 if (p["number"] == 3)
                     for (auto& t : p["tattoos"])
                         if (t["number"] == 10) t["itemNumber"] = 311;
             WriteJson(f, j);
         },
         ContentKeys::PackCatalog(), "is renumbered to"},
        {"sound missing", [&] { fs::remove(At(ContentKeys::EmotionSound(false, 6))); }, ContentKeys::EmotionSound(false, 6), "does not resolve"},
        {"sound not a wav", [&] { Replace(At(ContentKeys::ToolSound(3)), "RIFF"); },
         ContentKeys::ToolSound(3), "not a 16-bit PCM WAV"},
        {"locale text missing",
         [&] {
             auto f = At("Resources/Locale_RU.json");
             auto j = ReadJson(f);
             auto& d = j["data"];
             // The size is read again on every turn, so the loop still ends correctly after the
             // list has become shorter.
             for (size_t i = 0; i < d.size(); ++i)
                 if (d[i]["sid"] == "SID_NOTIF_DAY7_D") d.erase(i);
             WriteJson(f, j);
         },
         "Resources/Locale_RU.json", "has no text for SID_NOTIF_DAY7_D"},
        {"music that clicks at the loop point",
         [&] {
             // A slow rise that would loop seamlessly, cut short so the end jumps back to the start.
             std::vector<int16_t> s(4410);
             // The wave runs for 5.25 turns. The quarter turn left over puts the last sample near
             // the peak of 20000, while the first is 0, so looping would jump by almost 20000. A
             // whole number of turns would join up and nothing would be reported.
             for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(20000.0 * std::sin(2 * M_PI * 5.25 * double(i) / s.size()));
             Replace(At(ContentKeys::Music()), Wav(s));
         },
         ContentKeys::Music(), "clicks at the loop point"},
        {"design numbers out of range",
         [&] {
             auto f = At(designs + "rose/design.json");
             auto j = ReadJson(f);
             // Sets two bad numbers in one file. The case after this one breaks nothing and
             // expects the second of them, so it only works together with this case.
             j["lineWidth"] = -1e308;
             j["worldSize"] = 1e308;
             WriteJson(f, j);
         },
         designs + "rose/design.json", "\"lineWidth\" = -1e+308 is outside"},
        {"the second number of the same design", [] {}, designs + "rose/design.json", "\"worldSize\" = 1e+308 is outside"},
        {"camera tilt out of range",
         [&] {
             auto f = At(ContentKeys::CameraAsset(true, 1, false));
             auto j = ReadJson(f);
             j["_tiltValues"][4] = 1e300;
             WriteJson(f, j);
         },
         ContentKeys::CameraAsset(true, 1, false), "\"_tiltValues[4]\" = 1e+300 is outside"},
        {"interstitial cooldown past an int",
         [&] {
             auto f = At("config/ads_config.json");
             auto j = ReadJson(f);
             // This is 2^32 + 30. Squeezed into a 32-bit int it would become 30, a believable
             // cooldown, so only a range check on the full value can notice it.
             j["CooldownBetweenInterstitials"] = 4294967326LL;
             WriteJson(f, j);
         },
         "config/ads_config.json", "\"CooldownBetweenInterstitials\" = 4294967326 is outside"},
        {"wrong attachment point",
         [&] {
             auto f = At(ContentKeys::AreaCatalog());
             auto j = ReadJson(f);
             // Entries count from 0 and areas from 1, which is why index 16 is reported as area
             // 17.
             j["Girl"][16]["attach"] = 3;
             WriteJson(f, j);
         },
         ContentKeys::AreaCatalog(), "girl area 17 attaches at point 3"},
    };
    // The breaks touch different rules, so one damaged copy shows them all at once.
    for (const auto& c : cases) c.breakIt();
    const auto v = ContentValidator::Run(dir);
    for (const auto& c : cases) {
        bool found = false;
        // The key and the text must match in the same violation. Further violations are allowed,
        // since one break may upset more than one rule.
        for (const auto& x : v) found = found || (x.key == c.expectKey && x.what.find(c.expectWhat) != std::string::npos);
        EXPECT_TRUE(found) << c.name << ": expected \"" << c.expectWhat << "\" on " << c.expectKey << ", got:\n" << Describe(v);
    }
}

// Without config/ the game runs with no ads, analytics keys or privacy address: content broken.
TEST_F(BrokenContent, AMissingSettingsFolderIsAViolation) {
    fs::remove_all(At("config"));
    const auto v = ContentValidator::Run(dir);
    // The whole folder counts as one fault, without a separate report for each settings file that
    // was in it.
    ASSERT_EQ(v.size(), 1u) << Describe(v);
    EXPECT_EQ(v[0].key, "config");
    EXPECT_NE(v[0].what.find("the settings folder is missing"), std::string::npos);
}

}  // namespace
