#pragma once
#include <filesystem>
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
    // The photo's file, read only when the thumbnail is first in view or opened (LoadPhoto).
    void SetPhotoFile(std::filesystem::path file) { _file = std::move(file); _read = false; }
    // Reads the photo file once; a file that cannot be read leaves the thumbnail blank with one
    // log line. True when the photo is shown.
    bool LoadPhoto();
    bool photoRead() const { return _read; }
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
    std::filesystem::path _file;
    bool _read = false;  // the file was read (or found unreadable)
};
