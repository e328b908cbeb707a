/*
 * Plays the whole game inside the test process: the harness runs the game until the automatic
 * player is done, and the tests then compare the player's level reports with the files in the data
 * folder. The fixture's Play holds the usual order: register scenes, load the startup scene, start
 * the player, run, save the preferences. Checks on stored values depend on that last save, since
 * they read prefs.json from disk. The replay test at the end builds a new harness for each of two
 * runs and compares their output byte for byte.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplayer.h"
#include "engine/core/ForcedDraws.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WallClock.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/scene3d/Camera.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/GLDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/Harness.h"
#include "game/scenes/GameScenes.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A file that cannot be opened gives an empty string, the same as an empty file. Binary mode keeps
// the bytes exact for the replay comparison.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The values of prefs.json by key, each as its typed JSON wrapper.
json StoredValues(const fs::path& dataDir) {
    // With exceptions off, bad or empty text parses to a discarded value, which is not an object.
    // A missing store therefore reads as one without values.
    json j = json::parse(ReadFile(dataDir / "prefs.json"), nullptr, false);
    return j.is_object() && j.contains("values") ? j["values"] : json::object();
}

int StoredInt(const json& values, const std::string& key, int fallback) {
    // The key is checked first because indexing a const JSON object with an absent key is
    // undefined. For {"level_number": {"int": 2}} the result is 2; an entry of another type gives
    // the fallback.
    if (!values.contains(key) || !values[key].contains("int")) return fallback;
    return values[key]["int"].get<int>();
}

// The "Level_Finish" reports of the AppMetrica outbox, in order.
std::vector<json> LevelFinishes(const fs::path& dataDir) {
    std::vector<json> out;
    std::ifstream in(dataDir / "analytics" / "appmetrica.jsonl");
    std::string line;
    while (std::getline(in, line)) {
        // Each line is a JSON document of its own, and one that does not parse is passed over. The
        // object test must come before value(), which throws on other types.
        json j = json::parse(line, nullptr, false);
        if (j.is_object() && j.value("event", "") == "Level_Finish") out.push_back(j);
    }
    return out;
}

// A whole game driven by the automatic player through the real input path.
struct Autoplay : ::testing::Test {
    engine::testing::Harness h;
    // An offscreen surface that draws only when the photo asks for a frame, as a headless run has.
    std::unique_ptr<engine::GLDevice> device;
    std::unique_ptr<engine::RenderSystem> renderer;

    void SetUp() override {
        engine::GLDevice::Options d;
        d.headless = true;
        d.width = 540;
        d.height = 960;
        device = engine::GLDevice::Create(d);
        // Without a GL device the renderer stays null and the game is still played, just with
        // nothing attached to draw it.
        if (device) {
            renderer = std::make_unique<engine::RenderSystem>(*device);
            renderer->Attach(false);
        }
    }
    void TearDown() override {
        // The renderer was built on a reference to the device, so it has to go first.
        renderer.reset();
        device.reset();
    }

    // Runs the game for o.levels levels and returns the player's report on them. Options stored in
    // preferences or forced draws must be set before the call. The checks inside are EXPECT
    // because gtest's ASSERT cannot be used in a function that returns a value.
    std::vector<AutoplayLevel> Play(AutoplayOptions o) {
        game::RegisterGameScenes();
        EXPECT_TRUE(engine::SceneManager::LoadScene(game::STARTUP_SCENE_INDEX));
        Autoplayer player(o);
        player.Start();
        // The limit grows with the number of levels, so three levels get 2100. Reaching it ends
        // the wait with false instead of hanging the test.
        const bool ended = h.RunUntil([&] { return player.done(); }, 700.0 * o.levels);
        EXPECT_TRUE(ended) << "the automatic player did not finish";
        EXPECT_FALSE(player.failed()) << player.failure();
        engine::PlayerPrefs::Save();
        return player.levels();
    }
};

TEST_F(Autoplay, AGoodLevelEndsWithThreeStarsAPhotoMoneyAndTheNextLevelSaved) {
    auto levels = Play({});
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].level, 1);
    EXPECT_EQ(levels[0].mistakes, 0);
    EXPECT_EQ(levels[0].stars, 3);
    EXPECT_GT(levels[0].money, 0);

    const json values = StoredValues(h.dataDir());
    // The fallbacks differ from the expected values, so a key that was never written fails the
    // check.
    EXPECT_EQ(StoredInt(values, "level_number", 1), 2);
    EXPECT_EQ(StoredInt(values, "level_count", 0), 1);
    EXPECT_EQ(StoredInt(values, "amount_stars_for_tattoo_1", 0), 3);
    EXPECT_GT(StoredInt(values, "amount_money", 0), 0);
    EXPECT_TRUE(fs::exists(h.dataDir() / "Tattoo_1.png"));
    EXPECT_EQ(LevelFinishes(h.dataDir()).size(), 1u);
}

// The clean stage wipes the ink off the tattooed skin in the close-up: while it waits for the
// swipe, the work model with its tattoo lies on the table inside the live camera's view.
TEST_F(Autoplay, TheInkIsWipedOffTheTattooedSkinInView) {
    // Repeats the start of Play by hand, because this test has to halt in the middle of the level
    // and look at the scene.
    game::RegisterGameScenes();
    ASSERT_TRUE(engine::SceneManager::LoadScene(game::STARTUP_SCENE_INDEX));
    Autoplayer player({});
    player.Start();
    auto wiping = [] {
        const engine::GameObject* tool = engine::GameObject::Find("CleanerTool");
        return tool && tool->activeInHierarchy();
    };
    // Stopping on either event lets a level without a wipe fail at the next line instead of using
    // up the whole limit.
    ASSERT_TRUE(h.RunUntil([&] { return wiping() || player.done(); }, 700.0));
    ASSERT_TRUE(wiping()) << "the level ended without a wipe";
    const engine::GameObject* place = engine::GameObject::Find("TattooAreaParent");
    ASSERT_NE(place, nullptr);
    const auto* skin = place->GetComponentInChildren<engine::PaintableTexture>();
    ASSERT_NE(skin, nullptr) << "no skin on the table to clean";
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const engine::Vector3 at = camera->WorldToViewportPoint(skin->transform()->position());
    // A point behind the camera could still land within the x and y bounds, so depth is checked as
    // well. The bounds from 0.2 to 0.8 keep the skin in the middle 60 percent of the view, away
    // from its edges.
    EXPECT_GT(at.z, 0);
    EXPECT_GT(at.x, 0.2f);
    EXPECT_LT(at.x, 0.8f);
    EXPECT_GT(at.y, 0.2f);
    EXPECT_LT(at.y, 0.8f);
    // The level is then played out, so a failure in or after the wipe is caught too.
    ASSERT_TRUE(h.RunUntil([&] { return player.done(); }, 700.0));
    EXPECT_FALSE(player.failed()) << player.failure();
}

TEST_F(Autoplay, MissedWindowsCountAsMistakesAndLowerTheGrade) {
    // A player on level 2 (no tutorial grace), a girl visitor, a tattoo of many turns, three
    // windows let go.
    engine::PlayerPrefs::SetInt("level_number", 2);
    engine::ForcedDraws::Force("visitor", 1);
    AutoplayOptions o;
    o.miss = 3;
    o.area = 1;
    o.pickPack = 1;
    o.pickTattoo = 2;
    auto levels = Play(o);
    // Forced draws are shared state that would carry over into later tests. They are cleared
    // before the assertions, since a failed ASSERT leaves the test at once.
    engine::ForcedDraws::Clear();
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].level, 2);
    EXPECT_EQ(levels[0].mistakes, 3);
    EXPECT_EQ(levels[0].stars, 2);  // three mistakes grade Medium
    const json values = StoredValues(h.dataDir());
    EXPECT_EQ(StoredInt(values, "amount_stars_for_tattoo_2", 0), 2);
}

TEST_F(Autoplay, TheHeartOnTheGirlsShoulderIsLaidToFitAndItsLayersFill) {
    // The heart is wider than the shoulder's patch: laid smaller, every layer can be painted full.
    engine::ForcedDraws::Force("visitor", 1);
    AutoplayOptions o;
    o.area = 1;
    o.pickPack = 1;
    o.pickTattoo = 1;
    auto levels = Play(o);
    engine::ForcedDraws::Clear();
    ASSERT_EQ(levels.size(), 1u);
    // The fit and the filled layers are judged from the log: two messages must appear and two must
    // not. The three stars then confirm that the smaller tattoo costs no grade.
    EXPECT_TRUE(h.LogContains("to fit the area (0.100 x 0.100)"));
    EXPECT_TRUE(h.LogContains("Colour layers painted"));
    EXPECT_FALSE(h.LogContains("cannot reach its threshold"));
    EXPECT_FALSE(h.LogContains("it closes with what was painted"));
    EXPECT_EQ(levels[0].stars, 3);
}

TEST_F(Autoplay, TheTripledAwardPaysThreeTimesThePlainOne) {
    AutoplayOptions plain;
    auto a = Play(plain);
    ASSERT_EQ(a.size(), 1u);
    // A fresh install plays the same level with the rewarded ad watched.
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    h.Restart();
    // The restarted harness needs the renderer attached again, as SetUp did for the first run.
    if (renderer) renderer->Attach(false);
    AutoplayOptions x3;
    x3.moneyX3 = true;
    auto b = Play(x3);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].money, 3 * a[0].money);
}

TEST_F(Autoplay, ThreeLevelsInARowFromAFreshDataFolder) {
    AutoplayOptions o;
    o.levels = 3;
    auto levels = Play(o);
    ASSERT_EQ(levels.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(levels[static_cast<size_t>(i)].level, i + 1);
    const json values = StoredValues(h.dataDir());
    // The stored number is the level to play next, hence 4 after levels 1 to 3, while the count
    // holds the finished ones.
    EXPECT_EQ(StoredInt(values, "level_number", 1), 4);
    EXPECT_EQ(StoredInt(values, "level_count", 0), 3);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(fs::exists(h.dataDir() / ("Tattoo_" + std::to_string(i) + ".png"))) << i;
    EXPECT_EQ(LevelFinishes(h.dataDir()).size(), 3u);
}

}  // namespace

namespace {

// Everything a run leaves in its data folder that must repeat: the store, the analytics outboxes
// and the photos (the log and the platform call logs carry wall-clock times of the host).
std::map<std::string, std::string> Outputs(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        const std::string rel = fs::relative(e.path(), dir).string();
        // Searching backwards from position 0 can match only at the start, so these are prefix
        // tests. Keys are relative paths, which lets runs in different folders be compared.
        if (rel == "prefs.json" || rel.rfind("analytics/", 0) == 0 || rel.rfind("Tattoo_", 0) == 0)
            out[rel] = ReadFile(e.path());
    }
    return out;
}

// Plays one level in a harness of its own and returns the files it wrote. The device is borrowed
// and may be null, in which case nothing is drawn. The files are collected before returning, while
// the harness is still alive.
std::map<std::string, std::string> PlayOnce(engine::GLDevice* device) {
    engine::testing::Harness::Options ho;
    ho.seed = 7;
    engine::testing::Harness h(ho);
    // Set on each call and before the scenes load, so both runs start from the same moment and
    // times written to the output can match.
    engine::WallClock::Set(*engine::WallClock::Parse("2026-06-01T12:00:00Z"));
    std::unique_ptr<engine::RenderSystem> renderer;
    if (device) {
        renderer = std::make_unique<engine::RenderSystem>(*device);
        renderer->Attach(false);
    }
    game::RegisterGameScenes();
    EXPECT_TRUE(engine::SceneManager::LoadScene(game::STARTUP_SCENE_INDEX));
    Autoplayer player({});
    player.Start();
    EXPECT_TRUE(h.RunUntil([&] { return player.done(); }, 700.0));
    EXPECT_FALSE(player.failed()) << player.failure();
    engine::PlayerPrefs::Save();
    renderer.reset();
    return Outputs(h.dataDir());
}

}  // namespace

TEST(AutoplayReplay, TheSameSeedAndClockWriteTheSameStoreAnalyticsAndPhoto) {
    engine::GLDevice::Options d;
    d.headless = true;
    auto device = engine::GLDevice::Create(d);
    const auto first = PlayOnce(device.get());
    const auto second = PlayOnce(device.get());
    // Two runs that wrote nothing would compare as equal, so the expected files are checked for
    // first. The photo is required only when there was a device to draw it.
    EXPECT_TRUE(first.count("prefs.json"));
    EXPECT_TRUE(first.count("analytics/appmetrica.jsonl"));
    if (device) {
        EXPECT_TRUE(first.count("Tattoo_1.png"));
    }
    // Equal sizes, together with finding every name of the first run in the second, prove that
    // both wrote the same set of files.
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        auto it = second.find(name);
        ASSERT_NE(it, second.end()) << name;
        // Comparing inside EXPECT_TRUE keeps the raw bytes of a photo out of the failure message,
        // which gives just the file name.
        EXPECT_TRUE(bytes == it->second) << name << " differs between two runs of the same seed";
    }
}
