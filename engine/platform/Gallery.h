#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/OwnedCallback.h"

namespace engine {

enum class GalleryPermission { Denied, Granted, ShouldAsk };

// The device gallery: copies an existing image into a named album of the user's pictures
// folder. The pictures folder is $XDG_PICTURES_DIR, else ~/Pictures; headless runs use
// "<data>/Pictures" so batch play and tests never touch the user's folders. Album and file name
// must each be one plain path component.
class Gallery {
public:
    struct SaveResult {
        GalleryPermission permission = GalleryPermission::Denied;  // the state the copy ran under
        bool saved = false;                                         // the file is in the album
        std::filesystem::path destination;                          // where it went (when saved)
    };

    // Copies `source` to <pictures>/<album>/<fileName> (replacing a file of that name) when
    // permission is Granted. Denied and ShouldAsk copy nothing; a missing source or a name that
    // would leave the album logs one line and saves nothing.
    static SaveResult SaveImageToGallery(const std::filesystem::path& source, std::string_view album,
                                         std::string_view fileName);

    static GalleryPermission permission();
    // The copy itself, without its line in the platform call log.
    static SaveResult SaveImageToGalleryUnlogged(const std::filesystem::path& source, std::string_view album,
                                                 std::string_view fileName);
    static void SetPermission(GalleryPermission p);  // tests and the desktop settings
    // Asks the user; the answer (SetPermissionAnswer, Granted by default) arrives next frame and
    // becomes the permission state.
    static void RequestPermission(OwnedCallback<GalleryPermission> answer);
    static void SetPermissionAnswer(GalleryPermission p);

    static std::filesystem::path PicturesFolder();
    static void SetPicturesFolder(std::filesystem::path folder);  // empty: the default above
    // Saved destinations, in order.
    static const std::vector<std::filesystem::path>& Saved();
};

}  // namespace engine
