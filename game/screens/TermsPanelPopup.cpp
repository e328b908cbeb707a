/*
 * Opens a panel over a dimmed background after a short wait and closes both on a button click.
 * Awake wires the button and starts the waiting routine, which ends in Show; OnDestroy undoes the
 * wiring. Scene references that are not set are skipped one by one.
 */
#include "game/screens/TermsPanelPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/routine/Wait.h"
#include "game/ads/AdsManager.h"
#include "game/screens/PopupTweens.h"

void TermsPanelPopup::Awake() {
    if (engine::ui::RectTransform* rt = _startButtonRect.get()) _startButton = rt->gameObject()->GetComponent<engine::ui::Button>();
    if (engine::ui::Button* b = _startButton.get()) b->onClick.AddListener<&TermsPanelPopup::OnStartButton>(this);
    StartCoroutine(ShowLater());
}

void TermsPanelPopup::OnDestroy() {
    // The button was given this object as its listener, so the link has to go before the popup
    // does.
    if (engine::ui::Button* b = _startButton.get()) b->onClick.RemoveListener<&TermsPanelPopup::OnStartButton>(this);
}

engine::Routine TermsPanelPopup::ShowLater() {
    co_await engine::Wait(1.0f);
    Show();
}

void TermsPanelPopup::Show() {
    engine::ui::Image* background = _background.get();
    engine::ui::RectTransform* popup = _popup.get();
    if (background) {
        background->gameObject()->SetActive(true);
        PopupTweens::FadeInDimmer(background);
    }
    if (popup) {
        popup->gameObject()->SetActive(true);
        PopupTweens::PopIn(popup);
    }
    engine::Log::Info("Popup opened: TermsPanelPopup");
}

void TermsPanelPopup::OnStartButton() {
    if (engine::ui::Image* background = _background.get()) background->gameObject()->SetActive(false);
    if (engine::ui::RectTransform* popup = _popup.get()) popup->gameObject()->SetActive(false);
    engine::Log::Info("Popup closed: TermsPanelPopup");
    // With no ad manager, or with one that is already ready, the click merely closes the popup.
    if (AdsManager* ads = AdsManager::Instance(); ads && !ads->bReady) ads->AcceptTerms();
}
