#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene3d/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

// One thumbnail of the album: the photo with the stars its tattoo earned; a tap opens it large.
class AlbumPhoto : public engine::Component {
public:
    AlbumPhoto() = default;
    AlbumPhoto(const AlbumPhoto&) = default;

    void Awake() override;
    void OnDestroy() override;

    void SetPhoto(std::shared_ptr<engine::Sprite> photoSprite);
    void SetPhotoNumber(int photoNumber) { _photoNumber = photoNumber; }
    // Shows the first `amount` gold stars (at most the three of the thumbnail).
    void SetStars(int amount);
    void Open();

    int photoNumber() const { return _photoNumber; }
    int shownStars() const;

    // Template settings.
    engine::Ref<engine::ui::Image> _photo;
    std::vector<engine::Ref<engine::GameObject>> _goldStars;
    engine::Ref<engine::ui::Button> _button;

private:
    int _photoNumber = 0;
};
