/*
 * Keeps one body part object on a visitor and changes it through four events: set, show, hide and
 * load texture. Setting it picks an attachment point from the area number, loads the part, places
 * it there and ties its meshes to the visitor's bones. The other handlers work on the part's
 * paintable texture, so they have nothing to act on until that load has completed. The texture
 * comes from the skin that TattooAreaSelector saved, from memory if possible and otherwise by
 * name.
 */
#include "game/stages/VisitorBodyPartForTattooSelector.h"

#include <array>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/SkinnedMeshRenderer.h"
#include "game/content/FigureShape.h"
#include "game/core/EventBus.h"
#include "game/stages/TattooAreaSelector.h"

namespace {

// Depth first, testing the object itself before its children; where a name occurs twice, the first
// in child order wins. Returns null when nothing matches.
engine::Transform* FindByName(engine::Transform* t, const std::string& name) {
    if (t->gameObject()->name() == name) return t;
    for (size_t i = 0; i < t->childCount(); ++i)
        if (engine::Transform* found = FindByName(t->GetChild(i), name)) return found;
    return nullptr;
}

}  // namespace

// The part must already hang under the visitor, because the search for the skeleton climbs its
// parents. If no ancestor carries the selector, the topmost transform is searched instead.
void VisitorBodyPartForTattooSelector::BindToSkeleton(engine::GameObject& part, bool isGirl) {
    // The skeleton is the one of the visitor the part hangs on: its bones are looked for under the
    // nearest ancestor carrying this selector (the visitor's root), so nothing else in the scene
    // with a bone's name can be taken for one.
    engine::Transform* root = part.transform()->root();
    for (engine::Transform* t = part.transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<VisitorBodyPartForTattooSelector>()) {
            root = t;
            break;
        }
    const auto& skeleton = figure::Skeleton(isGirl);
    for (auto* r : part.GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
        // Slot i has to match entry i of the skeleton, so the list is sized in full first; a bone
        // that is not found leaves an empty slot instead of shifting the later ones.
        r->bones.assign(skeleton.size(), {});
        int missing = 0;
        for (size_t i = 0; i < skeleton.size(); ++i) {
            engine::Transform* bone = FindByName(root, skeleton[i].name);
            if (bone) r->bones[i] = bone;
            else ++missing;
        }
        if (missing > 0)
            engine::Log::Warning("VisitorBodyPartForTattooSelector: {} bones of the body part '{}' are not on '{}'; those parts of it stay as laid",
                                 missing, part.name(), root->gameObject()->name());
    }
}

// Copies the attachment points but not the loaded part or its handle, so an instance made from a
// template begins with no part of its own.
VisitorBodyPartForTattooSelector::VisitorBodyPartForTattooSelector(const VisitorBodyPartForTattooSelector& o)
    : engine::Component(o), _bodyPartWithTattooParents(o._bodyPartWithTattooParents) {}

void VisitorBodyPartForTattooSelector::OnEnable() {
    EventBus::OnVisitorBodyPartForTattooSetted.Subscribe<&VisitorBodyPartForTattooSelector::SetBodyPart>(this);
    EventBus::OnVisitorBodyPartForTattooShowed.Subscribe<&VisitorBodyPartForTattooSelector::ShowBodyPart>(this);
    EventBus::OnVisitorBodyPartForTattooHided.Subscribe<&VisitorBodyPartForTattooSelector::HideBodyPart>(this);
    EventBus::OnVisitorBodyPartForTattooTextureLoaded.Subscribe<&VisitorBodyPartForTattooSelector::LoadBodyPartTexture>(
        this);
}

void VisitorBodyPartForTattooSelector::OnDisable() {
    EventBus::OnVisitorBodyPartForTattooSetted.Unsubscribe<&VisitorBodyPartForTattooSelector::SetBodyPart>(this);
    EventBus::OnVisitorBodyPartForTattooShowed.Unsubscribe<&VisitorBodyPartForTattooSelector::ShowBodyPart>(this);
    EventBus::OnVisitorBodyPartForTattooHided.Unsubscribe<&VisitorBodyPartForTattooSelector::HideBodyPart>(this);
    EventBus::OnVisitorBodyPartForTattooTextureLoaded
        .Unsubscribe<&VisitorBodyPartForTattooSelector::LoadBodyPartTexture>(this);
    // Drops the reference and the load without destroying the part, so after being enabled again
    // the handlers find no part until SetBodyPart has run.
    _currentBodyPartWithTattoo.reset();
    _bodyPartAsyncLoadOperation.Release();
}

// Maps an area to an index in the attachment point list, with several areas sharing a point. Area
// 10 gives 7 for a girl and 3 for a boy; areas 15, 16 and 17 all give 8 for a girl.
int VisitorBodyPartForTattooSelector::AttachmentIndex(bool isGirl, int area) {
    // Entry per area number 0..27.
    static constexpr std::array<int, 28> girl{0, 0, 1, 2, 3, 2, 4, 5, 5, 6, 7, 5, 4, 3,
                                              2, 8, 8, 8, 9, 9, 10, 10, 10, 2, 5, 10, 9, 9};
    static constexpr std::array<int, 28> boy{0, 0, 0, 0, 1, 2, 2, 2, 0, 2, 3, 4, 5, 6,
                                             7, 7, 7, 8, 8, 8, 0, 0, 0, 0, 0, 0, 0, 0};
    // Checked before the cast, which would turn a negative area into a huge index. Both tables
    // have 28 entries, so one bound serves both; area 28 falls back to entry 0.
    if (area < 0 || area >= static_cast<int>(girl.size())) return 0;
    return (isGirl ? girl : boy)[static_cast<size_t>(area)];
}

// Unlike the work model's key this takes no skin type, so an area has the same body part whichever
// tattoo was chosen.
std::string VisitorBodyPartForTattooSelector::BodyPartKey(bool isGirl, int area) {
    return std::string(RESOURCE_PATH) + (isGirl ? "Girl/" : "Boy/") + std::to_string(area) + ".prefab";
}

void VisitorBodyPartForTattooSelector::SetBodyPart() {
    const int area = EventBus::OnTattooAreaNumberGetted.Ask();
    const bool isGirl = EventBus::OnVisitorSkinTypeNumberGetted.Ask() != 0;
    const auto entry = static_cast<size_t>(AttachmentIndex(isGirl, area));
    engine::Ref<engine::GameObject> parent;
    // An index beyond the list leaves the reference empty, just like an unset entry, and both
    // cases end at the fallback below.
    if (entry < _bodyPartWithTattooParents.size()) parent = _bodyPartWithTattooParents[entry];
    if (!parent) {
        engine::Log::Warning("VisitorBodyPartForTattooSelector on '{}': no attachment point {}; the body part goes on the visitor itself",
                             gameObject()->name(), entry);
        parent = gameObject();
    }
    // The old part is found through its paintable texture, so it must be destroyed before the
    // reference is reset.
    if (engine::PaintableTexture* old = _currentBodyPartWithTattoo.get()) engine::Object::Destroy(old->gameObject());
    _currentBodyPartWithTattoo.reset();
    _bodyPartAsyncLoadOperation.Release();

    _bodyPartAsyncLoadOperation = engine::Assets::LoadAssetAsync<engine::GameObject>(BodyPartKey(isGirl, area));
    engine::Ref<VisitorBodyPartForTattooSelector> self = this;
    const auto request = _bodyPartAsyncLoadOperation.state();
    // The attachment point may disappear while the part is loading, so it is held as a Ref and
    // replaced by the visitor itself if it has gone.
    _bodyPartAsyncLoadOperation.OnCompleted([self, request, parent, isGirl](const engine::AssetHandle<engine::GameObject>& h) {
        if (!self || h.state() != request || !h.Succeeded()) return;
        engine::GameObject* at = parent ? parent.get() : self->gameObject();
        engine::GameObject* part = engine::GameObject::Instantiate(h.Result(), at->transform());
        if (!part) return;
        // Has to follow the instantiation under the attachment point, as the binding starts from
        // the part's parents.
        BindToSkeleton(*part, isGirl);
        self->_currentBodyPartWithTattoo = part->GetComponent<engine::PaintableTexture>();
        if (!self->_currentBodyPartWithTattoo)
            engine::Log::Warning("VisitorBodyPartForTattooSelector: the body part '{}' has no paintable texture", h.key());
    });
}

void VisitorBodyPartForTattooSelector::ShowBodyPart() {
    if (engine::PaintableTexture* part = _currentBodyPartWithTattoo.get()) part->gameObject()->SetActive(true);
}

// Hiding also clears the paintable texture, so a part that is to appear with the tattoo again
// needs LoadBodyPartTexture first. ShowBodyPart just switches the object on.
void VisitorBodyPartForTattooSelector::HideBodyPart() {
    engine::PaintableTexture* part = _currentBodyPartWithTattoo.get();
    if (!part) return;
    part->gameObject()->SetActive(false);
    part->Clear();
}

// A request that arrives before the part has loaded is logged and dropped, not remembered, so it
// must come after the load started by SetBodyPart has completed.
void VisitorBodyPartForTattooSelector::LoadBodyPartTexture() {
    engine::PaintableTexture* part = _currentBodyPartWithTattoo.get();
    if (!part) {
        engine::Log::Warning("VisitorBodyPartForTattooSelector: no body part to take the texture saved under '{}'",
                             TattooAreaSelector::BODY_PART_TEXTURE_NAME);
        return;
    }
    // The skin saved in this run is still in memory (its file may be being written).
    if (auto saved = TattooAreaSelector::SavedSkin()) part->LoadImage(*saved);
    else part->Load(TattooAreaSelector::BODY_PART_TEXTURE_NAME);
}
