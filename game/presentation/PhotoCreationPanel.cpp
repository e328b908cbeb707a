/*
 * Shows the camera button with its viewfinder and turns one press into one photo. Show, called
 * through the event bus, resets what the previous photo left behind and pops the button in.
 * ToMakePhoto locks the button, clears the interface out of the picture and starts MakePhoto,
 * which runs the flash, the capture and the hand-over to the presentation panel on fixed waits.
 */
#include "game/presentation/PhotoCreationPanel.h"

#include "engine/core/Log.h"
#include "engine/routine/Wait.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/core/EventBus.h"

using engine::TransformTweens;
using engine::ui::UiTweens;

void PhotoCreationPanel::Awake() {
    if (auto* rt = _photoCreationButtonRect.get()) _photoCreationButton = rt->gameObject()->GetComponent<engine::ui::Button>();
    _flash = engine::Animator::StringToHash(FLASH_TRIGGER);
}

void PhotoCreationPanel::OnEnable() {
    EventBus::OnPhotoCreationPanelShowed.Subscribe<&PhotoCreationPanel::Show>(this);
    if (auto* b = _photoCreationButton.get()) b->onClick.AddListener<&PhotoCreationPanel::ToMakePhoto>(this);
}

void PhotoCreationPanel::OnDisable() {
    EventBus::OnPhotoCreationPanelShowed.Unsubscribe<&PhotoCreationPanel::Show>(this);
    if (auto* b = _photoCreationButton.get()) b->onClick.RemoveListener<&PhotoCreationPanel::ToMakePhoto>(this);
    if (auto* rt = _photoCreationButtonRect.get()) engine::Tweens::Kill(rt);
}

void PhotoCreationPanel::Show() {
    if (auto* borders = _photoBordersRect.get()) {
        borders->gameObject()->SetActive(true);
        // The last press shrank the borders to zero, so their size has to be restored.
        borders->SetLocalScale(engine::Vector3::one());
    }
    // MakePhoto switches the flash object off after use; it must be active again before the next
    // trigger.
    if (auto* animator = _photoFlashAnimator.get()) animator->gameObject()->SetActive(true);
    if (auto* image = _photoFlashImage.get()) image->SetAlpha(0);
    auto* rt = _photoCreationButtonRect.get();
    if (!rt) return;
    rt->gameObject()->SetActive(true);
    if (auto* b = _photoCreationButton.get()) b->SetInteractable(true);
    engine::Sequence::Create()
        .Append(TransformTweens::Scale(rt, 1.1f, 0.35f))
        .Append(TransformTweens::Scale(rt, 1.0f, 0.15f))
        .SetTarget(rt);
    // The delay equals the length of the pop-in, 0.35 + 0.15 = 0.5 s, so the endless pulse starts
    // from the settled full size.
    TransformTweens::PunchScale(rt, {0.1f, 0.1f, 0}, 1.0f, 1, 1.0f)
        .SetEase(engine::Ease::InElastic)
        .SetDelay(0.5f)
        .SetLoops(-1, engine::LoopType::Restart);
    engine::Log::Info("Photo button shown");
}

void PhotoCreationPanel::ToMakePhoto() {
    auto* button = _photoCreationButton.get();
    // The button is locked just below and stays so until the next Show, which keeps a double press
    // from starting a second capture.
    if (button && !button->interactable()) return;
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    if (button) button->SetInteractable(false);
    if (auto* rt = _photoCreationButtonRect.get()) {
        engine::Tweens::Kill(rt);
        engine::Ref<engine::ui::RectTransform> ref = rt;
        TransformTweens::Scale(rt, 0.0f, 0.1f).OnComplete([ref] {
            if (auto* r = ref.get()) r->gameObject()->SetActive(false);
        });
    }
    // The viewfinder is gone after 0.1 s, ahead of the capture at 0.2 s.
    if (auto* borders = _photoBordersRect.get()) TransformTweens::Scale(borders, 0.0f, 0.1f);
    // The banner goes before the shutter, so that it is not in the photo.
    EventBus::OnBannerHided.Raise();
    StartCoroutine(MakePhoto());
}

// Counted from the press: flash at 0 s, flash object off at 0.15 s when its fade is done, capture
// at 0.2 s, presentation panel at 0.5 s. References are resolved again after each wait, since
// objects may be destroyed meanwhile.
engine::Routine PhotoCreationPanel::MakePhoto() {
    EventBus::OnEffectsSoundCalled.Raise(AudioEffect::CameraSound, 1.0f);
    if (auto* animator = _photoFlashAnimator.get()) animator->SetTrigger(_flash);
    if (auto* image = _photoFlashImage.get()) {
        image->SetAlpha(0.95f);
        UiTweens::Fade(image, 0.0f, 0.15f);
    }
    co_await engine::Wait(0.15);
    if (auto* animator = _photoFlashAnimator.get()) animator->gameObject()->SetActive(false);
    co_await engine::Wait(0.05);
    if (auto* shots = _screenshotManager.get()) shots->Capture();
    co_await engine::Wait(0.3);
    EventBus::OnPresentationPanelShowed.Raise();
}
