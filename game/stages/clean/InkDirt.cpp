/*
 * Fades two stain layers in and out by animating the alpha of their materials. ShowDirt has to
 * come first: it activates the layers' parent and stores the material pointers, and HideDirtPart
 * starts no fade for a layer whose pointer is still null. Each layer has one tween slot, and the
 * old tween is killed before a new one starts so that two never drive the same alpha. The second
 * layer is the last to go, and the end of its fade switches the parent off.
 */
#include "game/stages/clean/InkDirt.h"

#include "engine/core/Log.h"
#include "engine/scene3d/Renderer.h"
#include "engine/scene3d/SceneTweens.h"
#include "game/core/EventBus.h"

void InkDirt::OnEnable() {
    EventBus::OnInkDirtShowed.Subscribe<&InkDirt::ShowDirt>(this);
    EventBus::OnInkDirtPartHided.Subscribe<&InkDirt::HideDirtPart>(this);
}

void InkDirt::OnDisable() {
    EventBus::OnInkDirtShowed.Unsubscribe<&InkDirt::ShowDirt>(this);
    EventBus::OnInkDirtPartHided.Unsubscribe<&InkDirt::HideDirtPart>(this);
}

// Gives null for a missing object or renderer. The pointer is not owned here.
engine::Material* InkDirt::MaterialOf(engine::GameObject* dirt) {
    if (!dirt) return nullptr;
    auto* r = dirt->GetComponent<engine::Renderer>();
    return r ? r->material() : nullptr;
}

void InkDirt::ShowDirt() {
    engine::GameObject* parent = _dirtParent.get();
    if (!parent) {
        engine::Log::Error("Ink dirt: no dirt to show; the skin stays clean and the level goes on");
        return;
    }
    parent->SetActive(true);
    // Per-object copies, so fading one layer leaves the other (and any shared material) alone.
    _firstDirtMaterial = MaterialOf(_firstDirt.get());
    _secondDirtMaterial = MaterialOf(_secondDirt.get());
    if (!_firstDirtMaterial || !_secondDirtMaterial)
        engine::Log::Error("Ink dirt: a dirt layer has no material; it is left out and the level goes on");
    auto* first = _firstDirt ? _firstDirt->GetComponent<engine::Renderer>() : nullptr;
    auto* second = _secondDirt ? _secondDirt->GetComponent<engine::Renderer>() : nullptr;
    // Each layer is checked separately, so one without a renderer or material doesn't keep the
    // other from fading in.
    if (first && _firstDirtMaterial) {
        _firstTween.Kill();
        _firstTween = engine::SceneTweens::MaterialFade(first, SHOWN_ALPHA, 5.0f);
    }
    if (second && _secondDirtMaterial) {
        _secondTween.Kill();
        _secondTween = engine::SceneTweens::MaterialFade(second, SHOWN_ALPHA, 5.0f);
    }
    engine::Log::Info("Dirt shown on the skin");
}

// Any number other than 1 counts as the second layer and so also ends with the parent being
// hidden.
void InkDirt::HideDirtPart(int dirtNumber) {
    // The fade-out takes over from wherever the fade-in has got to.
    if (dirtNumber == 1) {
        _firstTween.Kill();
        if (auto* r = _firstDirt ? _firstDirt->GetComponent<engine::Renderer>() : nullptr; r && _firstDirtMaterial)
            _firstTween = engine::SceneTweens::MaterialFade(r, 0.0f, 3.0f);
        return;
    }
    _secondTween.Kill();
    engine::Ref<engine::GameObject> parent = _dirtParent;
    auto* r = _secondDirt ? _secondDirt->GetComponent<engine::Renderer>() : nullptr;
    // With no fade to wait for, the parent is hidden at once, and the first layer disappears with
    // it.
    if (!r || !_secondDirtMaterial) {
        if (engine::GameObject* p = parent.get()) p->SetActive(false);
        return;
    }
    // The callback holds its own Ref and not this, and tests it again when the fade ends 3 s
    // later, as the object may be gone by then. CleanStage starts this fade 0.6 s after the first
    // layer's equally long one, so the first has finished when the parent goes.
    _secondTween = engine::SceneTweens::MaterialFade(r, 0.0f, 3.0f).OnComplete([parent] {
        if (engine::GameObject* p = parent.get()) p->SetActive(false);
    });
}

// Reads 0 until ShowDirt has stored the material.
float InkDirt::FirstAlpha() const { return _firstDirtMaterial ? _firstDirtMaterial->color().a : 0.0f; }
float InkDirt::SecondAlpha() const { return _secondDirtMaterial ? _secondDirtMaterial->color().a : 0.0f; }
