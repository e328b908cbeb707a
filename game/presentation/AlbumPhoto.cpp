#include "game/presentation/AlbumPhoto.h"

#include <algorithm>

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

void AlbumPhoto::SetStars(int amount) {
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
    auto* image = _photo.get();
    EventBus::OnAlbumPhotoPresentationPopupShowed.Raise(image ? image->sprite : nullptr, _photoNumber);
}
