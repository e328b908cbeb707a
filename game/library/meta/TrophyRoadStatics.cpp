/*
 * Creates, restores and checks trophy roads, and expresses progress within a level as a fraction.
 * Load falls back to New when the stored record is absent, unreadable or invalid. Both paths end
 * in Init, which brings the level up to date and saves.
 */
#include "game/library/meta/TrophyRoadStatics.h"

#include "engine/core/Log.h"
#include "game/library/foundation/Persistence.h"

namespace ZelkoTools {

bool TrophyRoadStatics::IsValid(const TrophyRoad* a_road) {
    return a_road && a_road->currentLevel >= 0 && a_road->currentProgress.x >= 0 && a_road->currentProgress.z >= 0;
}

std::unique_ptr<TrophyRoad> TrophyRoadStatics::New(std::shared_ptr<const TrophyRoadConfig> a_config) {
    if (!a_config) {
        engine::Log::Error("[ERROR] Unable to init Trophy road! Please fix it!");
        return nullptr;
    }
    auto road = std::make_unique<TrophyRoad>();
    auto [lower, upper] = a_config->GetLevelBounds(0);
    // Level 0's bounds go in before Init, because CheckProgress compares the points with z, and a
    // z still at 0 would trigger a recomputation at 0 points.
    road->currentProgress = {lower, 0, upper};
    road->Init(std::move(a_config));
    return road;
}

std::unique_ptr<TrophyRoad> TrophyRoadStatics::Load(std::shared_ptr<const TrophyRoadConfig> a_config) {
    if (!a_config) {
        engine::Log::Error("[ERROR] Something went wrong!");
        return nullptr;
    }
    nlohmann::json stored = Persistence::GetEncrypted<nlohmann::json>(a_config->saveKey, nlohmann::json());
    std::unique_ptr<TrophyRoad> road;
    if (!stored.is_null()) {
        try {
            road = std::make_unique<TrophyRoad>(stored.get<TrophyRoad>());
        } catch (const std::exception& e) {
            engine::Log::Error("[ERROR] Saved trophy road under {} is unreadable, starting a new one: {}", a_config->saveKey, e.what());
            road.reset();
        }
    }
    // IsValid is false for null, so an absent record and an unreadable one end here too.
    if (!IsValid(road.get())) return New(std::move(a_config));
    road->Init(std::move(a_config));
    return road;
}

float TrophyRoadStatics::NormalizedProgress(const TrophyRoad& a_data) {
    const auto& p = a_data.currentProgress;
    // Equal bounds would divide by zero. Bounds 100 and 200 with 150 points give 0.5; the result
    // is not clamped, so 50 points give -0.5.
    if (p.x == p.z) return 0.0f;
    return float(p.y - p.x) / float(p.z - p.x);
}

}  // namespace ZelkoTools
