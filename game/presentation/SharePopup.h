#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/platform/Gallery.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/SharePopupCallPath.h"

// The small popup that sends a tattoo photo to the system share sheet or copies it into the
// device gallery's album. Opened from the end-of-level presentation and from an album photo.
class SharePopup : public engine::Component {
public:
    using CallPath = SharePopupCallPath;
    static constexpr const char* ALBUM_NAME = "MyAppName";
    static constexpr const char* SHARE_SUBJECT = "My Tattoo";
    static constexpr const char* SHARE_TEXT = "Awesome Tattoo!";

    // Texts of the short message shown after an action.
    static constexpr const char* SAVED_MESSAGE = "Saved to your gallery";
    static constexpr const char* DENIED_MESSAGE = "Allow access to your photos in the settings to save";
    static constexpr const char* MISSING_MESSAGE = "This photo is no longer there";
    static constexpr const char* NOT_SAVED_MESSAGE = "The photo could not be saved";

    // "My_" + number + "Tattoo.png".
    static std::string GalleryFileName(int photoNumber);

    SharePopup() = default;
    SharePopup(const SharePopup&) = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Handlers.
    void Show(CallPath callPath, int photoNumber);
    void Hide();
    void Share();
    void SaveToGallery();

    CallPath callPath() const { return _callPath; }
    int photoNumber() const { return _photoNumber; }

    // Scene settings.
    engine::Ref<engine::GameObject> _background;
    engine::Ref<engine::ui::RectTransform> _popup;
    engine::Ref<engine::ui::RectTransform> _closeButtonRect;
    engine::Ref<engine::ui::Button> _shareButton, _saveToGalleryButton;
    // The message line shown for a moment after an action.
    engine::Ref<engine::ui::Text> _messageText;
    // The dark plate behind the message line (it fades with it).
    engine::Ref<engine::ui::Graphic> _messageBacking;

private:
    void SaveGranted(const std::filesystem::path& photo);
    void OnPermissionAnswer(engine::GalleryPermission answer);
    void SendFaceChartData(bool isShare);
    void ShowMessage(const char* text);

    engine::Ref<engine::ui::Button> _closeButton;
    CallPath _callPath = CallPath::finish_level;
    int _photoNumber = 0;
    int _pendingPhotoNumber = 0;
};
