/*
 * Shows and hides two guides in answer to bus events: a pulsing border and an outline prefab
 * loaded on demand. Each outline request drops the previous outline and starts a coroutine that
 * waits for the asset, instantiates it and stores its renderers. The fade handlers work on
 * whatever those fields hold, so a fade-in event that arrives before the load ends shows nothing.
 * `_outlineFit` carries the scale already applied from one fitting to the next.
 */
#include "game/stages/colour/TattooOutlineSelector.h"

#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/routine/Wait.h"
#include "engine/scene3d/SceneTweens.h"
#include "engine/scene3d/Sprite.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/content/ContentTemplates.h"
#include "game/core/EventBus.h"
#include "game/stages/tattoo/TattooPatchFit.h"

void TattooOutlineSelector::Awake() {
    if (engine::Transform* b = _tattooAreaBorders.get()) _areaBordersSprite = b->gameObject()->GetComponent<engine::SpriteRenderer>();
}

void TattooOutlineSelector::OnEnable() {
    EventBus::OnTattooAreaBordersEnabled.Subscribe<&TattooOutlineSelector::EnableTattooAreaBorders>(this);
    EventBus::OnTattooNumberSetted.Subscribe<&TattooOutlineSelector::SetTattooOutline>(this);
    EventBus::OnTattooOutlineEnabled.Subscribe<&TattooOutlineSelector::EnableTattooOutline>(this);
    EventBus::OnTattooOutlineDisabled.Subscribe<&TattooOutlineSelector::DisableTattooOutline>(this);
}

void TattooOutlineSelector::OnDisable() {
    EventBus::OnTattooAreaBordersEnabled.Unsubscribe<&TattooOutlineSelector::EnableTattooAreaBorders>(this);
    EventBus::OnTattooNumberSetted.Unsubscribe<&TattooOutlineSelector::SetTattooOutline>(this);
    EventBus::OnTattooOutlineEnabled.Unsubscribe<&TattooOutlineSelector::EnableTattooOutline>(this);
    EventBus::OnTattooOutlineDisabled.Unsubscribe<&TattooOutlineSelector::DisableTattooOutline>(this);
    // The pulse loops without end, so it has to be killed here; it would not finish by itself.
    _tween.Kill();
    _tween = {};
    ForgetOutline();
}

// Drops the references without destroying the instance, so SetTattooOutline destroys the old
// object first. The fit returns to 1 because the next instance starts at its prefab's own scale.
void TattooOutlineSelector::ForgetOutline() {
    _currentTattooOutline.reset();
    _currentTattooOutlineSprite.reset();
    _childTattooOutlines = {};
    _outlineAsyncLoadOperation.Release();
    _outlineFit = 1.0f;
}

// Can be called repeatedly: dividing by the previous fit undoes it before the new one applies.
// With a fit of 1 and a scale of 0.5 the outline is multiplied by 0.5; a second call multiplies by
// 0.5 / 0.5 = 1, and a later scale of 0.8 multiplies by 1.6, giving 0.8 of the prefab's size.
void TattooOutlineSelector::FitOutline() {
    engine::GameObject* outline = _currentTattooOutline.get();
    engine::GameObject* parent = _tattooOutlineParent.get();
    if (!outline || !parent) return;
    const auto patch = ContentTemplates::PatchUnder(parent->transform());
    auto* renderer = outline->GetComponentInChildren<engine::SpriteRenderer>(true);
    const engine::Sprite* sprite = renderer ? renderer->sprite.get() : nullptr;
    if (!patch || !sprite || !(sprite->pixelsPerUnit() > 0)) return;
    // Pixels are turned into scene units first: 512 pixels at 100 per unit measure 5.12.
    const float scale = TattooPatchFit::Scale(sprite->size() * (1.0f / sprite->pixelsPerUnit()), *patch);
    outline->transform()->SetLocalScale(outline->transform()->localScale() * (scale / _outlineFit));
    _outlineFit = scale;
}

void TattooOutlineSelector::EnableTattooAreaBorders(bool enable) {
    engine::Transform* borders = _tattooAreaBorders.get();
    if (!borders) return;
    if (!_areaBordersSprite) _areaBordersSprite = borders->gameObject()->GetComponent<engine::SpriteRenderer>();
    engine::SpriteRenderer* sprite = _areaBordersSprite.get();
    if (enable) {
        if (sprite) {
            sprite->SetEnabled(true);
            sprite->color = {sprite->color.r, sprite->color.g, sprite->color.b, 1};
        }
        engine::Tweens::Kill(borders);
        // The callback runs half a second later, so it holds a Ref and checks it instead of using
        // a raw `this`.
        engine::Ref<TattooOutlineSelector> self = this;
        engine::TransformTweens::Scale(borders, engine::Vector3{1.6f, 1.6f, 0}, 0.5f).OnComplete([self] {
            engine::Transform* b = self ? self->_tattooAreaBorders.get() : nullptr;
            if (!b) return;
            self->_tween = engine::TransformTweens::PunchScale(b, {0.05f, 0.05f, 0}, 1.0f, 1, 1.0f)
                               .SetEase(engine::Ease::InElastic)
                               .SetLoops(-1, engine::LoopType::Restart);
        });
        engine::Log::Info("Tattoo area borders shown");
        return;
    }
    // The endless pulse must stop before the borders are scaled, or both would drive the same
    // transform.
    _tween.Kill();
    _tween = {};
    engine::Tweens::Kill(borders);
    engine::TransformTweens::Scale(borders, engine::Vector3{1.6f, 1.6f, 0}, 0.15f);
    if (!sprite) {
        borders->SetLocalScale({0, 0, 0});
        return;
    }
    engine::Tweens::Kill(sprite);
    engine::Ref<engine::SpriteRenderer> ref = sprite;
    engine::Ref<engine::Transform> b = borders;
    // The borders collapse to zero scale only once the fade has ended, so they stay full size
    // while they disappear.
    engine::SceneTweens::SpriteFade(sprite, 0.0f, 2.5f).OnComplete([ref, b] {
        if (engine::SpriteRenderer* s = ref.get()) s->SetEnabled(false);
        if (engine::Transform* t = b.get()) {
            engine::Tweens::Kill(t);
            t->SetLocalScale({0, 0, 0});
        }
    });
    engine::Log::Info("Tattoo area borders hidden");
}

// Pack 3, tattoo 7 and skin type 1 give "3_Pack/1 - 3_7_2.prefab" after the resource path.
std::string TattooOutlineSelector::OutlineKey(int packNumber, int tattooNumber, int tattooSkinTypeNumber) {
    return std::string(RESOURCE_PATH) + std::to_string(packNumber) + "_Pack/" + std::to_string(tattooSkinTypeNumber) +
           " - " + std::to_string(packNumber) + "_" + std::to_string(tattooNumber) + "_2.prefab";
}

void TattooOutlineSelector::SetTattooOutline(int packNumber, int tattooNumber, int tattooSkinTypeNumber) {
    // A tattoo confirmed again replaces the outline of the earlier one.
    if (engine::GameObject* old = _currentTattooOutline.get()) engine::Object::Destroy(old);
    ForgetOutline();
    StartCoroutine(LoadOutline(OutlineKey(packNumber, tattooNumber, tattooSkinTypeNumber)));
}

// The key is taken by value because the coroutine still reads it after suspending, when the
// caller's temporary string is gone.
engine::Routine TattooOutlineSelector::LoadOutline(std::string key) {
    // Numbers the requests so that only the latest creates an outline. If request 2 starts while
    // request 1 is waiting, request 1 resumes, finds `_request` at 2 and ends before instantiating
    // anything.
    const int request = ++_request;
    _outlineAsyncLoadOperation = engine::Assets::LoadAssetAsync<engine::GameObject>(key);
    // The wait polls this local copy, since a newer request replaces the member in the meantime.
    auto handle = _outlineAsyncLoadOperation;
    co_await engine::WaitUntil([h = &handle] { return h->isDone(); });
    if (request != _request) co_return;
    if (!handle.Succeeded() || !handle.Result()) {
        engine::Log::Warning("Tattoo outline '{}' did not load; the tattoo is drawn without its outline guide", key);
        co_return;
    }
    engine::GameObject* parent = _tattooOutlineParent.get();
    engine::GameObject* outline = engine::GameObject::Instantiate(handle.Result(), parent ? parent->transform() : transform());
    if (!outline) co_return;
    outline->SetActive(true);
    _currentTattooOutline = outline;
    _currentTattooOutlineSprite = outline->GetComponent<engine::SpriteRenderer>();
    // An outline without a renderer on its root is drawn by its first two children; a child
    // lacking a renderer leaves its slot null, which the fades skip.
    if (!_currentTattooOutlineSprite) {
        for (size_t i = 0; i < 2 && i < outline->transform()->childCount(); ++i)
            _childTattooOutlines[i] = outline->transform()->GetChild(i)->gameObject()->GetComponent<engine::SpriteRenderer>();
    }
    FitOutline();
    engine::Log::Info("Tattoo outline loaded: {}", key);
}

void TattooOutlineSelector::EnableTattooOutline() {
    FitOutline();  // the work model may have come after the outline
    // Without a loaded outline there is nothing to show; the stencil step goes on.
    if (engine::SpriteRenderer* s = _currentTattooOutlineSprite.get()) {
        engine::SceneTweens::SpriteFade(s, 1.0f, 1.0f);
        return;
    }
    for (auto& c : _childTattooOutlines)
        if (engine::SpriteRenderer* s = c.get()) engine::SceneTweens::SpriteFade(s, 1.0f, 1.0f);
}

void TattooOutlineSelector::DisableTattooOutline() {
    engine::Ref<engine::GameObject> outline = _currentTattooOutline;
    // Captures the outline of this moment, so a tattoo chosen during the 1.5 second fade does not
    // get its new outline switched off.
    auto deactivate = [outline] {
        if (engine::GameObject* o = outline.get()) o->SetActive(false);
    };
    if (engine::SpriteRenderer* s = _currentTattooOutlineSprite.get()) {
        engine::SceneTweens::SpriteFade(s, 0.0f, 1.5f).OnComplete(deactivate);
        return;
    }
    engine::SpriteRenderer* first = _childTattooOutlines[0].get();
    engine::SpriteRenderer* second = _childTattooOutlines[1].get();
    if (first && second) {
        engine::SceneTweens::SpriteFade(first, 0.0f, 1.5f);
        // Both fades last equally long, so one completion callback is enough to switch off the
        // shared parent.
        engine::SceneTweens::SpriteFade(second, 0.0f, 1.5f).OnComplete(deactivate);
    } else if (first || second) {
        engine::SceneTweens::SpriteFade(first ? first : second, 0.0f, 1.5f).OnComplete(deactivate);
    }
}
