#pragma once
#include <string>
#include <vector>

#include "engine/assets/AssetHandle.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/paint/PaintableTexture.h"

// The visitor's own body part for the chosen area: loaded under its attachment point when the
// tattoo is confirmed, given the work model's painted texture at the end of the painting and shown
// for the presentation and the photo.
class VisitorBodyPartForTattooSelector : public engine::Component {
public:
    static constexpr const char* RESOURCE_PATH =
        "Assets/AddressableAssetsResources/Game/Prefabs/Visitor_Body_For_Tattoo/";

    VisitorBodyPartForTattooSelector() = default;
    VisitorBodyPartForTattooSelector(const VisitorBodyPartForTattooSelector& o);

    void OnEnable() override;
    void OnDisable() override;

    // Handlers.
    void SetBodyPart();
    void ShowBodyPart();
    void HideBodyPart();
    void LoadBodyPartTexture();

    // Which attachment point carries the body part of an area (0 for an area outside the table).
    static int AttachmentIndex(bool isGirl, int area);
    static std::string BodyPartKey(bool isGirl, int area);
    // Binds the part's skinned meshes, bone by skeleton name, to the figure it has been put on.
    static void BindToSkeleton(engine::GameObject& part, bool isGirl);

    engine::PaintableTexture* currentBodyPartWithTattoo() const { return _currentBodyPartWithTattoo.get(); }

    // Scene setting: attachment points; boys use entries 0 to 8, girls 0 to 10.
    std::vector<engine::Ref<engine::GameObject>> _bodyPartWithTattooParents;

private:
    engine::AssetHandle<engine::GameObject> _bodyPartAsyncLoadOperation;
    engine::Ref<engine::PaintableTexture> _currentBodyPartWithTattoo;
};
