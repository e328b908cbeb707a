#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene3d/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/ScreenshotManager.h"

// The camera button of the finished tattoo: it pops in under the viewfinder, and one press
// flashes, takes the photo and opens the presentation panel.
class PhotoCreationPanel : public engine::Component {
public:
    static constexpr const char* FLASH_TRIGGER = "Flash";

    PhotoCreationPanel() = default;
    PhotoCreationPanel(const PhotoCreationPanel&) = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Handlers.
    void Show();
    void ToMakePhoto();

    // Scene settings.
    engine::Ref<ScreenshotManager> _screenshotManager;
    engine::Ref<engine::ui::RectTransform> _photoCreationButtonRect;
    engine::Ref<engine::ui::RectTransform> _photoBordersRect;
    engine::Ref<engine::Animator> _photoFlashAnimator;
    // The flash's white image, faded out while the flash plays.
    engine::Ref<engine::ui::Image> _photoFlashImage;

private:
    engine::Routine MakePhoto();

    engine::Ref<engine::ui::Button> _photoCreationButton;
    int _flash = 0;
};
