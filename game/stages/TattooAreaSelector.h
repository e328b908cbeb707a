#pragma once
#include <memory>

#include "engine/assets/AssetHandle.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/paint/PaintableTexture.h"
#include "game/stages/TattooAreaSelectorSkinType.h"

// The work place's skin layers and the work model of the chosen body area: the model is loaded
// when the tattoo is confirmed, painted on by the work stages, and its painted texture is saved
// for the visitor's own body part.
class TattooAreaSelector : public engine::Component {
public:
    using SkinType = TattooAreaSelectorSkinType;
    static constexpr const char* RESOURCE_PATH = "Assets/AddressableAssetsResources/Game/Prefabs/Body_For_Tattoo/";
    // One stored texture for all levels; each level overwrites it.
    static constexpr const char* BODY_PART_TEXTURE_NAME = "body_part_for_tattoo";

    TattooAreaSelector() = default;
    TattooAreaSelector(const TattooAreaSelector& o);

    void OnEnable() override;
    void OnDisable() override;

    // Handlers.
    void ChangeSkinState(SkinType skinType, bool active);
    void SaveTattooSkinAreaTexture();
    void SetBodyPartForTattoo(int packNumber, int tattooNumber, int tattooSkinTypeNumber);

    // The work model's key for an area; the alternative model serves big tattoos on some areas.
    static std::string BodyForTattooKey(bool isGirl, int area, int tattooSkinTypeNumber);

    engine::PaintableTexture* currentBodyForTattoo() const { return _currentBodyForTattoo.get(); }
    // The skin saved last in this run, as it is being written under BODY_PART_TEXTURE_NAME: the
    // visitor's body part takes it from here instead of reading the file back. Null before.
    static std::shared_ptr<const engine::Image> SavedSkin();

    // Scene settings.
    engine::Ref<engine::GameObject> _visibleSkin, _skinForTattoo, _tattooAreaParent;

private:
    engine::GameObject* WorkModel() const;
    static std::shared_ptr<engine::Texture2D> VisitorSkin();

    engine::AssetHandle<engine::GameObject> _bodyForTattooAsyncLoadOperation;
    engine::Ref<engine::PaintableTexture> _currentBodyForTattoo;
};
