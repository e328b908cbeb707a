/*
 * Reacts to three events while enabled: a confirmed tattoo loads and places the work model, skin
 * state changes switch layers and model on or off, and a save request stores the painted skin. The
 * paintable texture of the current model is the shared state; until the load completes it is null
 * and the other handlers have no model to act on. Saving keeps an image in the engine context and
 * writes the same image to disk, which lets the visitor's body part pick it up without waiting for
 * the file.
 */
#include "game/stages/TattooAreaSelector.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/scene3d/ScreenCapture.h"
#include "engine/scene3d/Texture2D.h"
#include "game/content/ContentTemplates.h"
#include "game/visitor/VisitorSkinSelector.h"
#include "game/core/EventBus.h"

// Copies the scene references alone; the load handle and the current model stay with the original,
// so a copy starts without a model.
TattooAreaSelector::TattooAreaSelector(const TattooAreaSelector& o)
    : engine::Component(o),
      _visibleSkin(o._visibleSkin),
      _skinForTattoo(o._skinForTattoo),
      _tattooAreaParent(o._tattooAreaParent) {}

void TattooAreaSelector::OnEnable() {
    EventBus::OnSkinStateChanged.Subscribe<&TattooAreaSelector::ChangeSkinState>(this);
    EventBus::OnBodyPartForTattooTextureSaved.Subscribe<&TattooAreaSelector::SaveTattooSkinAreaTexture>(this);
    EventBus::OnTattooNumberSetted.Subscribe<&TattooAreaSelector::SetBodyPartForTattoo>(this);
}

void TattooAreaSelector::OnDisable() {
    EventBus::OnSkinStateChanged.Unsubscribe<&TattooAreaSelector::ChangeSkinState>(this);
    EventBus::OnBodyPartForTattooTextureSaved.Unsubscribe<&TattooAreaSelector::SaveTattooSkinAreaTexture>(this);
    EventBus::OnTattooNumberSetted.Unsubscribe<&TattooAreaSelector::SetBodyPartForTattoo>(this);
    // The reference and the load are given up here, but the model object itself is not destroyed.
    _currentBodyForTattoo.reset();
    _bodyForTattooAsyncLoadOperation.Release();
}

// The suffix needs both skin type 2 and an area listed for that kind of visitor. A girl's area 15
// with type 2 ends in Girl/15_1.prefab and with type 1 in Girl/15.prefab, while a boy's area 15
// with type 2 gives Boy/15.prefab, as 15 is not in his list.
std::string TattooAreaSelector::BodyForTattooKey(bool isGirl, int area, int tattooSkinTypeNumber) {
    static constexpr std::array girlAlternatives{15, 18, 20, 25, 26};
    static constexpr std::array boyAlternatives{1, 5};
    bool alternative = false;
    if (tattooSkinTypeNumber == 2) {
        alternative = isGirl ? std::ranges::find(girlAlternatives, area) != girlAlternatives.end()
                             : std::ranges::find(boyAlternatives, area) != boyAlternatives.end();
    }
    return std::string(RESOURCE_PATH) + (isGirl ? "Girl/" : "Boy/") + std::to_string(area) +
           (alternative ? "_1.prefab" : ".prefab");
}

// Area and visitor kind are asked for over the event bus at this moment, so whoever answers must
// already know the chosen area. A skin type number other than 0 counts as a girl.
void TattooAreaSelector::SetBodyPartForTattoo(int /*packNumber*/, int /*tattooNumber*/, int tattooSkinTypeNumber) {
    const int area = EventBus::OnTattooAreaNumberGetted.Ask();
    const bool isGirl = EventBus::OnVisitorSkinTypeNumberGetted.Ask() != 0;
    // A tattoo confirmed again replaces the model made for the earlier one.
    if (engine::GameObject* old = WorkModel()) engine::Object::Destroy(old);
    // WorkModel finds the old object through this reference, so it may be cleared only after the
    // Destroy above.
    _currentBodyForTattoo.reset();
    _bodyForTattooAsyncLoadOperation.Release();

    _bodyForTattooAsyncLoadOperation =
        engine::Assets::LoadAssetAsync<engine::GameObject>(BodyForTattooKey(isGirl, area, tattooSkinTypeNumber));
    // The callback can run after this component is gone; capturing a Ref instead of the bare
    // pointer lets it notice that.
    engine::Ref<TattooAreaSelector> self = this;
    // Identifies this particular load, so the callback can ignore a handle that reports a
    // different one.
    const auto request = _bodyForTattooAsyncLoadOperation.state();
    // A failed load is logged by the loader; the work place then simply has no model.
    _bodyForTattooAsyncLoadOperation.OnCompleted([self, request](const engine::AssetHandle<engine::GameObject>& h) {
        if (!self || h.state() != request || !h.Succeeded()) return;
        engine::GameObject* parent = self->_tattooAreaParent.get();
        engine::GameObject* model =
            engine::GameObject::Instantiate(h.Result(), parent ? parent->transform() : self->transform());
        if (!model) return;
        self->_currentBodyForTattoo = model->GetComponent<engine::PaintableTexture>();
        if (!self->_currentBodyForTattoo) {
            engine::Log::Warning("TattooAreaSelector: the work model '{}' has no paintable texture", h.key());
            return;
        }
        // The stretch of skin is tattooed and then worn by the visitor: it takes the tone of the
        // skin the visitor in the chair wears.
        if (auto skin = VisitorSkin()) ContentTemplates::MatchSkin(*self->_currentBodyForTattoo, skin->image());
    });
}

// Returns the first skin texture found among the active scene's root objects. A selector that has
// no texture yet does not end the search; the next root is tried. With no scene or no texture the
// result is null and the new model keeps its own tone.
std::shared_ptr<engine::Texture2D> TattooAreaSelector::VisitorSkin() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene) return nullptr;
    for (engine::GameObject* root : scene->GetRootGameObjects())
        if (auto* selector = root->GetComponentInChildren<VisitorSkinSelector>())
            if (auto skin = selector->skinTexture()) return skin;
    return nullptr;
}

// The model is reached through its paintable texture, so this is null before the load completes
// and also for a model that lacks that component.
engine::GameObject* TattooAreaSelector::WorkModel() const {
    engine::PaintableTexture* paintable = _currentBodyForTattoo.get();
    return paintable ? paintable->gameObject() : nullptr;
}

// On and off are not symmetrical. Body, Tattoo and Visible can each be switched on alone, and
// switching on All does nothing. Switching off works for Body, which hides the model, and for All,
// which turns off both layers and the model's parent; Visible or Tattoo alone are ignored.
void TattooAreaSelector::ChangeSkinState(SkinType skinType, bool active) {
    auto set = [](const engine::Ref<engine::GameObject>& go, bool on) {
        if (go) go->SetActive(on);
    };
    if (active) {
        switch (skinType) {
            case SkinType::Body:
                if (engine::GameObject* model = WorkModel()) model->SetActive(true);
                break;
            case SkinType::Tattoo: set(_skinForTattoo, true); break;
            case SkinType::Visible: set(_visibleSkin, true); break;
            case SkinType::All: break;
        }
        return;
    }
    switch (skinType) {
        case SkinType::Body:
            if (engine::GameObject* model = WorkModel()) model->SetActive(false);
            break;
        case SkinType::All:
            set(_visibleSkin, false);
            set(_skinForTattoo, false);
            set(_tattooAreaParent, false);
            break;
        case SkinType::Visible:
        case SkinType::Tattoo: break;
    }
}

namespace {
// The skin saved last, per engine run.
struct SavedSkinState {
    // The image is const because the saved skin is shared between the file writer and the readers
    // of SavedSkin.
    std::shared_ptr<const engine::Image> image;
};
}  // namespace

// Looks the state up without creating it, so asking before the first save gives null.
std::shared_ptr<const engine::Image> TattooAreaSelector::SavedSkin() {
    const SavedSkinState* s = engine::EngineContext::FindInCurrent<SavedSkinState>();
    return s ? s->image : nullptr;
}

void TattooAreaSelector::SaveTattooSkinAreaTexture() {
    engine::PaintableTexture* paintable = _currentBodyForTattoo.get();
    if (!paintable) {
        engine::Log::Warning("TattooAreaSelector: no work model, so no painted texture is saved under '{}'",
                             BODY_PART_TEXTURE_NAME);
        return;
    }
    const auto path = engine::PaintableTexture::PathFor(BODY_PART_TEXTURE_NAME);
    if (!paintable->texture() || !path) {
        paintable->Save(BODY_PART_TEXTURE_NAME);  // says why it cannot
        return;
    }
    // Encoding the PNG is a frame's worth of work: it is written off the frame thread, and the
    // copy in memory serves the visitor's body part at once.
    auto image = std::make_shared<const engine::Image>(paintable->texture()->image());
    // Has to come before the write, since the move below empties the local pointer.
    engine::EngineContext::Current().Get<SavedSkinState>().image = image;
    // The path is captured by value because the callback may run after this function has returned;
    // a failed write is logged and leaves the image in memory usable.
    engine::ScreenCapture::WritePngAsync(std::move(image), *path, [file = *path](bool ok) {
        if (!ok) engine::Log::Error("Cannot save painted texture '{}' to {}", BODY_PART_TEXTURE_NAME, file.string());
    });
}
