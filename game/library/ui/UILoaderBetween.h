#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"

namespace ZelkoTools {

// A full-screen overlay that fades in, lets an action run behind it, and fades out.
class UILoaderBetween : public engine::Component {
public:
    using Callback = std::function<void()>;

    float m_timeToShowHide = 0.5f;
    engine::Ref<engine::ui::CanvasGroup> m_canvasGroup;

    void Awake() override;

    static void Show(Callback a_callback);
    static void Hide(Callback a_callback);
    static void ShowHide(Callback a_actionBetween);
    // Any overlay in the loaded scenes, inactive ones included.
    static UILoaderBetween* Find();

private:
    engine::Routine FadeRoutine(float a_alpha, bool a_deactivate, Callback a_callback);
    engine::Routine ShowHideRoutine(Callback a_actionBetween);
    static UILoaderBetween* FindOrLog();
};

}  // namespace ZelkoTools
