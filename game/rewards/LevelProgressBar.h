#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/RectTransform.h"

// The row of stage icons shown during a level: an outline frames the current stage, and a check
// mark pops on each finished one.
class LevelProgressBar : public engine::Component {
public:
    LevelProgressBar() = default;
    LevelProgressBar(const LevelProgressBar&) = default;

    void OnEnable() override;
    void OnDisable() override;

    // Handlers.
    void Show();
    void Advance();
    void Hide();

    int currentStageNumber() const { return _currentStageNumber; }

    // Scene settings.
    engine::Ref<engine::ui::RectTransform> _outline;
    std::vector<engine::Ref<engine::ui::RectTransform>> _stageIcons;
    std::vector<engine::Ref<engine::ui::RectTransform>> _checkMarkIcons;

private:
    engine::Routine ShowRoutine();
    engine::Routine HideRoutine();
    float IconX(size_t index) const;

    int _currentStageNumber = 0;
};
