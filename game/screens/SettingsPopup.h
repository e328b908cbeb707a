#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene3d/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The gear button and the settings popup: music, sounds and vibration toggles (their owners flip
// and store the settings on the bus's state events; the popup keeps a copy for its pictures), the
// terms-and-privacy link and the app's version.
class SettingsPopup : public engine::Component {
public:
    static constexpr const char* MUSIC_KEY = "Music";
    static constexpr const char* SOUNDS_KEY = "Sounds";
    static constexpr const char* HAPTIC_KEY = "Haptic";

    SettingsPopup() = default;
    SettingsPopup(const SettingsPopup&) = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Hides the gear while something covers the screen, and brings it back after.
    void Update() override;

    // Handler: shows or hides the gear. While the screen is covered, showing waits for it to clear.
    void ChangeActivitySettingsButton(bool active);
    // Whether a covering panel is up or another popup is open: the gear then stays hidden.
    bool isCovered() const;

    // Buttons.
    void OpenPopup();
    void ClosePopup();
    void ChangeMusicState();
    void ChangeSoundsState();
    void ChangeHapticState();
    void OpenPrivacy();

    bool isOpen() const;
    bool isMuteMusic() const { return _isMuteMusic; }
    bool isMuteSounds() const { return _isMuteSounds; }
    bool isMuteHaptic() const { return _isMuteHaptic; }

    // Scene settings.
    engine::Ref<engine::ui::Image> _background;
    engine::Ref<engine::ui::RectTransform> _popup;
    engine::Ref<engine::ui::Button> _settingsButton, _closeButton, _musicButton, _soundsButton, _hapticButton,
        _privacyButton;
    std::string _privacyURL;
    engine::Ref<engine::ui::Text> _appVersion;
    std::vector<engine::Ref<engine::ui::RectTransform>> _gameSettingsButtons;
    // 0 music off, 1 music on, 2 sounds off, 3 sounds on, 4 vibration off, 5 vibration on.
    std::vector<std::shared_ptr<engine::Sprite>> _gameSettingsButtonsSprites;
    // Panels that cover the screen while they are active (the finish presentation, the album, ...).
    std::vector<engine::Ref<engine::GameObject>> _coveringPanels;

private:
    // A stored mute switch: any non-zero integer is muted, absent is on; a value of another type
    // is logged and counts as on, as its owner reads it.
    static bool ReadMuted(const char* key);
    void ShowPicture(engine::ui::Image* image, int offPicture, bool muted);
    engine::Routine PopInButtons();
    void ScaleGear(bool shown);

    engine::Ref<engine::ui::Image> _musicImage, _soundsImage, _hapticImage;
    bool _isMuteMusic = false, _isMuteSounds = false, _isMuteHaptic = false;
    bool _gearWanted = false;   // as the last OnSettingsButtoActivityChanged asked
    bool _gearCovered = false;  // as the last frame found the screen
    engine::RoutineHandle _popIn;
};
