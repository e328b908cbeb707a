#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The layer label of the paint step: "current / count", popped in at the paint step's start,
// pulsed on every layer change and shrunk away after the last layer.
class PaintLayersCounter : public engine::Component {
public:
    PaintLayersCounter() = default;
    PaintLayersCounter(const PaintLayersCounter& o) : engine::Component(o) {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Show(int amountLayers);
    void ChangeNumberLayer();
    void Hide();

    int currentLayer() const { return _currentLayer; }
    int amountLayers() const { return _amountLayers; }

private:
    void SetLabel();

    engine::Ref<engine::ui::RectTransform> _rectTransform;
    engine::Ref<engine::ui::Text> _amountStencilLayersText;
    int _amountLayers = 0;
    int _currentLayer = 1;
};
