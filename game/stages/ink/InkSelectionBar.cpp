/*
 * Takes the ink bar through a contour step and then a painting step, driven by bus events and the
 * apply button. The first ink event marks the contour ink as chosen and makes the apply button
 * stand out; tapping that button hides the bar and starts the machine. Hiding after a pick
 * completes the contour step, so the next first-ink event counts as the painting choice and opens
 * painting. The step flags carry this between calls, and tween callbacks hold references they
 * check before use.
 */
#include "game/stages/ink/InkSelectionBar.h"

#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/core/CombatGameMode.h"
#include "game/core/EventBus.h"
#include "game/core/GameInstance.h"
#include "game/core/TutorialController.h"

namespace {

TutorialController* Tutorial() {
    if (!CombatGameMode::Exist()) return nullptr;
    return CombatGameMode::I()->tutorialController.get();
}

}  // namespace

// Copies the scene settings and leaves out the listener handle, the found button and the step
// flags, so a copy attaches its own listener and begins at the contour step.
InkSelectionBar::InkSelectionBar(const InkSelectionBar& o)
    : engine::Component(o), _scrollTooltipSwitch(o._scrollTooltipSwitch), _scrollbar(o._scrollbar),
      _leftArrow(o._leftArrow), _rightArrow(o._rightArrow), _scrollTooltip(o._scrollTooltip),
      _applyContourColorButtonRect(o._applyContourColorButtonRect), _inkBar(o._inkBar), _bar(o._bar),
      _showPosition(o._showPosition), _hidePosition(o._hidePosition), _animDuration(o._animDuration) {}

// Without a game mode or a game instance the level counts as an ordinary one.
bool InkSelectionBar::TutorialLevel() { return CombatGameMode::Exist() && GameInstance::Exist() && GameInstance::IsTutorialLevel(); }

void InkSelectionBar::OnEnable() {
    EventBus::OnInkBarShowed.Subscribe<&InkSelectionBar::Show>(this);
    EventBus::OnInkBarHided.Subscribe<&InkSelectionBar::Hide>(this);
    EventBus::OnFirstInkSelected.Subscribe<&InkSelectionBar::ShowInitialTooltip>(this);
    AttachApplyButton();
}

void InkSelectionBar::AttachApplyButton() {
    // Both OnEnable and Start call this, and a second listener would run the tap handler twice.
    // While the button is not set the handle stays 0, so the later call can still attach.
    if (_applyListener) return;
    if (engine::ui::RectTransform* rect = _applyContourColorButtonRect.get()) {
        _applyContourColorButton = rect->gameObject()->GetComponent<engine::ui::Button>();
        if (engine::ui::Button* b = _applyContourColorButton.get())
            _applyListener = b->onClick.AddListener<&InkSelectionBar::SelectContourInkColor>(this);
    }
}

void InkSelectionBar::OnDisable() {
    EventBus::OnInkBarShowed.Unsubscribe<&InkSelectionBar::Show>(this);
    EventBus::OnInkBarHided.Unsubscribe<&InkSelectionBar::Hide>(this);
    EventBus::OnFirstInkSelected.Unsubscribe<&InkSelectionBar::ShowInitialTooltip>(this);
    if (engine::ui::Button* b = _applyContourColorButton.get(); b && _applyListener) b->onClick.RemoveListener(_applyListener);
    // Zero lets the next OnEnable attach again.
    _applyListener = 0;
}

void InkSelectionBar::Start() {
    AttachApplyButton();  // for a bar enabled before its settings were given
    // Laid out for a screen with a banner at the bottom.
    if (engine::ui::RectTransform* bar = _inkBar.get()) {
        bar->SetAnchors({0, 0.06777427f}, {1, 0.2275282f});
        // Sets x alone and keeps the current height, so a bar still waiting below the screen is
        // not moved into view.
        bar->SetAnchoredPosition({0, bar->anchoredPosition().y});
        // Child 0 is the background; its lower edge goes down to -150 so that it also fills the
        // space under the bar.
        if (engine::GameObject* first = bar->gameObject()->child(0))
            if (auto* r = first->GetComponent<engine::ui::RectTransform>()) r->SetOffsetMin({r->offsetMin().x, -150});
    }
}

void InkSelectionBar::SetArrowsActive(bool active) {
    for (InksBarArrow* a : {_leftArrow.get(), _rightArrow.get()})
        if (a) a->gameObject()->SetActive(active);
}

void InkSelectionBar::Show() {
    if (TutorialLevel())
        if (TutorialController* t = Tutorial()) {
            engine::Component* sw = _scrollTooltipSwitch.get();
            // The tutorial attaches to the scroll switch's object, falls back to _bar when there
            // is no switch, and gets null when neither is set.
            t->SetParentToColorBottle(TutorialSteps::SelectBottle, sw ? sw->transform() : (_bar ? _bar->transform() : nullptr));
            t->MoveNextTutorialStep(TutorialSteps::SelectBottle);
        }
    engine::Log::Info("Ink bar shown ({} step)", _isContourStepCompleted || _isFirstInkSelected ? "painting" : "contour");
    if (engine::GameObject* bar = _bar.get()) bar->SetActive(true);
    if (engine::ui::RectTransform* rect = _inkBar.get()) {
        // Stops a hide that is still running; its completion would switch the bar off again after
        // this show.
        engine::Tweens::Kill(rect);
        engine::ui::UiTweens::AnchorPosY(rect, _showPosition, _animDuration).SetEase(engine::Ease::InOutQuart);
        engine::TransformTweens::ScaleX(rect, 1, _animDuration)
            .SetEase(engine::Ease::InOutQuart)
            .OnComplete([self = engine::Ref<InkSelectionBar>(this)] {
                InkSelectionBar* s = self.get();
                if (!s) return;
                if (engine::ui::Scrollbar* sb = s->_scrollbar.get())
                    engine::ui::UiTweens::Value(sb, 0, 0.75f).OnComplete([self] {
                        if (InkSelectionBar* s2 = self.get())
                            if (engine::Component* sw = s2->_scrollTooltipSwitch.get()) sw->SetEnabled(true);
                    });
                s->SetArrowsActive(true);
                if (!s->_isContourStepCompleted)
                    if (engine::GameObject* hint = s->_scrollTooltip.get()) hint->SetActive(true);
            });
    }
    // The apply button appears at once, while the arrows and the hint wait for the opening to
    // finish.
    if (!_isContourStepCompleted)
        if (engine::ui::RectTransform* apply = _applyContourColorButtonRect.get()) apply->gameObject()->SetActive(true);
}

void InkSelectionBar::Hide() {
    // Disabled first, which drops its scroll listener or ends its wait before the bar closes.
    if (engine::Component* sw = _scrollTooltipSwitch.get()) sw->SetEnabled(false);
    if (engine::ui::RectTransform* rect = _inkBar.get()) {
        engine::Tweens::Kill(rect);
        // Closing takes half as long as opening.
        const float d = _animDuration * 0.5f;
        engine::TransformTweens::ScaleX(rect, 0, d).SetEase(engine::Ease::InOutQuart);
        engine::ui::UiTweens::AnchorPosY(rect, _hidePosition, d)
            .SetEase(engine::Ease::InOutQuart)
            .OnComplete([self = engine::Ref<InkSelectionBar>(this)] {
                InkSelectionBar* s = self.get();
                if (!s) return;
                // Switched off when the slide ends, so the bottles stay visible while the bar
                // moves away.
                if (engine::GameObject* bar = s->_bar.get()) bar->SetActive(false);
                s->SetArrowsActive(false);
            });
    }
    engine::Log::Info("Ink bar hidden");
    // Hiding before any pick leaves the bar in the contour step. The flag is set right away, not
    // when the tween ends, so an ink event during the closing already counts for painting.
    if (!_isContourStepCompleted && _isFirstContourColorSelected) _isContourStepCompleted = true;
}

void InkSelectionBar::ShowInitialTooltip() {
    if (!_isFirstContourColorSelected) {
        if (TutorialLevel())
            if (TutorialController* t = Tutorial()) t->MoveNextTutorialStep(TutorialSteps::SelectCountourColor);
        _isFirstContourColorSelected = true;
        if (engine::ui::RectTransform* apply = _applyContourColorButtonRect.get()) {
            if (auto* img = apply->gameObject()->GetComponent<engine::ui::Image>()) img->SetAlpha(1);
            engine::Tweens::Kill(apply);
            auto seq = engine::Tweens::CreateSequence();
            seq.Append(engine::TransformTweens::Scale(apply, 1.1f, 0.25f));
            seq.Append(engine::TransformTweens::Scale(apply, 1.0f, 0.1f));
            seq.SetTarget(apply);
            // Starts after the pop above, which lasts 0.25 + 0.1 = 0.35 s, and repeats without end
            // until SelectContourInkColor kills it.
            engine::TransformTweens::PunchScale(apply, {0.1f, 0.1f, 0}, 1.0f, 1, 1.0f)
                .SetDelay(0.4f)
                .SetEase(engine::Ease::InElastic)
                .SetLoops(-1, engine::LoopType::Restart);
        }
        // Returning here keeps one event from counting for both steps.
        return;
    }
    // Further picks before the apply tap do nothing here, because the contour step is not yet
    // completed.
    if (_isContourStepCompleted && !_isFirstInkSelected) {
        _isFirstInkSelected = true;
        // Painting is opened once, so the event is no longer needed. If the bar is enabled again
        // and subscribes anew, _isFirstInkSelected still keeps this branch from repeating.
        EventBus::OnFirstInkSelected.Unsubscribe<&InkSelectionBar::ShowInitialTooltip>(this);
        engine::Log::Info("Painting ink chosen: painting may begin");
        EventBus::OnTooltipActivityChanged.Raise(TooltipSelectorType::InfinitySign, true);
        EventBus::OnToolsMovementAreaActiveChanged.Raise(true);
        _isContourStepCompleted = false;
    }
}

void InkSelectionBar::SelectContourInkColor() {
    // Without a contour ink the machine would run with no ink and the bar would take the painting
    // step's first pick for the contour's; one tap series applies once.
    if (!_isFirstContourColorSelected) {
        engine::Log::Info("Apply tapped before a contour ink was chosen: choose an ink first");
        return;
    }
    if (_contourInkApplied) return;
    // Set before the button starts to shrink, because it can still be tapped during those 0.1 s
    // and a second tap would start the machine again.
    _contourInkApplied = true;
    if (TutorialLevel())
        if (TutorialController* t = Tutorial()) t->HideTutorialStep(TutorialSteps::SelectCountourColor);
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    // A contour ink is chosen at this point, so this call also completes the contour step.
    Hide();
    if (engine::ui::RectTransform* apply = _applyContourColorButtonRect.get()) {
        // Ends the endless punch, which would otherwise work against the shrink to zero.
        engine::Tweens::Kill(apply);
        engine::TransformTweens::Scale(apply, 0.0f, 0.1f).OnComplete([apply = engine::Ref<engine::ui::RectTransform>(apply)] {
            engine::Log::Info("Contour ink applied: the tattoo machine starts");
            // Raised when the shrink completes, whether or not the button still exists; the
            // reference is checked just for switching it off.
            EventBus::OnMovementStarted.Raise();
            EventBus::OnTattooMachineSpeedBoosterButtonShowed.Raise();
            if (engine::ui::RectTransform* r = apply.get()) r->gameObject()->SetActive(false);
        });
    } else {
        // With no button there is no tween to wait for, so the machine starts at once.
        EventBus::OnMovementStarted.Raise();
        EventBus::OnTattooMachineSpeedBoosterButtonShowed.Raise();
    }
    // Does not wait for the shrink, so with a button present the visitor reacts before the machine
    // starts.
    EventBus::OnVisitorAnimChanged.Raise(VisitorAnimationSelectorAnimation::Good);
}
