/*
 * Shows and hides a message box whose text depends on the kind of warning. Requests arrive over
 * the event bus while the component is enabled, and the OK button, the hide event and the back
 * button all end in Hide. The _isShowing flag lets only the first of them act.
 */
#include "game/screens/WarningPopup.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/core/EventBus.h"
#include "game/screens/PopupBackButton.h"
#include "game/screens/PopupTweens.h"

void WarningPopup::OnEnable() {
    EventBus::OnWarningPopupShowed.Subscribe<&WarningPopup::Show>(this);
    EventBus::OnWarningPopupHided.Subscribe<&WarningPopup::Hide>(this);
    if (_okButton) _okButton->onClick.AddListener<&WarningPopup::Hide>(this);
}

void WarningPopup::OnDisable() {
    EventBus::OnWarningPopupShowed.Unsubscribe<&WarningPopup::Show>(this);
    EventBus::OnWarningPopupHided.Unsubscribe<&WarningPopup::Hide>(this);
    if (_okButton) _okButton->onClick.RemoveListener<&WarningPopup::Hide>(this);
    PopupBackButton::Closed(this);
}

void WarningPopup::Show(Type type) {
    if (engine::ui::Text* title = _title.get()) {
        // The texts keep their Windows line breaks; the label breaks lines on the line feed alone.
        std::string text = type == Type::TattooLocked ? _secondType : _firstType;
        // Edits the local copy, so the configured strings stay as they are.
        std::erase(text, '\r');
        title->SetText(std::move(text));
    }
    _isShowing = true;
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    if (engine::GameObject* background = _background.get()) background->SetActive(true);
    if (engine::ui::RectTransform* popup = _popup.get()) {
        // Showing again may catch the popup while it is still closing; that tween has to stop, or
        // its completion would deactivate the popup just opened.
        engine::Tweens::Kill(popup);
        popup->gameObject()->SetActive(true);
        PopupTweens::PopIn(popup);
    }
    engine::Log::Info("Popup opened: WarningPopup ({})", EnumName(type));
    PopupBackButton::Opened(this, "WarningPopup", [this] { Hide(); });
}

void WarningPopup::Hide() {
    // A repeated close request stops here, without a second haptic or closing tween.
    if (!_isShowing) return;
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    _isShowing = false;
    PopupBackButton::Closed(this);
    if (engine::GameObject* background = _background.get()) background->SetActive(false);
    if (engine::ui::RectTransform* popup = _popup.get()) {
        engine::Tweens::Kill(popup);
        engine::Ref<engine::ui::RectTransform> ref = popup;
        // The object stays active until the closing tween ends, or the animation would not be
        // seen; the reference is tested then because the popup may be gone by that time.
        PopupTweens::PopOut(popup).OnComplete([ref] {
            if (engine::ui::RectTransform* p = ref.get()) p->gameObject()->SetActive(false);
        });
    }
    engine::Log::Info("Popup closed: WarningPopup");
}
