/*
 * Drives a run without a window from the parsed options. RunHeadless applies the ad settings
 * first, starts the scripted input, then the automatic player, hands both time and step to
 * RunFrames, and turns what is left into the exit code. An unreadable script ends it with 2 before
 * a frame has run. After the run an automatic player's failure gives 5, and a strict script with
 * unrun lines gives 4 only if nothing else failed.
 */
#include "app/HeadlessRun.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/core/Log.h"
#include "engine/platform/AdNetwork.h"
#include "game/ads/MAXCustomSettings.h"

bool ApplyAdsSettings(const AppOptions& o) {
    if (o.adsFile.empty()) return true;
    if (!engine::AdNetwork::ConfigureFromFile(o.adsFile)) {
        engine::Log::Error("--ads '{}' could not be applied; the ad simulator keeps its defaults", o.adsFile);
        return false;
    }
    // The simulator's file may carry the SDK key; it then stands in for the configured one.
    nlohmann::json j = nlohmann::json::parse(engine::Files::Read(o.adsFile, engine::FileKind::Settings).value_or(""), nullptr, false);
    // The parse is told not to throw, so an unreadable or malformed file gives a discarded value,
    // which is no object, and the key stays as it was.
    if (j.is_object())
        if (auto it = j.find("sdkKey"); it != j.end() && it->is_string())
            MAXCustomSettings::OverrideSdkKey(it->get<std::string>());
    return true;
}

std::unique_ptr<ScriptPlayer> StartScriptedInput(const AppOptions& o, bool* failed) {
    if (failed) *failed = false;
    std::vector<ScriptPlayer::Line> lines;
    if (o.tapStart) {
        // The start button has grown to full size 1.5 s after the start screen opens.
        lines = ScriptPlayer::Parse("on event OnStartCanvasShowed +1.6 tap StartButton\n", nullptr);
    }
    if (!o.scriptFile.empty()) {
        auto script = ScriptPlayer::LoadFile(o.scriptFile);
        if (!script) {
            if (failed) *failed = true;
            return nullptr;
        }
        // The script's lines go after the --tap-start line, and one player runs both.
        lines.insert(lines.end(), script->begin(), script->end());
    }
    if (lines.empty()) return nullptr;
    auto player = std::make_unique<ScriptPlayer>(std::move(lines));
    player->Start();
    return player;
}

std::string AutoplayFromOptions(const AppOptions& o, AutoplayOptions& a) {
    a.levels = o.levels;
    a.miss = o.miss;
    a.area = o.area;
    a.buy = o.buy;
    if (o.money != "plain" && o.money != "x3") return "--money takes plain or x3, not '" + o.money + "'";
    a.moneyX3 = o.money == "x3";
    if (!o.missWindows.empty()) {
        std::string rest = o.missWindows;
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            const std::string item = rest.substr(0, comma);
            int v = 0;
            size_t used = 0;
            try {
                v = std::stoi(item, &used);
            } catch (...) {
                used = 0;
            }
            // std::stoi stops at the first character it cannot use, so its count has to match the
            // whole item: "3x" uses 1 of 2 characters and is refused. An empty item makes it
            // throw, which leaves the count at 0.
            if (used == 0 || used != item.size()) return "--miss-windows takes numbers i,j,... ('" + item + "' is not one)";
            a.missWindows.push_back(v);
            rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
        }
        // A --miss of 0 counts as not given, and the list sets the number: "2,5" makes it 2. Any
        // other --miss has to agree with the length of the list.
        if (o.miss == 0) a.miss = static_cast<int>(a.missWindows.size());
        else if (static_cast<int>(a.missWindows.size()) != o.miss)
            return "--miss " + std::to_string(o.miss) + " and --miss-windows name a different number of windows";
    }
    if (!o.pick.empty()) {
        const size_t slash = o.pick.find('/');
        try {
            size_t u1 = 0, u2 = 0;
            // The throw leads to the same error text as a failed number. For "1/3" the slash is at
            // 1, so both parts must use exactly one character.
            if (slash == std::string::npos) throw 0;
            a.pickPack = std::stoi(o.pick.substr(0, slash), &u1);
            a.pickTattoo = std::stoi(o.pick.substr(slash + 1), &u2);
            if (u1 != slash || u2 != o.pick.size() - slash - 1) throw 0;
        } catch (...) {
            return "--pick takes PACK/NUMBER, e.g. 1/3, not '" + o.pick + "'";
        }
    }
    return Autoplayer::Validate(a);
}

std::unique_ptr<Autoplayer> StartAutoplay(const AppOptions& o) {
    if (!o.autoplay) return nullptr;
    AutoplayOptions a;
    AutoplayFromOptions(o, a);  // checked when the options were read
    auto player = std::make_unique<Autoplayer>(a);
    player->Start();
    return player;
}

int FinishAutoplay(const Autoplayer& player, const AppOptions& o) {
    player.WriteSummary(stdout);
    std::fflush(stdout);
    // Table and file are written before the checks below, so a failed or shortened run leaves them
    // too.
    player.WriteJsonLines(engine::Application::persistentDataPath() / "autoplay.jsonl");
    if (player.failed()) {
        std::fprintf(stderr, "autoplay: %s\n", player.failure().c_str());
        return 5;
    }
    if (static_cast<int>(player.levels().size()) < o.levels) {
        std::fprintf(stderr, "autoplay: %zu of %d level(s) played before the run ended\n", player.levels().size(),
                     o.levels);
        return 5;
    }
    return 0;
}

void RunFrames(double seconds, double step, ScriptPlayer* player) {
    if (step <= 0) step = 1.0 / 60.0;
    // Run time counts frames and paused time alike, so a paused run still ends.
    double ran = 0;
    // The small margin absorbs rounding: ten steps of 0.1 add up to just under 1.0 and would
    // otherwise cost an eleventh frame.
    const double end = seconds - 1e-9;
    while (ran < end && !engine::Application::quitRequested()) {
        if (engine::Application::isPaused()) {
            // As on a phone: no frames and no game time while in the background; only the script
            // (waiting to resume) goes on, and the wall clock moves.
            if (!player || player->finished()) break;  // nothing can resume the app
            if (engine::WallClock::IsSet())
                engine::WallClock::Set(engine::WallClock::UtcNow() +
                                       std::chrono::duration_cast<engine::WallClock::TimePoint::duration>(
                                           std::chrono::duration<double>(step)));
            player->TickWhilePaused(step);
        } else {
            engine::Engine::StepWith(step);
        }
        ran += step;
    }
}

int RunHeadless(const AppOptions& o) {
    ApplyAdsSettings(o);
    bool failed = false;
    auto player = StartScriptedInput(o, &failed);
    if (failed) return 2;
    // Without --seconds the cap grows with the levels, 600 s for each, so 3 levels may take 1800
    // s; a run without the automatic player gets 60 s.
    auto autoplay = StartAutoplay(o);
    // An automatic run goes on until its levels are played (or a stage stalls); --seconds caps it.
    const double seconds = o.seconds.value_or(autoplay ? 600.0 * o.levels : 60.0);
    RunFrames(seconds, o.step, player.get());
    int rc = autoplay ? FinishAutoplay(*autoplay, o) : 0;
    // ReportUnrun is called whenever there is a player, strict or not; strictness decides just the
    // exit code.
    if (player && !player->ReportUnrun() && o.strictScript && rc == 0) rc = 4;
    return rc;
}
