#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/analytics/ParamMap.h"
#include "game/core/LevelAnalytics.h"
#include "game/presentation/SharePopupCallPath.h"

// Builds the game's own analytics events (level, stage, item, booster, rate, share, rewarded
// money) and hands them to the analytics manager. The last created one is the instance, and the
// receiver of the level and stage loaders' reports.
class AppMetricaEventSender : public engine::Component, public LevelAnalytics {
public:
    AppMetricaEventSender() = default;
    AppMetricaEventSender(const AppMetricaEventSender& o) : engine::Component(o) {}

    static AppMetricaEventSender* Instance() { return s_instance.get(); }

    void SendLevelStartDataEvent(int levelNumber, int levelCount) override;
    void SendLevelFinishDataEvent(int levelNumber, int levelCount, bool isLevelPassed, float levelTime) override;
    // Not sent before the first "Level_Start" (the level number is 0 until then).
    void SendStageStartDataEvent(int stageNumber, const std::string& stageName) override;
    void SendStageFinishDataEvent(int stageNumber, const std::string& stageName, bool isStagePassed, float stageTime) override;
    void SendItemSelectEvent(const ParamMap& data);
    void SendSpeedBoosterEvent();
    void SendRateUsEvent(int evaluation);
    void SendShareDataEvent(SharePopupCallPath callPath, const ParamMap& info);
    void SendMoneyForRewardedAdDataEvent(const ParamMap& data);

    // The level number of the last "Level_Start" (0 until then).
    int levelNumber() const { return _levelNumber; }

    // The parameter maps, as the services receive them.
    static ParamMap LevelStartParams(int levelNumber, int levelCount);
    static ParamMap LevelFinishParams(int levelNumber, int levelCount, bool isLevelPassed, float levelTime);
    static ParamMap StageStartParams(int level, int stageNumber, const std::string& stageName);
    static ParamMap StageFinishParams(int level, int stageNumber, const std::string& stageName, bool isStagePassed,
                                      float stageTime);
    // Whole seconds of an elapsed time, as the texts show them.
    static int WholeSeconds(float seconds);

    void Awake() override;
    void OnDestroy() override;

private:
    static ParamMap LevelData(int levelNumber, int levelCount);
    static inline engine::Ref<AppMetricaEventSender> s_instance;
    int _levelNumber = 0;
};
