#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace ZelkoTools {

// Shows "<n> FPS" every MeasureInterval seconds: red below 15, yellow to 24, green from 25.
class FPSDisplay : public engine::Component {
public:
    FPSDisplay() = default;
    FPSDisplay(const FPSDisplay& o) : engine::Component(o), TextLabel(o.TextLabel), MeasureInterval(o.MeasureInterval) {}

    engine::Ref<engine::ui::Text> TextLabel;
    float MeasureInterval = 0.5f;
    float ElapsedTime = 0;
    int FramesCount = 0;

    static engine::Color ColorFor(int fps);
    void Start() override;
    void Update() override;
};

}  // namespace ZelkoTools
