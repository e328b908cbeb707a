#pragma once
#include <string>

// Where the level and stage loaders report a level's and a stage's start and end. The analytics
// event sender implements it and registers itself while it lives, so the flow needs no link to
// the analytics services; with none registered the reports are dropped.
class LevelAnalytics {
public:
    virtual void SendLevelStartDataEvent(int levelNumber, int levelCount) = 0;
    virtual void SendLevelFinishDataEvent(int levelNumber, int levelCount, bool isLevelPassed, float levelTime) = 0;
    virtual void SendStageStartDataEvent(int stageNumber, const std::string& stageName) = 0;
    virtual void SendStageFinishDataEvent(int stageNumber, const std::string& stageName, bool isStagePassed,
                                          float stageTime) = 0;

    // The registered receiver, or none.
    static LevelAnalytics* Current();
    // The last one registered receives; unregistering an older one leaves the current in place.
    static void Register(LevelAnalytics* receiver);
    static void Unregister(LevelAnalytics* receiver);

protected:
    ~LevelAnalytics() = default;
};
