/*
 * Runs the end-of-level show and pays out the award. ShowPanel starts one coroutine that reveals
 * photo, likes, stars, money and buttons step by step, calling the AwardAccrualer for the
 * counting. The two money buttons share _moneyPressed: a press sets it and locks both, and it is
 * cleared only when the rewarded ad cannot be shown or is not watched to the end. The coroutine
 * reads the same flag, because the x3 button already works while the show is still running.
 */
#include "game/presentation/PhotoPresentationPanel.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Wait.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/ads/AdsManager.h"
#include "game/core/EventBus.h"
#include "game/core/EnumNames.h"
#include "game/core/LevelPrefs.h"

using engine::TransformTweens;
using engine::ui::UiTweens;

namespace {
// Gives null both for an unset reference and for an object without a Button, so the callers' null
// checks cover either case.
engine::ui::Button* ButtonOf(const engine::Ref<engine::ui::RectTransform>& rt) {
    auto* r = rt.get();
    return r ? r->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
}
}  // namespace

void PhotoPresentationPanel::Awake() {
    _shareButton = ButtonOf(_shareButtonRect);
    _getButton = ButtonOf(_getButtonRect);
    _getInsteadButton = ButtonOf(_getInsteadButtonRect);
}

void PhotoPresentationPanel::OnEnable() {
    EventBus::OnPresentationPanelShowed.Subscribe<&PhotoPresentationPanel::ShowPanel>(this);
    if (auto* b = _shareButton.get()) b->onClick.AddListener<&PhotoPresentationPanel::Share>(this);
    if (auto* b = _getButton.get()) b->onClick.AddListener<&PhotoPresentationPanel::GetMultipliedMoney>(this);
    if (auto* b = _getInsteadButton.get()) b->onClick.AddListener<&PhotoPresentationPanel::GetMoney>(this);
}

void PhotoPresentationPanel::OnDisable() {
    EventBus::OnPresentationPanelShowed.Unsubscribe<&PhotoPresentationPanel::ShowPanel>(this);
    if (auto* b = _shareButton.get()) b->onClick.RemoveListener<&PhotoPresentationPanel::Share>(this);
    if (auto* b = _getButton.get()) b->onClick.RemoveListener<&PhotoPresentationPanel::GetMultipliedMoney>(this);
    if (auto* b = _getInsteadButton.get()) b->onClick.RemoveListener<&PhotoPresentationPanel::GetMoney>(this);
    // These two buttons carry endless pulses, which would otherwise outlive the panel's being
    // disabled.
    if (auto* rt = _getButtonRect.get()) engine::Tweens::Kill(rt);
    if (auto* rt = _shareButtonRect.get()) engine::Tweens::Kill(rt);
}

// Grows from the current scale to `up`, then settles at 1 within 0.1 s. The object must arrive
// with zero scale for this to look like a pop; with the defaults it takes 0.35 s.
void PhotoPresentationPanel::Pop(engine::ui::RectTransform* rt, float up, float upTime) {
    if (!rt) return;
    rt->gameObject()->SetActive(true);
    engine::Sequence::Create()
        .Append(TransformTweens::Scale(rt, up, upTime))
        .Append(TransformTweens::Scale(rt, 1.0f, 0.1f))
        .SetTarget(rt);
}

// Loops until the tweens of `rt` are killed. Start it only after Pop has finished, since both
// change the scale.
void PhotoPresentationPanel::StartPulse(engine::ui::RectTransform* rt, bool inElastic) {
    if (!rt) return;
    auto pulse = TransformTweens::PunchScale(rt, {0.1f, 0.1f, 0}, 1.0f, 1, 1.0f);
    if (inElastic) pulse.SetEase(engine::Ease::InElastic);
    pulse.SetLoops(-1, engine::LoopType::Restart);
}

void PhotoPresentationPanel::ShowPanel() {
    // The flag is not reset, so the show and its award counting run once per panel, however often
    // the event is raised.
    if (_shown) return;
    _shown = true;
    StartCoroutine(ShowPanelRoutine());
}

// With d = 0.25 the steps fall at: slide-in 0.1 s, print enlarged 0.6 s, likes 0.7 s, print back
// to size 1.95 s, stars and share button 2.1 s, money 3.1 s, x3 button 4.1 s, confetti 4.5 s,
// plain button 5.5 s. A changed wait shifts all the later steps.
engine::Routine PhotoPresentationPanel::ShowPanelRoutine() {
    const float d = _panelAnimDuration;
    // Both money buttons wait until they have popped in.
    SetMoneyButtons(false);
    if (auto* shots = _screenshotManager.get())
        if (auto photo = shots->currentPhoto())
            if (auto* image = _photo.get()) image->sprite = photo;
    co_await engine::Wait(0.1);

    if (auto* award = _awardAccrualer.get()) award->gameObject()->SetActive(true);
    if (auto* panel = _panel.get()) {
        panel->gameObject()->SetActive(true);
        UiTweens::AnchorPosX(panel, static_cast<float>(_targetPanelXPos), d);
    }
    // Twice the slide's duration: the panel arrives after d and rests for another d.
    co_await engine::Wait(2 * d);

    if (auto* frame = _photography.get()) TransformTweens::Scale(frame, 1.1f, d);
    co_await engine::Wait(0.1);

    AwardAccrualer* award = _awardAccrualer.get();
    if (award) award->AccrueLikes();
    co_await engine::Wait(1.25);

    if (auto* frame = _photography.get()) {
        TransformTweens::Scale(frame, 1.0f, 0.1f);
        UiTweens::AnchorPosY(frame, static_cast<float>(_targetPhotographyYPos), 0.1f);
    }
    co_await engine::Wait(0.15);

    if ((award = _awardAccrualer.get())) award->AccrueStars();
    Pop(_shareButtonRect.get());
    co_await engine::Wait(1);

    Pop(_moneyPanel.get());
    if ((award = _awardAccrualer.get())) award->AccrueMoney();
    co_await engine::Wait(1);

    StartPulse(_shareButtonRect.get(), false);
    Pop(_getButtonRect.get());
    // From here the x3 button takes presses, 1.4 s before the plain one appears, so the rest of
    // the routine has to allow for a press already made.
    if (auto* b = _getButton.get()) b->SetInteractable(true);
    if (auto* text = _getAmountRewardMoneyText.get())
        if ((award = _awardAccrualer.get())) text->SetText(std::to_string(award->GetAmountMoney()));
    co_await engine::Wait(0.25);

    EventBus::OnEffectsSoundCalled.Raise(AudioEffect::Confetti, 1.0f);
    co_await engine::Wait(0.15);

    for (const auto& c : _confetti)
        if (UiConfetti* fx = c.get()) fx->Play();
    EventBus::OnSingleHapticCalled.Raise(HapticType::Success);
    // The pop begun at 4.1 s ends at 4.45 s, just before this pulse at 4.5 s. After a press the
    // button must stay still, so no pulse is started.
    if (!_moneyPressed) StartPulse(_getButtonRect.get(), true);
    co_await engine::Wait(1);

    Pop(_getInsteadButtonRect.get(), 1.05f, 0.35f);
    // A press on the tripled money while this ran keeps both buttons off until its ad is over.
    if (auto* b = _getInsteadButton.get()) b->SetInteractable(!_moneyPressed);
    engine::Log::Info("Photo panel ready: {} star(s), {} like(s), {} money", award ? award->amountStars() : 0,
                      award ? award->amountLikes() : 0, award ? award->GetAmountMoney() : 0);
}

void PhotoPresentationPanel::Share() {
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    // No photo number is kept here, unlike in the album's popup; the saved level number tells the
    // share popup which photo is meant.
    const int level = engine::PlayerPrefs::GetInt(LevelPrefs::LEVEL_NUMBER_KEY, LevelPrefs::DEFAULT_LEVEL_NUMBER);
    EventBus::OnSharePopupShowed.Raise(SharePopupCallPath::finish_level, level);
}

void PhotoPresentationPanel::SetMoneyButtons(bool on) {
    if (auto* b = _getButton.get()) b->SetInteractable(on);
    if (auto* b = _getInsteadButton.get()) b->SetInteractable(on);
}

void PhotoPresentationPanel::GetMoney() {
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    _moneyPressed = true;
    SetMoneyButtons(false);
    if (auto* rt = _getButtonRect.get()) {
        // Killing a pulse midway leaves the button at some odd size, hence the reset to full
        // scale.
        engine::Tweens::Kill(rt);
        rt->SetLocalScale(engine::Vector3::one());
    }
    engine::Log::Info("Money taken plainly");
    if (auto* award = _awardAccrualer.get()) award->DepositMoneyWithAnim(false);
}

void PhotoPresentationPanel::GetMultipliedMoney() {
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    _moneyPressed = true;
    SetMoneyButtons(false);
    if (auto* rt = _getButtonRect.get()) {
        engine::Tweens::Kill(rt);
        rt->SetLocalScale(engine::Vector3::one());
    }
    // The ad's callback can come after this panel is destroyed, so it holds a reference to check
    // rather than a bare `this`.
    engine::Ref<PhotoPresentationPanel> self = this;
    const EResultCode result = AdsManager::ShowRewarded(
        gameObject(),
        [self](bool watched) {
            if (PhotoPresentationPanel* p = self.get()) p->OnRewardedFinished(watched);
        },
        X3_PLACEMENT);
    // A refused ad is handled here and not in the callback: the player gets a warning and may
    // still take the plain money or try again.
    if (result != EResultCode::OK) {
        engine::Log::Warning("The x3 ad cannot be shown ({}); both money buttons work again",
                             static_cast<int>(result));
        EventBus::OnWarningPopupShowed.Raise(WarningPopupType::AdsAreNotLoaded);
        ReenableButtons();
    }
}

// Only an ad watched to the end pays the multiplied sum. Otherwise nothing is deposited and the
// choice is open again.
void PhotoPresentationPanel::OnRewardedFinished(bool watched) {
    if (watched) {
        EventBus::OnWarningPopupHided.Raise();
        if (auto* award = _awardAccrualer.get()) award->DepositMoneyWithAnim(true);
    } else {
        engine::Log::Info("The x3 ad was not watched to the end; no bonus, both money buttons work again");
        ReenableButtons();
    }
}

// Undoes what a press did: clears the flag, unlocks both buttons and restarts the pulse the press
// had killed. The press also reset the scale to 1, so the new pulse starts from full size.
void PhotoPresentationPanel::ReenableButtons() {
    _moneyPressed = false;
    SetMoneyButtons(true);
    StartPulse(_getButtonRect.get(), true);
}
