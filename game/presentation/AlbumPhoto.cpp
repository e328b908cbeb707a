/*
 * Shows one album picture with its stars and announces it when tapped. The picture file is read
 * lazily and at most once per SetPhotoFile, whether the thumbnail comes into view or is opened
 * first. Open passes the sprite and photo number on through the event bus, and the sprite is null
 * when there is no picture.
 */
#include "game/presentation/AlbumPhoto.h"

#include <algorithm>

#include "engine/assets/PngCodec.h"
#include "engine/core/Log.h"
#include "engine/scene3d/Texture2D.h"
#include "game/core/EventBus.h"

void AlbumPhoto::Awake() {
    if (auto* b = _button.get()) b->onClick.AddListener<&AlbumPhoto::Open>(this);
}

void AlbumPhoto::OnDestroy() {
    if (auto* b = _button.get()) b->onClick.RemoveListener<&AlbumPhoto::Open>(this);
}

void AlbumPhoto::SetPhoto(std::shared_ptr<engine::Sprite> photoSprite) {
    if (auto* image = _photo.get()) image->sprite = std::move(photoSprite);
}

bool AlbumPhoto::LoadPhoto() {
    auto* image = _photo.get();
    // Nothing left to read: the answer is whether a sprite is there, which also covers one given
    // directly through SetPhoto.
    if (_read || _file.empty()) return image && image->sprite;
    // Set before the attempt, so an unreadable file is not tried, or logged, again.
    _read = true;
    const std::string name = _file.filename().string();
    auto picture = engine::PngCodec::ReadFile(_file);
    if (!picture || picture->empty()) {
        engine::Log::Warning("Album: {} cannot be read as a picture; skipped", name);
        return false;
    }
    SetPhoto(engine::Sprite::Create(std::make_shared<engine::Texture2D>(std::move(*picture), name), name));
    return true;
}

void AlbumPhoto::SetStars(int amount) {
    // With three stars, 5 becomes 3 and -1 becomes 0. The loop visits every star, so a lower
    // amount also switches off those lit before.
    const int n = std::clamp(amount, 0, static_cast<int>(_goldStars.size()));
    for (int i = 0; i < static_cast<int>(_goldStars.size()); ++i)
        if (auto* star = _goldStars[static_cast<size_t>(i)].get()) star->SetActive(i < n);
}

int AlbumPhoto::shownStars() const {
    int n = 0;
    for (const auto& s : _goldStars)
        if (s && s->activeSelf()) ++n;
    return n;
}

void AlbumPhoto::Open() {
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    // Loads first so that the event carries the picture even if the thumbnail had not been read
    // yet.
    LoadPhoto();
    auto* image = _photo.get();
    EventBus::OnAlbumPhotoPresentationPopupShowed.Raise(image ? image->sprite : nullptr, _photoNumber);
}
