/*
 * Turns level, stage and interface reports into nested parameter maps and passes them to
 * AnalyticsManager::CustomEvent. Level and stage maps are wrapped in a key made from the level
 * number, such as "3_Level", so results group by level. Stage reports carry no level of their own:
 * they use the number stored by the last SendLevelStartDataEvent, which must therefore come first.
 * Level and stage events ask for the send buffer to be flushed; the others do not.
 */
#include "game/analytics/AppMetricaEventSender.h"

#include <cmath>
#include <limits>

#include "game/analytics/AnalyticsManager.h"
#include "game/core/EnumNames.h"

void AppMetricaEventSender::Awake() {
    s_instance = this;
    LevelAnalytics::Register(this);
}

void AppMetricaEventSender::OnDestroy() {
    LevelAnalytics::Unregister(this);
    // When a newer sender has already taken over the instance, destroying this older one must not
    // clear it.
    if (s_instance.get() == this) s_instance.reset();
}

// Cuts the fraction off, so 12.9 becomes 12, and clamps values that an int cannot hold.
int AppMetricaEventSender::WholeSeconds(float seconds) {
    if (!(seconds > 0)) return 0;  // negative or not a number
    // Converting an out-of-range float to int is undefined behaviour, so the limit is tested
    // before the cast.
    if (seconds >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(seconds));
}

// Common part of the level start and finish maps. The count fills both "level_count" and
// "level_loop", and the level number is repeated inside the nested "level_random" map.
ParamMap AppMetricaEventSender::LevelData(int n, int c) {
    return ParamMap{{"level_number", n},
                    {"level_count", c},
                    {"level_loop", c},
                    {"level_random", ParamMap{{"no", n}}},
                    {"level_type", "normal"},
                    {"game_mode", "classic"}};
}

ParamMap AppMetricaEventSender::LevelStartParams(int levelNumber, int levelCount) {
    return ParamMap{{std::to_string(levelNumber) + "_Level", LevelData(levelNumber, levelCount)}};
}

ParamMap AppMetricaEventSender::LevelFinishParams(int levelNumber, int levelCount, bool isLevelPassed, float levelTime) {
    ParamMap data = LevelData(levelNumber, levelCount);
    // Set appends new keys, so the result and time follow the common level keys in the JSON. A
    // time of 75.8 is sent as the text "75sec.".
    data.Set("result", isLevelPassed ? "win" : "leave");
    data.Set("time", std::to_string(WholeSeconds(levelTime)) + "sec.");
    return ParamMap{{std::to_string(levelNumber) + "_Level", data}};
}

// Level 3, stage 2 named "Wash" gives {"3_Level":{"Start":{"Wash":{"stage_number":2}}}}.
ParamMap AppMetricaEventSender::StageStartParams(int level, int stageNumber, const std::string& stageName) {
    return ParamMap{{std::to_string(level) + "_Level",
                     ParamMap{{"Start", ParamMap{{stageName, ParamMap{{"stage_number", stageNumber}}}}}}}};
}

ParamMap AppMetricaEventSender::StageFinishParams(int level, int stageNumber, const std::string& stageName,
                                                  bool isStagePassed, float stageTime) {
    // The outcome is the key and the level number its value, so passing a stage of level 3 gives
    // "stage_result":{"win":3}. With the name "Wash" and 12.9 seconds, "stage_time" reads
    // "Wash-Time = 12sec.".
    ParamMap stage{{"stage_number", stageNumber},
                   {"stage_result", ParamMap{{isStagePassed ? "win" : "leave", level}}},
                   {"stage_time", stageName + "-Time = " + std::to_string(WholeSeconds(stageTime)) + "sec."}};
    return ParamMap{{std::to_string(level) + "_Level", ParamMap{{"Finish", ParamMap{{stageName, stage}}}}}};
}

void AppMetricaEventSender::SendLevelStartDataEvent(int levelNumber, int levelCount) {
    // Kept for the stage events. Finishing a level does not reset it, so later stage reports stay
    // under this level until the next start.
    _levelNumber = levelNumber;
    AnalyticsManager::CustomEvent("Level_Start", LevelStartParams(levelNumber, levelCount), true);
}

void AppMetricaEventSender::SendLevelFinishDataEvent(int levelNumber, int levelCount, bool isLevelPassed,
                                                     float levelTime) {
    AnalyticsManager::CustomEvent("Level_Finish", LevelFinishParams(levelNumber, levelCount, isLevelPassed, levelTime),
                                  true);
}

void AppMetricaEventSender::SendStageStartDataEvent(int stageNumber, const std::string& stageName) {
    if (_levelNumber == 0) return;
    AnalyticsManager::CustomEvent("Stage_Start", StageStartParams(_levelNumber, stageNumber, stageName), true);
}

void AppMetricaEventSender::SendStageFinishDataEvent(int stageNumber, const std::string& stageName, bool isStagePassed,
                                                     float stageTime) {
    if (_levelNumber == 0) return;
    AnalyticsManager::CustomEvent("Stage_Finish",
                                  StageFinishParams(_levelNumber, stageNumber, stageName, isStagePassed, stageTime),
                                  true);
}

void AppMetricaEventSender::SendItemSelectEvent(const ParamMap& data) {
    AnalyticsManager::CustomEvent("Item_Select", data, false);
}

void AppMetricaEventSender::SendSpeedBoosterEvent() {
    AnalyticsManager::CustomEvent("Speed_Booster", ParamMap{{"activated", true}}, false);
}

void AppMetricaEventSender::SendRateUsEvent(int evaluation) {
    AnalyticsManager::CustomEvent("Rate_Us", ParamMap{{"rate_result", evaluation}}, false);
}

// The name of the call path becomes the single top-level key, with the caller's map nested under
// it.
void AppMetricaEventSender::SendShareDataEvent(SharePopupCallPath callPath, const ParamMap& info) {
    AnalyticsManager::CustomEvent("Share", ParamMap{{std::string(EnumName(callPath)), info}}, false);
}

void AppMetricaEventSender::SendMoneyForRewardedAdDataEvent(const ParamMap& data) {
    AnalyticsManager::CustomEvent("Money_For_Rewarded_Ad", data, false);
}
