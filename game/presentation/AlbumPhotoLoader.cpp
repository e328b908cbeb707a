#include "game/presentation/AlbumPhotoLoader.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/assets/PngCodec.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene3d/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LevelPrefs.h"
#include "game/presentation/PhotoFiles.h"

void AlbumPhotoLoader::Awake() {
    std::vector<PhotoFiles::Entry> loaded;
    for (const auto& entry : PhotoFiles::List(engine::Application::persistentDataPath())) {
        // A file gone since the listing, cut short or not a PNG is skipped with one line; the
        // file itself is left as it is. Its pixels are read once it is seen.
        if (!PhotoFiles::LooksLikePicture(entry.path)) {
            engine::Log::Warning("Album: {} cannot be read as a picture; skipped", entry.path.filename().string());
            continue;
        }
        loaded.push_back(entry);
    }
    if (engine::GameObject* notice = _emptyNotice.get()) notice->SetActive(loaded.empty());
    engine::GameObject* prefab = engine::Assets::GetTemplate(_albumPhotoPrefab);
    engine::Transform* parent = _photosParent.get();
    if (!prefab || !parent) {
        if (!loaded.empty())
            engine::Log::Error("Album: no thumbnail template '{}' or container; {} photo(s) not shown", _albumPhotoPrefab,
                               loaded.size());
        return;
    }
    for (size_t i = 0; i < loaded.size(); ++i) {
        engine::GameObject* go = engine::GameObject::Instantiate(prefab, parent);
        if (!go) continue;
        go->SetName("AlbumPhoto_" + std::to_string(i + 1));
        if (auto* rt = go->GetComponent<engine::ui::RectTransform>()) {
            const int col = static_cast<int>(i) % std::max(1, _columns);
            const int row = static_cast<int>(i) / std::max(1, _columns);
            const float x = (static_cast<float>(col) - (static_cast<float>(_columns) - 1) * 0.5f) * _cellSize.x;
            rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
            rt->SetAnchoredPosition({x, -_cellSize.y * (static_cast<float>(row) + 0.5f)});
        }
        go->SetActive(true);
        auto* photo = go->GetComponent<AlbumPhoto>();
        if (!photo) continue;
        photo->SetPhotoFile(loaded[i].path);
        photo->SetPhotoNumber(loaded[i].number);
        photo->SetStars(engine::PlayerPrefs::GetInt(LevelPrefs::STARS_KEY_PREFIX + std::to_string(loaded[i].number), 0));
        _thumbnails.push_back(photo);
    }
    // The container grows with the rows so that a scroll view can move over all of them.
    if (auto* content = dynamic_cast<engine::ui::RectTransform*>(parent)) {
        const int rows = (static_cast<int>(_thumbnails.size()) + std::max(1, _columns) - 1) / std::max(1, _columns);
        content->SetSizeDelta({content->sizeDelta().x, _cellSize.y * static_cast<float>(rows)});
    }
    engine::Log::Info("Album loaded: {} photo(s)", _thumbnails.size());
}

void AlbumPhotoLoader::LateUpdate() { LoadVisibleRows(); }

void AlbumPhotoLoader::LoadVisibleRows() {
    auto* content = dynamic_cast<engine::ui::RectTransform*>(_photosParent.get());
    auto* viewport = content ? dynamic_cast<engine::ui::RectTransform*>(content->parent()) : nullptr;
    if (!content || !viewport || _thumbnails.empty() || !(_cellSize.y > 0)) return;
    // The container hangs from the viewport's top and scrolls up: its offset is how far down the
    // view has moved. The row just below the view is read ahead so that a scroll shows it whole.
    const float top = std::max(0.0f, content->anchoredPosition().y);
    const float bottom = top + viewport->rect().height + _cellSize.y;
    const int columns = std::max(1, _columns);
    for (size_t i = 0; i < _thumbnails.size(); ++i) {
        AlbumPhoto* photo = _thumbnails[i].get();
        if (!photo || photo->photoRead()) continue;
        const float rowTop = _cellSize.y * static_cast<float>(static_cast<int>(i) / columns);
        if (rowTop + _cellSize.y > top && rowTop < bottom) photo->LoadPhoto();
    }
}
