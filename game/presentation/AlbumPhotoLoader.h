#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/Sprite.h"
#include "game/presentation/AlbumPhoto.h"

// Lists the photo files of the data folder once and builds one thumbnail per photo, in the
// order of their level numbers, each with the stars its level earned. A photo is decoded only
// when its row comes into the album's view (or it is opened), not when the album is built.
class AlbumPhotoLoader : public engine::Component {
public:
    AlbumPhotoLoader() = default;
    AlbumPhotoLoader(const AlbumPhotoLoader&) = default;

    void Awake() override;
    void LateUpdate() override;
    const std::vector<engine::Ref<AlbumPhoto>>& thumbnails() const { return _thumbnails; }

    // Scene settings: the container of the thumbnails and the thumbnail's template key.
    engine::Ref<engine::Transform> _photosParent;
    std::string _albumPhotoPrefab;
    // Thumbnails are laid out in rows of `_columns`, `_cellSize` apart, from the container's top.
    int _columns = 3;
    engine::Vector2 _cellSize{300, 440};
    // Shown instead of thumbnails when there is no photo.
    engine::Ref<engine::GameObject> _emptyNotice;

private:
    // Reads the photos of the rows the container's viewport (its parent) shows.
    void LoadVisibleRows();

    std::vector<engine::Ref<AlbumPhoto>> _thumbnails;
};
