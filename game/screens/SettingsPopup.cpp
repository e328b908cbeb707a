/*
 * Runs the gear button and the settings popup behind it. OnEnable connects the buttons and the bus
 * event, and OnDisable disconnects them. Opening fades in the dimmer and pops in the panel, then a
 * coroutine pops in the rows; closing stops that coroutine and deactivates the objects when their
 * tweens complete. Both report to PopupBackButton, which isOpen and isCovered query. The gear's
 * scale follows two flags: the visibility last asked for over the bus, and whether Update found
 * the screen covered.
 */
#include "game/screens/SettingsPopup.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Wait.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/core/EventBus.h"
#include "game/screens/PopupBackButton.h"
#include "game/screens/PopupTweens.h"

namespace {
// Gives null for an unset button, which ShowPicture accepts, so a popup may lack a toggle.
engine::ui::Image* ImageOf(const engine::Ref<engine::ui::Button>& b) {
    return b ? b->gameObject()->GetComponent<engine::ui::Image>() : nullptr;
}
}  // namespace

bool SettingsPopup::ReadMuted(const char* key) {
    const auto& all = engine::PlayerPrefs::All();
    auto it = all.find(key);
    if (it == all.end()) return false;
    // The store holds values of several types; get_if tests for an integer without throwing on
    // another one.
    if (const int* v = std::get_if<int>(&it->second)) return *v != 0;
    engine::Log::Warning("Settings: \"{}\" in the preference store is not an integer; it counts as on", key);
    return false;
}

void SettingsPopup::Awake() {
    _musicImage = ImageOf(_musicButton);
    _soundsImage = ImageOf(_soundsButton);
    _hapticImage = ImageOf(_hapticButton);
    _isMuteMusic = ReadMuted(MUSIC_KEY);
    _isMuteSounds = ReadMuted(SOUNDS_KEY);
    _isMuteHaptic = ReadMuted(HAPTIC_KEY);
    ShowPicture(_musicImage.get(), 0, _isMuteMusic);
    ShowPicture(_soundsImage.get(), 2, _isMuteSounds);
    ShowPicture(_hapticImage.get(), 4, _isMuteHaptic);
    if (engine::ui::Text* t = _appVersion.get()) t->SetText("version " + engine::Application::version());
}

void SettingsPopup::OnEnable() {
    EventBus::OnSettingsButtoActivityChanged.Subscribe<&SettingsPopup::ChangeActivitySettingsButton>(this);
    if (_settingsButton) _settingsButton->onClick.AddListener<&SettingsPopup::OpenPopup>(this);
    if (_closeButton) _closeButton->onClick.AddListener<&SettingsPopup::ClosePopup>(this);
    if (_musicButton) _musicButton->onClick.AddListener<&SettingsPopup::ChangeMusicState>(this);
    if (_soundsButton) _soundsButton->onClick.AddListener<&SettingsPopup::ChangeSoundsState>(this);
    if (_hapticButton) _hapticButton->onClick.AddListener<&SettingsPopup::ChangeHapticState>(this);
    if (_privacyButton) _privacyButton->onClick.AddListener<&SettingsPopup::OpenPrivacy>(this);
}

void SettingsPopup::OnDisable() {
    EventBus::OnSettingsButtoActivityChanged.Unsubscribe<&SettingsPopup::ChangeActivitySettingsButton>(this);
    if (_settingsButton) _settingsButton->onClick.RemoveListener<&SettingsPopup::OpenPopup>(this);
    if (_closeButton) _closeButton->onClick.RemoveListener<&SettingsPopup::ClosePopup>(this);
    if (_musicButton) _musicButton->onClick.RemoveListener<&SettingsPopup::ChangeMusicState>(this);
    if (_soundsButton) _soundsButton->onClick.RemoveListener<&SettingsPopup::ChangeSoundsState>(this);
    if (_hapticButton) _hapticButton->onClick.RemoveListener<&SettingsPopup::ChangeHapticState>(this);
    if (_privacyButton) _privacyButton->onClick.RemoveListener<&SettingsPopup::OpenPrivacy>(this);
    // A popup disabled while open must be reported closed here too, since ClosePopup may not have
    // run.
    PopupBackButton::Closed(this);
}

// Pictures come in pairs, off then on: with offPicture 2, muted picks 2 and unmuted 3. A missing
// image or sprite leaves the present picture in place.
void SettingsPopup::ShowPicture(engine::ui::Image* image, int offPicture, bool muted) {
    const size_t index = static_cast<size_t>(offPicture + (muted ? 0 : 1));
    if (image && index < _gameSettingsButtonsSprites.size() && _gameSettingsButtonsSprites[index])
        image->sprite = _gameSettingsButtonsSprites[index];
}

void SettingsPopup::ChangeActivitySettingsButton(bool active) {
    // Stored before the early return, because Update reads it to bring the gear back once the
    // cover goes. A request to hide is carried out even while covered.
    _gearWanted = active;
    if (active && _gearCovered) return;  // it comes up once the screen clears
    ScaleGear(active);
}

bool SettingsPopup::isCovered() const {
    // A panel counts only while its parents are active as well; a reference that resolves to null
    // is skipped.
    for (const auto& panel : _coveringPanels)
        if (const engine::GameObject* go = panel.get(); go && go->activeInHierarchy()) return true;
    // This popup leaves itself out, so opening it does not hide its own gear.
    return PopupBackButton::AnyOpenBesides(this);
}

void SettingsPopup::Update() {
    const bool covered = isCovered();
    // Acts only on a change: ScaleGear kills the running tween, so calling it every frame would
    // keep restarting the animation.
    if (covered == _gearCovered) return;
    _gearCovered = covered;
    if (_gearWanted) ScaleGear(!covered);
}

void SettingsPopup::ScaleGear(bool shown) {
    engine::ui::Button* gear = _settingsButton.get();
    if (!gear) return;
    engine::Transform* t = gear->transform();
    engine::Tweens::Kill(t);
    if (shown) {
        // Overshoots to 1.1 in 0.5 s and settles at 1 in 0.25 s. Targeting the sequence at the
        // transform lets the Kill above find it when the gear is hidden midway.
        engine::Sequence::Create()
            .Append(engine::TransformTweens::Scale(t, 1.1f, 0.5f))
            .Append(engine::TransformTweens::Scale(t, 1.0f, 0.25f))
            .SetTarget(t);
    } else {
        engine::TransformTweens::Scale(t, 0.0f, 0.1f);
    }
}

bool SettingsPopup::isOpen() const { return PopupBackButton::IsOpen(this); }

void SettingsPopup::OpenPopup() {
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    engine::ui::Image* background = _background.get();
    engine::ui::RectTransform* popup = _popup.get();
    if (background) {
        // A close just before may still be fading out, and its completion deactivates this object;
        // the tween is killed before the object is switched on again.
        engine::Tweens::Kill(background);
        background->gameObject()->SetActive(true);
        PopupTweens::FadeInDimmer(background);
    }
    if (popup) {
        engine::Tweens::Kill(popup);
        popup->gameObject()->SetActive(true);
        PopupTweens::PopIn(popup);
    }
    // Opening again restarts the row animation; without the stop, two coroutines would animate the
    // same rows.
    StopCoroutine(_popIn);
    _popIn = StartCoroutine(PopInButtons());
    engine::Log::Info("Popup opened: SettingsPopup");
    PopupBackButton::Opened(this, "SettingsPopup", [this] { ClosePopup(); });
}

// The rows start 0.1 s apart, from 0.3 s on, and the close button follows last: with five rows it
// starts about 0.9 s after opening. A row that resolves to null still takes its turn in the
// timing.
engine::Routine SettingsPopup::PopInButtons() {
    co_await engine::Wait(0.3f);
    for (const auto& button : _gameSettingsButtons) {
        if (engine::ui::RectTransform* rt = button.get()) PopupTweens::PopIn(rt, 0.1f);
        co_await engine::Wait(0.1f);
    }
    co_await engine::Wait(0.1f);
    if (engine::ui::Button* close = _closeButton.get()) PopupTweens::PopIn(close->transform());
}

void SettingsPopup::ClosePopup() {
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    // Stopped before the closing tweens start, or it could go on popping in rows and the close
    // button while the panel shrinks.
    StopCoroutine(_popIn);
    PopupBackButton::Closed(this);
    if (engine::ui::Image* background = _background.get()) {
        engine::Tweens::Kill(background);
        // The callback runs after this method has returned, so it holds a Ref and checks it again
        // in case the image has gone by then.
        engine::Ref<engine::ui::Image> ref = background;
        engine::ui::UiTweens::Fade(background, 0, 0.1f).OnComplete([ref] {
            if (engine::ui::Image* b = ref.get()) b->gameObject()->SetActive(false);
        });
    }
    if (engine::ui::Button* close = _closeButton.get()) {
        engine::Tweens::Kill(close->transform());
        PopupTweens::PopOut(close->transform());
    }
    if (engine::ui::RectTransform* popup = _popup.get()) {
        engine::Tweens::Kill(popup);
        engine::Ref<engine::ui::RectTransform> ref = popup;
        // The list is copied so that the callback does not depend on this component still being
        // there when the panel has shrunk.
        auto buttons = _gameSettingsButtons;
        PopupTweens::PopOut(popup).OnComplete([ref, buttons] {
            // Ready for the next pop-in, also when the close came while they were popping in.
            for (const auto& b : buttons)
                if (engine::ui::RectTransform* rt = b.get()) {
                    // A row still growing would overwrite the zero scale set next.
                    engine::Tweens::Kill(rt);
                    rt->SetLocalScale({0, 0, 0});
                }
            if (engine::ui::RectTransform* p = ref.get()) p->gameObject()->SetActive(false);
        });
    }
    engine::Log::Info("Popup closed: SettingsPopup");
}

// The event carries no value: the owner flips its own setting and this copy is flipped alongside,
// so the two agree only if both started from the same stored state. Saving has to follow the
// event, as the owner writes the new value while handling it.
void SettingsPopup::ChangeMusicState() {
    _isMuteMusic = !_isMuteMusic;
    ShowPicture(_musicImage.get(), 0, _isMuteMusic);
    EventBus::OnMusicStateChanged.Raise();
    engine::PlayerPrefs::Save();  // the owner has stored it: keep it even if the app is killed
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    engine::Log::Info("Settings: music {}", _isMuteMusic ? "off" : "on");
}

void SettingsPopup::ChangeSoundsState() {
    _isMuteSounds = !_isMuteSounds;
    ShowPicture(_soundsImage.get(), 2, _isMuteSounds);
    EventBus::OnSoundsStateChanged.Raise();
    engine::PlayerPrefs::Save();  // the owner has stored it: keep it even if the app is killed
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    engine::Log::Info("Settings: sounds {}", _isMuteSounds ? "off" : "on");
}

void SettingsPopup::ChangeHapticState() {
    _isMuteHaptic = !_isMuteHaptic;
    ShowPicture(_hapticImage.get(), 4, _isMuteHaptic);
    EventBus::OnHapticStateChanged.Raise();
    engine::PlayerPrefs::Save();  // the owner has stored it: keep it even if the app is killed
    // Raised after the state event, so the new vibration setting is already in force when this tap
    // asks for its pulse.
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    engine::Log::Info("Settings: vibration {}", _isMuteHaptic ? "off" : "on");
}

void SettingsPopup::OpenPrivacy() {
    // With no address configured the button does nothing; a failed opening is only logged, and the
    // popup stays as it is.
    if (_privacyURL.empty()) return;
    if (!engine::Browser::OpenURL(_privacyURL)) engine::Log::Warning("Settings: the privacy page was not opened");
}
