/*
 * Averages the frame count over unscaled time, so slow motion does not distort the figure, and
 * starts a new measurement after each report. Update keeps measuring when Start found no label.
 */
#include "game/library/foundation/FPSDisplay.h"

#include <spdlog/fmt/fmt.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace ZelkoTools {

engine::Color FPSDisplay::ColorFor(int fps) {
    if (fps < 15) return engine::Color(1, 0, 0, 1);
    if (fps < 25) return engine::Color(1, 0.92156863f, 0.015686275f, 1);
    return engine::Color(0, 1, 0, 1);
}

void FPSDisplay::Start() { TextLabel = gameObject()->GetComponent<engine::ui::Text>(); }

void FPSDisplay::Update() {
    if (ElapsedTime >= MeasureInterval) {
        // The cast drops the fraction: 12 frames in 0.5 s give 24, and 24.9 also ends as 24, hence
        // yellow. The check covers an interval of 0, where no time has passed yet.
        int fps = ElapsedTime > 0 ? int(float(FramesCount) / ElapsedTime) : 0;
        if (engine::ui::Text* label = TextLabel.get()) {
            label->SetText(fmt::format("{} FPS", fps));
            label->SetColor(ColorFor(fps));
        }
        ElapsedTime = 0;
        FramesCount = 0;
    } else {
        ElapsedTime += engine::Time::unscaledDeltaTime();
        ++FramesCount;
    }
}

}  // namespace ZelkoTools
