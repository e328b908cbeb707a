/*
 * Runs the pack bar as a small state machine driven by event bus messages and button clicks.
 * ShowBar brings up the pack list, ShowOpenedPack swaps it for one pack's tattoos, and from there
 * the player either returns to the list or confirms a tattoo, which publishes the choice and
 * closes the bar. Three flags (pack opened, confirm button shown, tattoo confirmed) decide which
 * taps count while animations are still running. The numbers of the picked tattoo arrive by
 * separate events and are stored until SelectTattoo sends them out.
 */
#include "game/catalog/TattooPacksSelector.h"

#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/analytics/AppMetricaEventSender.h"
#include "game/catalog/TattooPackItem.h"
#include "game/core/CombatGameMode.h"
#include "game/core/EventBus.h"
#include "game/core/GameInstance.h"

using engine::Ref;
using engine::TransformTweens;
using engine::Tweens;
using engine::ui::RectTransform;
using engine::ui::UiTweens;

namespace {

constexpr engine::Ease kBarEase = engine::Ease::InOutQuart;

// Both singletons have to exist before CombatGameMode::I() is used. Tutorial() can still give null
// when no controller is set, so its callers test the result.
bool TutorialRuns() { return CombatGameMode::Exist() && GameInstance::Exist(); }

TutorialController* Tutorial() { return TutorialRuns() ? CombatGameMode::I()->tutorialController.get() : nullptr; }

// Pops a button in: to 1.1 over `duration`, then to 1 over half of it.
void PopIn(engine::Transform* t, float duration, float delay = 0) {
    if (!t) return;
    // The second tween starts later from a callback, so the transform is held through a Ref and
    // tested again there. With a duration of 0.4 the whole pop takes 0.6, not counting the delay.
    Ref<engine::Transform> ref = t;
    TransformTweens::Scale(t, 1.1f, duration).SetDelay(delay).OnComplete([ref, duration] {
        if (ref) TransformTweens::Scale(ref.get(), 1.0f, duration / 2);
    });
}

}  // namespace

// Finds the buttons on the rects' objects. This has to happen before OnEnable, which skips a
// button that is still null and would leave it without a listener.
void TattooPacksSelector::Awake() {
    auto take = [](const Ref<RectTransform>& rect) -> engine::ui::Button* {
        return rect ? rect->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
    };
    _returnToPacksButton = take(_returnToPacksButtonRect);
    _tattooSelectionButton = take(_tattooSelectionButtonRect);
}

void TattooPacksSelector::Start() {
    // The layout used while a banner ad is on screen.
    _showPacksPosition = 138;
    // Height an opened pack slides to in ShowOpenedPack; the value above is the one ShowPacks uses
    // for the list.
    _showOpenedPackPosition = 120;
    if (_returnToPacksButtonRect) _returnToPacksButtonRect->SetAnchoredPosition({0, 160});
    if (_tattooSelectionButtonRect) _tattooSelectionButtonRect->SetAnchoredPosition({0, 160});
}

void TattooPacksSelector::OnEnable() {
    EventBus::OnTattooPacksBarShowed.Subscribe<&TattooPacksSelector::ShowBar>(this);
    EventBus::OnTattooSelectionButtonShowed.Subscribe<&TattooPacksSelector::ShowTattooSelectionButton>(this);
    EventBus::OnTemporaryTattooNumberSetted.Subscribe<&TattooPacksSelector::SetPackAndTattooNumbers>(this);
    EventBus::OnSelectedTattooDataSetted.Subscribe<&TattooPacksSelector::SetSelectedTattooData>(this);
    EventBus::OnTattooPackNumberGetted.Subscribe<&TattooPacksSelector::GetPackNumber>(this);
    EventBus::OnTattooNumberGetted.Subscribe<&TattooPacksSelector::GetTattooNumber>(this);
    EventBus::OnTattoPackColorNamesGetted.Subscribe<&TattooPacksSelector::GetColorName>(this);
    EventBus::OnTattoPackTattoColorIndex.Subscribe<&TattooPacksSelector::GetColorTattoIndex>(this);
    // Guards the button listeners against being added twice, since a doubled listener would run
    // its handler twice per click. OnDisable clears the flag.
    if (_listening) return;
    if (_returnToPacksButton) _returnToPacksButton->onClick.AddListener<&TattooPacksSelector::ReturnToPacks>(this);
    if (_tattooSelectionButton) _tattooSelectionButton->onClick.AddListener<&TattooPacksSelector::SelectTattoo>(this);
    _listening = true;
}

// Mirrors OnEnable: a subscription added there needs its counterpart here, or the bus would go on
// calling a disabled selector.
void TattooPacksSelector::OnDisable() {
    EventBus::OnTattooPacksBarShowed.Unsubscribe<&TattooPacksSelector::ShowBar>(this);
    EventBus::OnTattooSelectionButtonShowed.Unsubscribe<&TattooPacksSelector::ShowTattooSelectionButton>(this);
    EventBus::OnTemporaryTattooNumberSetted.Unsubscribe<&TattooPacksSelector::SetPackAndTattooNumbers>(this);
    EventBus::OnSelectedTattooDataSetted.Unsubscribe<&TattooPacksSelector::SetSelectedTattooData>(this);
    EventBus::OnTattooPackNumberGetted.Unsubscribe<&TattooPacksSelector::GetPackNumber>(this);
    EventBus::OnTattooNumberGetted.Unsubscribe<&TattooPacksSelector::GetTattooNumber>(this);
    EventBus::OnTattoPackColorNamesGetted.Unsubscribe<&TattooPacksSelector::GetColorName>(this);
    EventBus::OnTattoPackTattoColorIndex.Unsubscribe<&TattooPacksSelector::GetColorTattoIndex>(this);
    // This clears every listener of the return button, including those added elsewhere, while the
    // confirm button loses just the selector's own.
    if (_returnToPacksButton) _returnToPacksButton->onClick.RemoveAllListeners();
    if (_tattooSelectionButton) _tattooSelectionButton->onClick.RemoveListener<&TattooPacksSelector::SelectTattoo>(this);
    _listening = false;
}

void TattooPacksSelector::SetBarActive(bool active) {
    // The fields have different types, so they are cast to their common base to share one loop.
    // The selector's own object is not switched here, which lets it go on hearing the bus while
    // the bar is hidden.
    for (engine::Component* c : {static_cast<engine::Component*>(_packsBackground.get()),
                                 static_cast<engine::Component*>(_packsContainer.get()),
                                 static_cast<engine::Component*>(_openedPacksContainer.get()),
                                 static_cast<engine::Component*>(_returnToPacksButtonRect.get()),
                                 static_cast<engine::Component*>(_tattooSelectionButtonRect.get())})
        if (c) c->gameObject()->SetActive(active);
}

void TattooPacksSelector::ShowBar() {
    // Starts a new round: while this flag is set, packs do not open, the return button does
    // nothing and the confirm button stays away.
    _isTattooConfirmed = false;
    // Has to come before the tweens below, as the parts they animate are inactive until now.
    SetBarActive(true);
    if (engine::ui::Image* background = _packsBackground.get()) UiTweens::Fade(background, 1, _animDuration);
    ShowPacks();
    if (GameInstance::IsTutorialLevel())
        if (TutorialController* tutorial = Tutorial()) tutorial->MoveNextTutorialStep(TutorialSteps::ChoosePack);
    engine::Log::Info("Pack bar shown");
}

// Unfolds the list by moving it up and widening it from scale 0. The scroll hint waits for the end
// of the unfolding and appears once per selector, even when no tooltip object is set.
void TattooPacksSelector::ShowPacks() {
    RectTransform* packs = _packsContainer.get();
    if (!packs) return;
    UiTweens::AnchorPosY(packs, static_cast<float>(_showPacksPosition), _animDuration).SetEase(kBarEase);
    Ref<TattooPacksSelector> self = this;
    TransformTweens::ScaleX(packs, 1, _animDuration).SetEase(kBarEase).OnComplete([self] {
        if (!self || self->_isScrollTooltipShowed) return;
        self->_isScrollTooltipShowed = true;
        if (engine::GameObject* tooltip = self->_scrollTooltip.get()) tooltip->SetActive(true);
    });
}

void TattooPacksSelector::HidePacks() {
    RectTransform* packs = _packsContainer.get();
    if (!packs) return;
    // Drops a show animation that may still be running, which would otherwise pull the list back
    // towards its open position. Hiding takes half the time of showing.
    Tweens::Kill(packs);
    TransformTweens::ScaleX(packs, 0, _animDuration / 2).SetEase(kBarEase);
    UiTweens::AnchorPosY(packs, static_cast<float>(_hidePacksPosition), _animDuration / 2).SetEase(kBarEase);
}

void TattooPacksSelector::ShowOpenedPack(RectTransform* openedPack) {
    // One pack at a time: a second pack tapped while the first one opens stays closed.
    if (!openedPack || _isPackOpened || _isTattooConfirmed) return;
    // Set before anything else happens, so that a further tap is turned away by the check above
    // until HideOpenedPack clears it.
    _isPackOpened = true;
    if (GameInstance::IsTutorialLevel())
        if (TutorialController* tutorial = Tutorial())
            tutorial->MoveNextTutorialStep(TutorialSteps::ChooseTatto, openedPack);
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    EventBus::OnScrollTooltipHided.Raise();
    HidePacks();
    // Remembered so that HideOpenedPack knows which pack to fold away.
    _currentOpenedPack = openedPack;

    // The items are looked up to count those that are not locked and to learn the pack number from
    // the first one; a pack without items logs as 0. With 6 items of which 2 are locked, the log
    // says 4 of 6. A count of 0 adds a warning, but the pack opens all the same.
    const auto items = openedPack->gameObject()->GetComponentsInChildren<TattooPackItem>(true);
    int open = 0;
    for (const TattooPackItem* item : items) open += item->locked() ? 0 : 1;
    const int pack = items.empty() ? 0 : items.front()->packNumber();
    engine::Log::Info("Pack {} opened ({} of {} tattoos fit this body area)", pack, open, items.size());
    if (open == 0)
        engine::Log::Warning("Pack {} has no tattoo for this body area; go back and choose another pack", pack);

    const float duration = _animDuration;
    const float y = static_cast<float>(_showOpenedPackPosition);
    // This pack may still be folding away from an earlier visit, so its old tweens are stopped
    // first. The 0.25 delay gives the list time to start closing, and the return button pops in
    // later, at 0.75.
    Tweens::Kill(openedPack);
    UiTweens::AnchorPosY(openedPack, y, duration).SetEase(kBarEase).SetDelay(0.25f);
    TransformTweens::ScaleX(openedPack, 1, duration).SetEase(kBarEase).SetDelay(0.25f);
    if (RectTransform* back = _returnToPacksButtonRect.get()) {
        Tweens::Kill(back);
        PopIn(back, duration, 0.75f);
    }
}

void TattooPacksSelector::ReturnToPacks() {
    if (!_isPackOpened || _isTattooConfirmed) return;
    HideOpenedPack();
    Ref<TattooPacksSelector> self = this;
    // The list comes back after the pack has begun to close. The flag is tested again at that
    // moment, because a pack opened during the wait must not have the list unfold over it.
    Tweens::DelayedCall(0.25f, [self] {
        if (self && !self->_isPackOpened) self->ShowPacks();
    }).SetTarget(this);
}

// Shared by returning and confirming. It folds the pack, shrinks the return button and, if shown,
// the confirm button, and resets their flags so that another pack can open. Callers that depend on
// those flags must test them before calling this.
void TattooPacksSelector::HideOpenedPack() {
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    EventBus::OnTattooPackItemUnselected.Raise();
    _isPackOpened = false;
    const float half = _animDuration / 2;
    if (RectTransform* back = _returnToPacksButtonRect.get()) {
        Tweens::Kill(back);
        TransformTweens::Scale(back, 0.0f, half);
    }
    if (_isTattooSelectionButtonShowed) {
        _isTattooSelectionButtonShowed = false;
        if (RectTransform* confirm = _tattooSelectionButtonRect.get()) {
            Tweens::Kill(confirm);
            TransformTweens::Scale(confirm, 0.0f, half);
        }
    }
    if (RectTransform* opened = _currentOpenedPack.get()) {
        Tweens::Kill(opened);
        UiTweens::AnchorPosY(opened, static_cast<float>(_hideOpenedPackPosition), half).SetEase(kBarEase);
        TransformTweens::ScaleX(opened, 0, half).SetEase(kBarEase);
    }
}

void TattooPacksSelector::ShowTattooSelectionButton() {
    // Picking another tattoo while the button is already up does not replay its pop.
    if (_isTattooSelectionButtonShowed || _isTattooConfirmed) return;
    _isTattooSelectionButtonShowed = true;
    if (RectTransform* confirm = _tattooSelectionButtonRect.get()) {
        Tweens::Kill(confirm);
        PopIn(confirm, _animDuration);
    }
}

// Keeps the latest pick; SelectTattoo later publishes the first three values through
// OnTattooNumberSetted.
void TattooPacksSelector::SetPackAndTattooNumbers(int packNumber, int tattooNumber, int tattooSkinTypeNumber,
                                                  PackNames colorNames, int colorIndex) {
    _currentPackNumber = packNumber;
    _currentTattooNumber = tattooNumber;
    _currentTattooSkinTypeNumber = tattooSkinTypeNumber;
    m_currentColorNames = colorNames;
    m_currentColorPackIndex = colorIndex;
}

// Keeps the values that SelectTattoo reports to analytics. The tattoo number comes first here but
// second in SetPackAndTattooNumbers, and as both are ints the compiler will not notice a swap.
void TattooPacksSelector::SetSelectedTattooData(int tattooNumber, int packNumber, const std::string& rarity,
                                                const std::string& unlockType) {
    _tattooNumber = tattooNumber;
    _tattooPackNumber = packNumber;
    _tattooRarity = rarity;
    _tattooUnlockType = unlockType;
}

void TattooPacksSelector::SelectTattoo() {
    // One tap series confirms once: the button keeps taking taps while it shrinks away, and a
    // button that is not shown (nothing picked, or the pack closed) confirms nothing.
    if (_isTattooConfirmed || !_isTattooSelectionButtonShowed) return;
    _isTattooConfirmed = true;
    // TutorialRuns has to be tested first, since the call goes straight through
    // CombatGameMode::I().
    if (TutorialRuns() && GameInstance::IsSecondOrThirdLevel()) CombatGameMode::I()->DisableTutorialShowSelectTattooTimer();
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    // Clears the flag that the check at the top reads, so it cannot move above that check.
    HideOpenedPack();
    if (engine::ui::Image* background = _packsBackground.get()) UiTweens::Fade(background, 0, _animDuration / 2);
    engine::Log::Info("Tattoo {}_{} confirmed (skin type {})", _currentPackNumber, _currentTattooNumber,
                      _currentTattooSkinTypeNumber);
    // The chosen numbers go out before the events that announce the sketch and the body part.
    EventBus::OnTattooNumberSetted.Raise(_currentPackNumber, _currentTattooNumber, _currentTattooSkinTypeNumber);
    EventBus::OnSketchApplyed.Raise();
    EventBus::OnVisitorBodyPartForTattooSetted.Raise();
    Ref<TattooPacksSelector> self = this;
    // Switching the objects off at once would cut the fade and the shrinking short, so the bar is
    // deactivated half a second later, if the selector still exists.
    Tweens::DelayedCall(0.5f, [self] {
        if (self) self->HideBar();
    }).SetTarget(this);
    // Reporting is optional: without a sender the choice has already been published and nothing
    // else is skipped.
    if (AppMetricaEventSender* sender = AppMetricaEventSender::Instance())
        sender->SendItemSelectEvent(ParamMap{{"tattoo_item", ParamMap{{"number", _tattooNumber},
                                                                      {"pack_number", _tattooPackNumber},
                                                                      {"rarity", _tattooRarity},
                                                                      {"unlock_type", _tattooUnlockType}}}});
}

void TattooPacksSelector::HideBar() { SetBarActive(false); }
