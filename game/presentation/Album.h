#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// The album screen opened from the start screen: it slides in, the book turns upright, and the
// close button brings the start screen back.
class Album : public engine::Component {
public:
    Album() = default;
    Album(const Album&) = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Handlers.
    void Show();
    void Hide();

    bool isShown() const { return _shown; }

    // Scene settings.
    engine::Ref<engine::ui::RectTransform> _panel;
    engine::Ref<engine::ui::RectTransform> _album;
    engine::Ref<engine::ui::Image> _background;
    engine::Ref<engine::ui::Button> _closeButton;
    int _showPanelXPos = 0, _hidePanelXPos = 1200;
    engine::Vector2 _showAlbumScale{1, 1}, _hideAlbumScale{0.9f, 0.9f};
    int _showAlbumZRot = 0, _hideAlbumZRot = 15;
    float _showBackgroundAlphaValue = 0.35f, _hideBackgroundAlphaValue = 0;

private:
    bool _shown = false;
};
