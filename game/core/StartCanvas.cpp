/*
 * Runs the start screen through tweens on three scene rects. Show() animates them in and Hide()
 * shrinks them away, with `_isShowed` blocking a second Show() in between. Tapping start hides the
 * screen and then raises the events that open the level, the first stage among them. Sequences are
 * tagged with their rect through SetTarget(), so that a later Kill() on that rect can find them.
 */
#include "game/core/StartCanvas.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/core/EventBus.h"
#include "game/core/LevelPrefs.h"

using engine::TransformTweens;
using engine::ui::UiTweens;

void StartCanvas::Awake() {
    // The scene supplies only the rects; each button is looked up on its rect's own object. A
    // missing rect or button just leaves that listener out.
    if (auto* rt = _startButtonRect.get()) _startButton = rt->gameObject()->GetComponent<engine::ui::Button>();
    if (auto* rt = _albumButtonRect.get()) _albumButton = rt->gameObject()->GetComponent<engine::ui::Button>();
    if (auto* b = _startButton.get()) b->onClick.AddListener<&StartCanvas::InvokeStartLevel>(this);
    if (auto* b = _albumButton.get()) b->onClick.AddListener<&StartCanvas::ShowAlbumPanel>(this);
}

void StartCanvas::OnEnable() {
    EventBus::OnStartCanvasShowed.Subscribe<&StartCanvas::Show>(this);
    EventBus::OnMoneyPanelOnStartCanvasShowed.Subscribe<&StartCanvas::ShowMoneyPanel>(this);
    EventBus::OnMoneyPanelOnStartCanvasHided.Subscribe<&StartCanvas::HideMoneyPanel>(this);
}

void StartCanvas::OnDisable() {
    if (auto* b = _startButton.get()) b->onClick.RemoveListener<&StartCanvas::InvokeStartLevel>(this);
    if (auto* b = _albumButton.get()) b->onClick.RemoveListener<&StartCanvas::ShowAlbumPanel>(this);
    EventBus::OnStartCanvasShowed.Unsubscribe<&StartCanvas::Show>(this);
    EventBus::OnMoneyPanelOnStartCanvasShowed.Unsubscribe<&StartCanvas::ShowMoneyPanel>(this);
    EventBus::OnMoneyPanelOnStartCanvasHided.Unsubscribe<&StartCanvas::HideMoneyPanel>(this);
    // The start button's pulse has no end of its own, so it must be killed here as well as in
    // Hide().
    if (auto* rt = _startButtonRect.get()) engine::Tweens::Kill(rt);
}

void StartCanvas::Show() {
    if (_isShowed) return;
    _startInvoked = false;
    if (auto* album = _albumButtonRect.get()) {
        // Hide() leaves the album button at scale 0, so without this reset it would slide in
        // invisible.
        album->SetLocalScale(engine::Vector3::one());
        // Slides 25 units past its resting place at -100, then settles at -75, 0.6 seconds in all.
        engine::Sequence::Create()
            .Append(UiTweens::AnchorPosX(album, -100, 0.5f))
            .Append(UiTweens::AnchorPosX(album, -75, 0.1f))
            .SetTarget(album);
    }
    if (auto* start = _startButtonRect.get()) {
        // The wait and both scalings take 1.15 + 0.25 + 0.1 = 1.5 seconds. The banner is requested
        // at that point, and the pulse below is delayed by the same 1.5 seconds so that it follows
        // the entrance instead of fighting it over the scale.
        engine::Sequence::Create()
            .AppendInterval(1.15f)
            .Append(TransformTweens::Scale(start, 1.1f, 0.25f))
            .Append(TransformTweens::Scale(start, 1.0f, 0.1f))
            .AppendCallback([] { EventBus::OnBannerShowed.Raise(); })
            .SetTarget(start);
    }
    ShowMoneyPanel();
    if (auto* start = _startButtonRect.get()) {
        TransformTweens::PunchScale(start, {0.1f, 0.1f, 0}, 1.0f, 1, 1.0f)
            .SetEase(engine::Ease::InElastic)
            .SetDelay(1.5f)
            .SetLoops(-1, engine::LoopType::Restart);
    }
    EventBus::OnSettingsButtoActivityChanged.Raise(true);
    _isShowed = true;
    engine::Log::Info("Start screen shown (level {})",
                      engine::PlayerPrefs::GetInt(LevelPrefs::LEVEL_NUMBER_KEY, LevelPrefs::DEFAULT_LEVEL_NUMBER));
    // Matches exactly two finished levels, so the popup is requested on each showing while the
    // count is 2 and on none after it grows.
    if (engine::PlayerPrefs::GetInt(LevelPrefs::LEVEL_COUNT_KEY, 0) == 2) EventBus::OnRateUsPopupShowed.Raise();
}

void StartCanvas::ShowMoneyPanel() {
    auto* panel = _moneyPanelRect.get();
    if (!panel) return;
    engine::Sequence::Create()
        .Append(TransformTweens::Scale(panel, 1.1f, 0.5f))
        .Append(TransformTweens::Scale(panel, 1.0f, 0.1f))
        .SetTarget(panel);
}

void StartCanvas::HideMoneyPanel() {
    // The panel is scaled to nothing, not deactivated, which lets ShowMoneyPanel() bring it back
    // by scaling alone.
    if (auto* panel = _moneyPanelRect.get()) TransformTweens::Scale(panel, 0.0f, 0.1f);
}

void StartCanvas::Hide() {
    if (auto* start = _startButtonRect.get()) {
        // The endless pulse has to go first, or it would keep writing the scale while the button
        // shrinks.
        engine::Tweens::Kill(start);
        TransformTweens::Scale(start, 0.0f, 0.1f);
    }
    if (auto* album = _albumButtonRect.get()) {
        engine::Tweens::Kill(album);
        engine::Sequence::Create()
            .Append(UiTweens::AnchorPosX(album, 200, 0.1f))
            .Append(TransformTweens::Scale(album, 0.0f, 0.1f))
            .SetTarget(album);
    }
    HideMoneyPanel();
    EventBus::OnSettingsButtoActivityChanged.Raise(false);
    _isShowed = false;
}

void StartCanvas::InvokeStartLevel() {
    if (_startInvoked) return;
    // Set before any event goes out and left set by Hide(), so taps on the still shrinking button
    // are ignored too.
    _startInvoked = true;
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    EventBus::OnInterAdDisplayLoopedDisabled.Raise();
    Hide();
    EventBus::OnFadeCanvasEnabled.Raise();
    EventBus::OnMusicVolumeChanged.Raise(0.1f, 12.0f);
    // StageLoader answers this by turning on the area selection stage, before the visitor is told
    // to walk there.
    EventBus::OnPreStagePreparationStarted.Raise();
    EventBus::OnVisitorAnimChanged.Raise(VisitorAnimationSelectorAnimation::WalkToSelectionTattooArea);
}

void StartCanvas::ShowAlbumPanel() {
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    EventBus::OnAlbumShowed.Raise();
}
