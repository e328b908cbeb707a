#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/presentation/Album.h"
#include "game/presentation/AlbumPhotoLoader.h"
#include "game/presentation/AlbumPhotoPresentationPopup.h"
#include "game/presentation/PhotoCreationPanel.h"
#include "game/presentation/PhotoPresentationPanel.h"
#include "game/presentation/ScreenshotManager.h"
#include "game/presentation/SharePopup.h"
#include "game/rewards/AwardAccrualer.h"

// What the level's end adds to the game scene.
struct PresentationObjects {
    engine::Ref<ScreenshotManager> screenshots;
    engine::Ref<PhotoCreationPanel> creation;
    engine::Ref<PhotoPresentationPanel> presentation;
    engine::Ref<AwardAccrualer> award;
    engine::Ref<Album> album;
    engine::Ref<AlbumPhotoLoader> albumLoader;
    engine::Ref<AlbumPhotoPresentationPopup> albumPopup;
    engine::Ref<SharePopup> sharePopup;
};

// The panels of the level's end and the album that cover the screen while they are active: the
// viewfinder, the presentation panel, the album, the large photo and the share popup.
std::vector<engine::Ref<engine::GameObject>> CoveringPanels(const PresentationObjects& objects);

// The thumbnail template of the album.
inline constexpr const char* ALBUM_PHOTO_TEMPLATE = "Presentation/AlbumPhoto";

// Adds the level's end and the album to the game scene's canvas, on top of what is there:
// - "PhotoCreationPanel": the viewfinder "PhotoBorders", the camera button "PhotoCreationButton"
//   and the white "PhotoFlash", all hidden until the finish presentation asks for the photo;
// - "PhotoPresentationPanel": the sliding "PresentationPanel" with the photo frame
//   "Photography" (photo, background and gold stars), the award counters ("AwardLikesText",
//   "AwardMoneyText", "TotalMoneyText"), "PresentationShareButton", "GetX3Button" and
//   "GetMoneyButton";
// - "Album": the sliding "AlbumPanel" with its book, the thumbnails "AlbumPhoto_1", ... in the
//   order of their photo numbers, and "AlbumCloseButton"; the large photo "AlbumPhotoPopup" with
//   "AlbumShareButton" and "AlbumPhotoCloseButton";
// - "SharePopup" with "ShareSheetButton", "SaveToGalleryButton", "SharePopupCloseButton" and the
//   message line "ShareMessage".
// The album reads the data folder's photos when the scene is built.
PresentationObjects InstallPresentation(engine::GameObject& canvas);
