#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/paint/ChangeCounter.h"
#include "engine/paint/CounterFill.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// The fill bar of the current stage: it pops in and out, fills by the amounts the stages add,
// and while the colour layers are painted it follows the painted share of the tattoo.
class StageProgressBar : public engine::Component {
public:
    StageProgressBar() = default;
    StageProgressBar(const StageProgressBar&) = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Handlers.
    void SetActivity(bool isActive);
    void AddFillValue(float value, float duration);
    void EnableCounter();
    void DisableCounter();

    engine::CounterFill* counterFill() const { return _counterFill.get(); }

    // Scene settings: the filler image (its counter-fill driver sits on the same object) and the
    // object under which the painted tattoo's change counters are looked for.
    engine::Ref<engine::ui::Image> _filler;
    engine::Ref<engine::GameObject> _counterSource;

private:
    engine::Ref<engine::CounterFill> _counterFill;
};
