/*
 * Fades a full-screen overlay in or out and runs a callback at a fixed point of the fade. The
 * static Show, Hide and ShowHide look up an overlay, activate its object and start a coroutine on
 * it. They all end up in FadeRoutine, which waits out the fade, optionally deactivates the object
 * and then calls back. When no overlay is found, the callback still runs at once, so the caller's
 * flow goes on without the visual.
 */
#include "game/library/ui/UILoaderBetween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/routine/Wait.h"
#include "engine/ui/UiTweens.h"

namespace ZelkoTools {

void UILoaderBetween::Awake() {
    // A zero or negative duration falls back to half a second.
    if (m_timeToShowHide <= 0) m_timeToShowHide = 0.5f;
    if (!m_canvasGroup) m_canvasGroup = GetComponent<engine::ui::CanvasGroup>();
    // Drawn over its siblings.
    gameObject()->SetAsLastSibling();
}

UILoaderBetween* UILoaderBetween::Find() {
    // The active scene is searched first, so its overlay wins over one kept across scene loads.
    for (engine::Scene* scene : {engine::SceneManager::GetActiveScene(), engine::SceneManager::DontDestroyOnLoadScene()}) {
        if (!scene) continue;
        for (engine::GameObject* root : scene->GetRootGameObjects())
            if (auto* o = root->GetComponentInChildren<UILoaderBetween>(true)) return o;
    }
    return nullptr;
}

UILoaderBetween* UILoaderBetween::FindOrLog() {
    UILoaderBetween* o = Find();
    if (!o) engine::Log::Warning("Unable to find UILoaderBetween object on the scene!");
    return o;
}

engine::Routine UILoaderBetween::FadeRoutine(float a_alpha, bool a_deactivate, Callback a_callback) {
    if (auto* g = m_canvasGroup.get()) {
        // Waits for the fade itself, so what follows runs behind a fully shown (or gone) overlay.
        engine::Tween fade = engine::ui::UiTweens::Fade(g, a_alpha, m_timeToShowHide);
        while (fade.IsActive()) co_await engine::NextFrame();
    } else {
        // With no canvas group there is nothing to fade, but the same time passes, so callbacks
        // keep their timing.
        co_await engine::Wait(m_timeToShowHide);
    }
    // Deactivation comes before the callback, so a callback that shows the overlay again is not
    // undone here.
    if (a_deactivate) gameObject()->SetActive(false);
    if (a_callback) a_callback();
}

engine::Routine UILoaderBetween::ShowHideRoutine(Callback a_actionBetween) {
    co_await FadeRoutine(1, false, nullptr);
    // Runs at full alpha, and the fade-out starts as soon as it returns: work it merely starts is
    // not waited for.
    if (a_actionBetween) a_actionBetween();
    co_await FadeRoutine(0, true, nullptr);
}

void UILoaderBetween::Show(Callback a_callback) {
    UILoaderBetween* o = FindOrLog();
    if (!o) {
        if (a_callback) a_callback();
        return;
    }
    // A finished fade-out leaves the object inactive, so it is switched on before the routine is
    // started on it.
    o->gameObject()->SetActive(true);
    o->StartCoroutine(o->FadeRoutine(1, false, std::move(a_callback)));
}

void UILoaderBetween::Hide(Callback a_callback) {
    UILoaderBetween* o = FindOrLog();
    if (!o) {
        if (a_callback) a_callback();
        return;
    }
    // Activated for a hide too, since the overlay may be inactive; FadeRoutine switches it off
    // again at the end.
    o->gameObject()->SetActive(true);
    o->StartCoroutine(o->FadeRoutine(0, true, std::move(a_callback)));
}

void UILoaderBetween::ShowHide(Callback a_actionBetween) {
    UILoaderBetween* o = FindOrLog();
    if (!o) {
        if (a_actionBetween) a_actionBetween();
        return;
    }
    o->gameObject()->SetActive(true);
    o->StartCoroutine(o->ShowHideRoutine(std::move(a_actionBetween)));
}

}  // namespace ZelkoTools
