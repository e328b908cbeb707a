#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene3d/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// An album photo opened large over a dimmer; its share button opens the share popup for that
// photo, and a tap on the dimmer (or the close button) closes it.
class AlbumPhotoPresentationPopup : public engine::Component {
public:
    AlbumPhotoPresentationPopup() = default;
    AlbumPhotoPresentationPopup(const AlbumPhotoPresentationPopup&) = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Handlers.
    void Show(std::shared_ptr<engine::Sprite> photo, int photoNumber);
    void Close();
    void Share();

    int photoNumber() const { return _photoNumber; }
    bool closeAreaAcceptsTaps() const;

    // Scene settings.
    engine::Ref<engine::ui::Image> _photo;
    engine::Ref<engine::ui::Image> _closeArea;
    engine::Ref<engine::ui::RectTransform> _popup;
    engine::Ref<engine::ui::RectTransform> _shareButton;
    // A close button on the frame that does what a tap on the dimmer does.
    engine::Ref<engine::ui::Button> _closeButton;
    float _showCloseAreaAlphaValue = 0.35f, _hideCloseAreaAlphaValue = 0;

private:
    engine::Ref<engine::ui::Button> _share, _close;
    int _photoNumber = 0;
};
