#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

// Switches the level's four stage objects on and off in order (area selection, sketch, tattoo,
// clean), reports each stage to analytics and runs the finish presentation after the last one.
class StageLoader : public engine::Component {
public:
    static constexpr int STAGE_COUNT = 4;

    StageLoader() = default;
    StageLoader(const StageLoader& o) : engine::Component(o), _stages(o._stages) {}

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

    // Handlers.
    void StartTattooAreaSelection();
    void StartStage();
    void NextStage();

    // The analytics name of the current stage.
    std::string SetName() const;

    int stageNumber() const { return _stageNumber; }
    const std::string& stageName() const { return _stageName; }

    // Scene setting: area selection, sketch, tattoo, clean.
    std::array<engine::Ref<engine::GameObject>, STAGE_COUNT> _stages;

private:
    engine::Routine FinishPresentation();
    void SetStageActive(int index, bool active);

    int _stageNumber = 0;
    std::string _stageName = "NotAssigned";
    float _stageTimer = 0;
};
