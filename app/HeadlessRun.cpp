#include "app/HeadlessRun.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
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
    std::ifstream in(o.adsFile);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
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
        lines.insert(lines.end(), script->begin(), script->end());
    }
    if (lines.empty()) return nullptr;
    auto player = std::make_unique<ScriptPlayer>(std::move(lines));
    player->Start();
    return player;
}

int RunHeadless(const AppOptions& o) {
    ApplyAdsSettings(o);
    bool failed = false;
    auto player = StartScriptedInput(o, &failed);
    if (failed) return 2;
    engine::Engine::RunSeconds(o.seconds.value_or(60.0));
    return 0;
}
