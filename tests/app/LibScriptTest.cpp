/*
 * Drives the built game as a child process with a script of JSON calls, one to a line, and
 * compares the lines it prints with the expected answers. A table groups the calls by area; each
 * area runs as one script in one process, so later calls build on the state that earlier ones
 * left. The fixture writes the script, starts the game on a fixed clock and a data folder of its
 * own, and collects the output. Further tests cover line numbers, scripts that cannot be read,
 * values kept from one run to the next, and draws that depend on the seed.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

const std::string kGame = std::string(TS_BINARY_DIR) + "/app/tattoo-salon";

// The exit status stays -1 until a run has set it, so a result that was never filled in cannot
// pass for success.
struct ScriptRun {
    int rc = -1;
    std::vector<std::string> answers;  // stdout, one line each
};

// A data folder of its own for each test; several runs in one test share it.
struct LibScriptFixture : ::testing::Test {
    // The process id separates test programs that run at the same time, and the test's name
    // separates tests within one program. The name can be read here because the fixture is built
    // while its test is already current; outside a test, current_test_info returns null.
    fs::path dir = fs::temp_directory_path() /
                   ("ts-libscript-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Wipes before it creates, because a test may call it again in the middle to start from an
    // empty folder. A folder that is not there yet is no error for remove_all.
    void SetUp() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Runs the game with --lib-script on these lines (or on `scriptPath` when given).
    ScriptRun Run(const std::vector<std::string>& lines, std::vector<std::string> extra = {}, std::string scriptPath = {}) {
        // An empty path means that the lines are written to a script first. A given path is passed
        // on untouched and the lines are ignored, which lets a test name a file that does not
        // exist.
        if (scriptPath.empty()) {
            scriptPath = (dir / "calls.jsonl").string();
            // Truncating matters when one test runs twice: a shorter second script would otherwise
            // keep the tail of the first.
            std::ofstream f(scriptPath, std::ios::trunc);
            for (const auto& l : lines) f << l << '\n';
        }
        const fs::path out = dir / "answers.txt";
        // The fixed clock lets the table spell out dates and times in full: 3601 seconds after
        // 10:00:00 is 11:00:01. The data folder lies inside the fixture's folder and is not
        // cleared here, so a second run in the same test finds what the first one stored.
        std::vector<std::string> args = {kGame, "--headless", "--data-dir", (dir / "data").string(), "--clock",
                                         "2026-01-05T10:00:00Z", "--log-level", "warning", "--lib-script", scriptPath};
        args.insert(args.end(), extra.begin(), extra.end());
        engine::testing::ChildProcess::Options options;
        options.stdoutFile = out;
        ScriptRun run;
        run.rc = engine::testing::ChildProcess::Run(args, options);
        std::ifstream in(out);
        // Each line on standard output counts as one answer. Anything else printed there would
        // upset the count and shift the answers against their calls.
        for (std::string line; std::getline(in, line);) run.answers.push_back(line);
        return run;
    }
};

// A call and the answer it must get: the whole line, or, starting with '~', a part of it.
struct Call {
    std::string line;
    std::string answer;
};
// The calls of one area form one script and depend on their order. A call put in the middle also
// changes the line numbers that the malformed-line answers contain.
struct Area {
    const char* name;
    std::vector<Call> calls;
};

// ASSERT leaves only this helper, not the test that called it, so a broken area does not keep the
// next ones from running. The helper has to return void for ASSERT to compile.
void ExpectAnswers(const Area& area, const ScriptRun& run) {
    // The status is 0 even for scripts full of refused calls: an error in a call is reported in
    // its answer line and does not end the run as a failure.
    ASSERT_EQ(run.rc, 0) << area.name;
    // Comes before the loop because the answers are indexed by the position of the call. A missing
    // line would otherwise be read past the end.
    ASSERT_EQ(run.answers.size(), area.calls.size()) << area.name;
    // The number i + 1 is also the line in the script, since the table holds no blank or comment
    // lines.
    for (size_t i = 0; i < area.calls.size(); ++i) {
        const Call& c = area.calls[i];
        // The length is checked before the first character is read. With a leading '~' the rest
        // has to occur somewhere in the answer, which suits long objects and messages of which
        // only a part matters.
        if (!c.answer.empty() && c.answer[0] == '~')
            EXPECT_NE(run.answers[i].find(c.answer.substr(1)), std::string::npos)
                << area.name << ", line " << i + 1 << ": " << c.line << "\n  answered " << run.answers[i];
        else
            EXPECT_EQ(run.answers[i], c.answer) << area.name << ", line " << i + 1 << ": " << c.line;
    }
}

// The first slot is taken by a box name and the second is null, which is why the test sees one
// free slot and the wooden box lands in slot 1, leaving no room for another. That box needs 600
// seconds, so it is still opening after a wait of 599 and ready after 2 more. Its gacha holds a
// single reward, so the draw is certain to give 5 gold whatever the seed.
const char* kLootConfig =
    R"({"storeDataSettings":{"slots":[{"id":"SUPPLY_daily"},null],"simultaneousOpeningBoxesCount":1},)"
    R"("lootBoxes":[{"id":"SUPPLY_daily","openConditions":{"max":3600},"gachaId":"common","rewardAmount":2},)"
    R"({"id":"Wooden","openConditions":{"max":600},"gachaId":"common","rewardAmount":1}],)"
    R"("GACHAData":{"boxes":[{"id":"common","rewards":[{"item":{"type":"COIN","id":"gold","amount":5},"weight":1}]}]}})";

// Puts both texts in as they are, without escaping. The name must therefore hold no quotes or
// backslashes, and the arguments must already be a JSON object.
std::string Json(const std::string& op, const std::string& args) { return R"({"op":")" + op + R"(","args":)" + args + "}"; }

// Several answers show a rule rather than plain sums. 1000 times 1.255 gives 1250, so the third
// decimal has no effect. The bag is capped at 10, so 8 plus 8 gives 10; moving 9 into a chest with
// room for 4 moves 4 and leaves 6. The quest for 3 gold ignores those 6 and completes after 3 more
// arrive. In the malformed lines, one text is an ordinary literal because a raw one could not
// produce the byte 0xff; the underscore after it ends the hex escape.
const std::vector<Area> kAreas = {
    {"numbers and texts",
     {{Json("bignum.text", R"({"value":"1234567"})"), R"({"ok":true,"result":"1.2M"})"},
      {Json("bignum.text", R"({"value":"-1500","space":true})"), R"({"ok":true,"result":"-1.50 K"})"},
      {Json("bignum.text", R"({"value":"999"})"), R"({"ok":true,"result":"999"})"},
      {Json("bignum.coef", R"({"value":"1000","coef":1.255})"), R"({"ok":true,"result":"1250"})"},
      {Json("bignum.add", R"({"store":"wallet","id":"gold","amount":"99999999999999999999"})"),
       R"({"ok":true,"result":"99999999999999999999"})"},
      {Json("bignum.add", R"({"store":"wallet","id":"gold","amount":1})"), R"({"ok":true,"result":"100000000000000000000"})"},
      {Json("bignum.remove", R"({"store":"wallet","id":"gold","amount":"200000000000000000000"})"), "~holds only 100000000000000000000"},
      {Json("time.text", R"({"seconds":3725,"format":"long"})"), R"({"ok":true,"result":"01h 02m 05s"})"},
      {Json("time.text", R"({"seconds":3725,"format":"weekly"})"), "~is not short, long"},
      {Json("time.ms", R"({"seconds":1.0005})"), R"({"ok":true,"result":1001})"},
      {Json("percent", R"({"value":0.5})"), R"({"ok":true,"result":"50%"})"},
      {Json("remap", R"({"value":15,"from":[0,10],"to":[0,100],"clamp":true})"), R"({"ok":true,"result":100.0})"},
      {Json("remap", R"({"value":1,"from":[2,2],"to":[0,1]})"), "~range of some width"}}},
    {"encrypted values and visits",
     {{Json("xor.encrypt", R"({"value":"hello","key":"k"})"), R"({"ok":true,"result":"Aw4HBwQ="})"},
      {Json("xor.decrypt", R"({"value":"Aw4HBwQ=","key":"k"})"), R"({"ok":true,"result":"hello"})"},
      {Json("xor.decrypt", R"({"value":"#not base64#","key":"k"})"), "~not Base64"},
      {Json("prefs.save-encrypted", R"({"key":"coins","value":{"n":[1,2]}})"), "~\"stored\":\""},
      {Json("prefs.get-encrypted", R"({"key":"coins"})"), R"({"ok":true,"result":{"n":[1,2]}})"},
      {Json("prefs.get-encrypted", R"({"key":"absent","default":7})"), R"({"ok":true,"result":7})"},
      {Json("visits.add", R"({"time":"01/05/2026 19:10"})"), "~\"mostVisited\":19"},
      // Within 30 minutes of the last counted visit: not counted again.
      {Json("visits.add", R"({"time":"01/05/2026 19:20"})"), "~0,0,1,0,0,0,0]"},
      {Json("visits.add", R"({"time":"13/45/2026 19:20"})"), "~is not MM/dd/yyyy"}}},
    {"save files and language",
     {{Json("save.write", R"({"name":"slot1","value":{"a":1},"format":"binary"})"), "~slot1.bytes"},
      {Json("save.read", R"({"name":"slot1","format":"binary"})"), R"({"ok":true,"result":{"a":1}})"},
      {Json("save.write", R"({"name":"slot2","value":[1,"x"]})"), "~slot2.json"},
      {Json("save.read", R"({"name":"slot2"})"), R"({"ok":true,"result":[1,"x"]})"},
      {Json("save.read", R"({"name":"never"})"), "~no file never.json"},
      {Json("save.write", R"({"name":"../../escape","value":1})"), "~no folders"},
      {Json("save.read", R"({"name":"/etc/passwd"})"), "~no folders"},
      {Json("locale.text", R"({"sid":"SID_NOT_THERE"})"), R"({"ok":true,"result":"SID_NOT_THERE"})"},
      {Json("locale.init", R"({"lang":"EN"})"), R"({"ok":true,"result":{"language":"EN","loaded":true}})"},
      {Json("locale.text", R"({"sid":"  SID_NOT_THERE "})"), R"({"ok":true,"result":"SID_NOT_THERE"})"},
      {Json("locale.init", R"({"lang":"Klingon"})"), "~is not a language code"}}},
    {"sound, notifications and rate-us",
     {{Json("sound.id", R"({"clip":"S_Click_02"})"), R"({"ok":true,"result":"Click"})"},
      {Json("sound.id", R"({"clip":"Music_Main"})"), R"({"ok":true,"result":""})"},
      {Json("sound.volume", R"({"sfx":0})"), R"({"ok":true,"result":{"music":1.0,"musicMuted":false,"muted":true,"sfx":0.0}})"},
      {Json("sound.volume", R"({"music":1.5})"), "~must be 0 to 1"},
      {Json("notify.focus", R"({"focused":false})"), "~run notify.init first"},
      {Json("visits.add", R"({"time":"01/04/2026 19:10"})"), "~\"mostVisited\":19"},
      {Json("notify.init", "{}"), "~\"initialized\":true"},
      // Four reminders: the fifth, eight hours on, needs the language's texts.
      {Json("notify.focus", R"({"focused":false})"), R"({"ok":true,"result":4})"},
      {R"({"op":"notify.scheduled"})", "~\"id\":1,\"local\":\"01/06/2026 19:00:00\""},
      {Json("notify.focus", R"({"focused":true})"), R"({"ok":true,"result":0})"},
      {Json("rateus.state", "{}"), "~\"wouldShow\":true"},
      {Json("rateus.answer", R"({"answer":"no","delay":3600})"), "~\"result\":-1,\"wouldShow\":false"},
      {Json("advance-clock", R"({"seconds":3601})"), R"({"ok":true,"result":{"utc":"01/05/2026 11:00:01"}})"},
      {Json("rateus.state", R"({"delay":3600})"), "~\"result\":-1,\"wouldShow\":true"},
      {Json("rateus.answer", R"({"answer":"yes"})"), "~\"result\":1,\"wouldShow\":false"},
      {Json("rateus.answer", R"({"answer":"maybe"})"), "~is not yes, no or close"}}},
    {"items, quests and stats",
     {{Json("items.add", R"({"store":"bag","type":"COIN","id":"gold","amount":8,"max":10})"), "~\"amount\":8"},
      {Json("items.add", R"({"store":"bag","type":"COIN","id":"gold","amount":8})"), "~\"amount\":10"},
      {Json("items.remove", R"({"store":"bag","type":"COIN","id":"gold","amount":11})"), "~does not hold"},
      {Json("items.move", R"({"from":"bag","to":"chest","type":"COIN","id":"gold","amount":9,"capacity":4})"),
       R"({"ok":true,"result":{"from":6,"to":4}})"},
      {Json("items.capacity", R"({"store":"bag","type":"COIN","id":"gold"})"), R"({"ok":true,"result":4})"},
      {Json("items.add", R"({"store":"chest","type":"COIN","id":"gold","amount":2147483647,"clamp":false})"), "~would pass 2147483647"},
      {Json("quests.begin",
            R"({"quests":"q","stores":["bag"],"config":{"quests":[{"id":"QUEST_coins","requirements":[{"type":"COIN","id":"gold","amount":3}],)"
            R"("claimReward":[{"type":"GEM","id":"blue","amount":1}],"completeReward":[{"type":"COIN","id":"silver","amount":2}]}]}})"),
       R"({"ok":true,"result":0})"},
      {Json("items.add", R"({"store":"bag","type":"QUEST","id":"coins","amount":1})"), "~QUEST"},
      {Json("wait", R"({"seconds":1.5})"), "~utc"},
      {Json("quests.claim", R"({"quests":"q","quest":"QUEST_coins"})"), "~is not completed"},
      {Json("items.add", R"({"store":"bag","type":"COIN","id":"gold","amount":3})"), "~\"amount\":9"},
      {Json("wait", R"({"seconds":1.5})"), "~utc"},
      {Json("quests.list", R"({"quests":"q"})"), "~\"active\":[],\"completed\":[{\"claimRewardClaimed\":false"},
      {Json("quests.claim", R"({"quests":"q","quest":"QUEST_coins"})"), R"({"ok":true,"result":[{"amount":1,"id":"blue","max":0,"type":"GEM"}]})"},
      {Json("quests.claim", R"({"quests":"q","quest":"QUEST_coins"})"), "~is not completed"},
      {Json("items.get", R"({"store":"rewards","type":"COIN","id":"silver"})"), "~\"amount\":2"},
      {Json("stats.begin", R"({"stats":"p","key":"PLAYER"})"), "~\"Placeholder\":123.0"},
      {Json("stats.set", R"({"stats":"p","name":"kills","value":3})"), R"({"ok":true,"result":3})"},
      {Json("stats.set", R"({"stats":"p","name":"since","value":"01/05/2026 09:00:00","kind":"time"})"),
       R"({"ok":true,"result":"01/05/2026 09:00:00"})"},
      {Json("stats.get", R"({"stats":"p","name":"since","kind":"time"})"), R"({"ok":true,"result":"01/05/2026 09:00:00"})"},
      {Json("stats.get", R"({"stats":"ghost","name":"kills"})"), "~no stats named 'ghost'"}}},
    {"loot boxes, gacha and the trophy road",
     {{Json("lootbox.begin", std::string(R"({"boxes":"lb","config":)") + kLootConfig + "}"), "~\"freeSlots\":1"},
      {Json("lootbox.add", R"({"boxes":"lb","box":"wooden"})"), R"({"ok":true,"result":1})"},
      {Json("lootbox.add", R"({"boxes":"lb","box":"Wooden"})"), "~no slot"},
      {Json("lootbox.action", R"({"boxes":"lb","slot":1})"), "~\"state\":2"},
      {Json("lootbox.action", R"({"boxes":"lb","slot":1})"), "~\"state\":3,\"timeLabel\":\"01/05/2026 10:00:00\""},
      // The timer runs on the wall clock the waits move.
      {Json("wait", R"({"seconds":599})"), "~10:09:59"},
      {Json("lootbox.slots", R"({"boxes":"lb"})"), "~\"amount\":599,\"id\":\"\",\"max\":600,\"type\":\"\"},\"rewardAmount\":1,\"state\":3"},
      {Json("wait", R"({"seconds":2})"), "~utc"},
      {Json("lootbox.action", R"({"boxes":"lb","slot":1})"),
       "~\"opened\":[{\"box\":\"Wooden\",\"rewards\":[{\"amount\":5,\"id\":\"gold\",\"max\":0,\"type\":\"COIN\"}]}]"},
      {Json("lootbox.action", R"({"boxes":"lb","slot":1})"), "~slot 1 is empty"},
      {Json("gacha.open", R"({"box":"b","amount":2,"config":{"boxes":[{"id":"b","rewards":[{"item":{"type":"C","id":"x","amount":1},"weight":1}]}]}})"),
       R"({"ok":true,"result":[{"amount":1,"id":"x","max":0,"type":"C"},{"amount":1,"id":"x","max":0,"type":"C"}]})"},
      {Json("gacha.open", R"({"box":"other","config":{"boxes":[]}})"), "~no box 'other'"},
      {Json("trophy.begin", R"({"road":"r","config":{"saveKey":"ROAD","rewards":[{"type":"COIN","id":"gold","amount":10},)"
                            R"({"type":"COIN","id":"gold","amount":20}],"requirements":{"a":0,"b":10,"c":0}}})"),
       "~\"currentLevel\":0"},
      {Json("trophy.progress", R"({"road":"r","delta":25})"), "~\"currentLevel\":2,\"currentProgress\":{\"x\":20,\"y\":25,\"z\":30},\"levelsGained\":2"},
      {Json("trophy.claim", R"({"road":"r","level":1})"), "~\"ok\":true"},
      {Json("trophy.claim", R"({"road":"r","level":1})"), "~level 1 has no reward waiting"}}},
    {"attributes, effects and skills",
     {{Json("attr.new", R"({"set":"hero","attributes":[{"id":1,"minValue":0,"maxValue":100,"currentValue":50}]})"), "~\"currentValue\":50.0"},
      {Json("attr.apply", R"({"set":"hero","modifier":"1|ADD|80|CLAMP"})"), "~\"currentValue\":100.0"},
      {Json("attr.apply", R"({"set":"hero","modifier":"1|FOO|80"})"), "~is not id|ADD"},
      {Json("attr.apply", R"({"set":"hero","modifier":"2|ADD|1"})"), "~no attribute 2"},
      {Json("effects.begin", R"({"effects":"fx","sets":["hero"],"config":{"allEffects":[{"id":"slow","duration":2,"payload":["1|MULTIPLY|0.5"]}]}})"),
       R"({"ok":true,"result":1})"},
      {Json("skill.new", R"({"skill":"s","id":"frost","config":{"data":[{"id":"frost","cooldown":5,"enemyEffects":["slow"]}]}})"), "~\"cooldown\":5.0"},
      {Json("skill.use", R"({"skill":"s","enemies":"fx"})"), R"({"ok":true,"result":{"cooldown":5.0}})"},
      {Json("attr.get", R"({"set":"hero","attribute":1})"), "~\"currentValue\":50.0"},
      {Json("skill.use", R"({"skill":"s","enemies":"fx"})"), "~cools down for 5 s more"},
      {Json("wait", R"({"seconds":3})"), "~utc"},
      {Json("effects.list", R"({"effects":"fx"})"), R"({"ok":true,"result":[]})"},
      {Json("attr.get", R"({"set":"hero","attribute":1})"), "~\"currentValue\":100.0"},
      {Json("skill.state", R"({"skill":"s"})"), R"({"ok":true,"result":{"cooldown":2.0,"percent":0.4}})"}}},
    {"malformed lines",
     {{"not json", "~{\"ok\":false,\"error\":\"line 1: not JSON (["},
      {std::string("{\"op\":\"sound.id\",\"args\":{\"clip\":\"S_\xff_01\"}}"), "~line 2: not JSON ("},
      {"[1,2]", R"({"ok":false,"error":"line 3: not a JSON object"})"},
      {R"({"args":{}})", R"({"ok":false,"error":"line 4: \"op\" is missing or not a text"})"},
      {R"({"op":"bignum.fly"})", "~line 5: unknown op 'bignum.fly'"},
      {R"({"op":"percent","args":[0.5]})", R"({"ok":false,"error":"line 6: \"args\" must be an object"})"},
      {R"({"op":"percent","args":{"value":"half"}})", R"({"ok":false,"error":"line 7: percent: args.value must be a number"})"},
      {R"({"op":"percent","args":{}})", "~line 8: percent: args.value is missing"},
      {R"({"op":"items.add","args":{"store":"s","type":"A","id":"b","amount":1.5}})", "~line 9: items.add: args.amount must be a whole number"},
      {R"({"op":"wait","args":{"seconds":-1}})", "~line 10: wait:"},
      {R"({"op":"lootbox.begin","args":{"boxes":"x","config":{"lootBoxes":"many"}}})", "~line 11: lootbox.begin: args.config cannot be read"},
      {R"({"op":"bignum.text","args":{"value":"1e5"}})", "~line 12: bignum.text: args.value '1e5' is not a whole number"}}},
};

}  // namespace

// Time adds up within an area because it is one run. The skill has a cooldown of 5, so after a
// wait of 3 it shows 2 left, which is 0.4 of the whole. The effect lasts 2 and is gone by then, so
// the attribute that it had halved from 100 to 50 is back at 100. On the trophy road each level
// needs 10, so a progress of 25 passes 10 and 20, gains two levels and stands between 20 and 30.
TEST_F(LibScriptFixture, EachAreaAnswersItsCallsInOrder) {
    for (const Area& area : kAreas) {
        // Called again by hand so that every area starts with an empty data folder. Visits counted
        // in one area, for example, would otherwise still be on disk when the sound and
        // notification area adds its own and expects a certain most visited hour.
        SetUp();
        std::vector<std::string> lines;
        for (const Call& c : area.calls) lines.push_back(c.line);
        ExpectAnswers(area, Run(lines));
    }
}

TEST_F(LibScriptFixture, BlankAndCommentLinesGetNoAnswerButCountForLineNumbers) {
    auto run = Run({"# volumes", "", R"({"op":"nope"})"});
    ASSERT_EQ(run.rc, 0);
    ASSERT_EQ(run.answers.size(), 1u);
    EXPECT_NE(run.answers[0].find("line 3:"), std::string::npos) << run.answers[0];
}

TEST_F(LibScriptFixture, AFileThatCannotBeReadExitsWithTwoAndWritesNothing) {
    // One path does not exist. The other is the fixture's own folder, which exists but cannot be
    // read as a script.
    for (const fs::path& path : {dir / "no-such-file.jsonl", dir}) {
        auto run = Run({}, {}, path.string());
        EXPECT_EQ(run.rc, 2) << path;
        EXPECT_TRUE(run.answers.empty()) << path;
        // SetUp makes the parent folder but not "data", so finding it here would mean that the
        // game had created it before it looked at the script.
        EXPECT_FALSE(fs::exists(dir / "data")) << "the data folder stays untouched";
    }
}

TEST_F(LibScriptFixture, StoredValuesOutliveTheRun) {
    // Only the exit status is checked here; the stored values are judged by the second run. There
    // is no SetUp between the two, since that would wipe the folder they share.
    ASSERT_EQ(Run({Json("stats.begin", R"({"stats":"p","key":"PLAYER"})"),
                   Json("stats.set", R"({"stats":"p","name":"kills","value":3})"),
                   Json("trophy.begin", R"({"road":"r","config":{"saveKey":"ROAD","rewards":[],"requirements":{"b":10}}})"),
                   Json("trophy.progress", R"({"road":"r","delta":12})")})
                  .rc,
              0);
    // The names "p" and "r" have to be introduced again, as the new process does not know them.
    // The values are found through the keys PLAYER and ROAD, which must match the first run.
    // Nothing in this script sets kills or adds progress, so the 3 and the 12 can only come from
    // the disk.
    auto again = Run({Json("stats.begin", R"({"stats":"p","key":"PLAYER"})"), Json("stats.get", R"({"stats":"p","name":"kills","kind":"int"})"),
                      Json("trophy.begin", R"({"road":"r","config":{"saveKey":"ROAD","rewards":[],"requirements":{"b":10}}})")});
    ASSERT_EQ(again.answers.size(), 3u);
    EXPECT_EQ(again.answers[1], R"({"ok":true,"result":3})");
    // In a road's progress, y is the current value between the bounds x and z, as the table's 20,
    // 25 and 30 show.
    EXPECT_NE(again.answers[2].find("\"y\":12"), std::string::npos) << again.answers[2];
}

TEST_F(LibScriptFixture, DrawsFollowTheSeed) {
    // Two rewards of equal weight are drawn 12 times. That allows 2 to the 12th, or 4096,
    // different sequences, so two seeds are unlikely to agree by chance. With one or two draws
    // they often would.
    const std::string open = Json(
        "gacha.open",
        R"({"box":"b","amount":12,"config":{"boxes":[{"id":"b","rewards":[{"item":{"type":"C","id":"x","amount":1,"max":100},"weight":1},)"
        R"({"item":{"type":"C","id":"y","amount":1,"max":100},"weight":1}]}]}})");
    auto a = Run({open}, {"--seed", "7"});
    auto b = Run({open}, {"--seed", "7"});
    auto c = Run({open}, {"--seed", "8"});
    // Makes sure there is an answer to index. The other two runs need no such check, because they
    // are compared as whole lists.
    ASSERT_EQ(a.answers.size(), 1u);
    // Without this check, two identical error lines would satisfy the comparison below.
    EXPECT_NE(a.answers[0].find("\"ok\":true"), std::string::npos) << a.answers[0];
    EXPECT_EQ(a.answers, b.answers);
    // Holds for these two seeds, not for any pair: different seeds may happen to draw the same
    // sequence. A change to the weights, the amount or the way draws are made may call for another
    // seed here.
    EXPECT_NE(a.answers, c.answers);
}
