/*
 * Decides whether one tattoo of a pack can be used on the visitor's chosen body area, and carries
 * out its selection. Awake caches the buttons and image, then asks the event bus for the area and
 * the visitor's type; a match unlocks the item, anything else leaves it covered. Selection is
 * exclusive without the items knowing each other: the newly chosen one raises
 * OnTattooPackItemUnselected, which clears the earlier choice, and then subscribes to it itself.
 * Two flags keep the click listeners paired across Unlock, OnEnable and OnDisable.
 */
#include "game/catalog/TattooPackItem.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Log.h"
#include "game/core/CombatGameMode.h"
#include "game/core/EnumNames.h"
#include "game/core/EventBus.h"
#include "game/core/GameInstance.h"

// Any non-zero visitor type uses the girl's areas. Area 12 with skin type 1 fits both bodies,
// while area 20 with skin type 2 fits only a girl. An unlisted skin type number fits nothing.
bool TattooPackItem::FitsArea(int skinTypeNumber, int area, int visitorSkinType) {
    static constexpr std::array girlWide{15, 18, 20, 25, 26};
    static constexpr std::array boyWide{1, 5};
    const bool girl = visitorSkinType != 0;
    switch (skinTypeNumber) {
        case 1: return girl ? area >= 1 && area <= 14 : area >= 9 && area <= 19;
        case 2: return girl ? area >= 15 && area <= 27 : area >= 1 && area <= 8;
        case 3:
        case 4:
            return girl ? std::ranges::find(girlWide, area) != girlWide.end()
                        : std::ranges::find(boyWide, area) != boyWide.end();
        default: return false;
    }
}

// In packs 3 and 10, 39 and 109 become 9, 310 and 1010 become 10, and 311 and 1011 become 11;
// other numbers pass unchanged. A result maps to itself, so Select can store it and renumber it
// again at a later selection.
int TattooPackItem::Renumber(int packNumber, int n) {
    if ((packNumber == 3 || packNumber == 10) && n >= 9) {
        if (n == 39 || n == 109) return 9;
        if (n == 310 || n == 1010) return 10;
        if (n == 311 || n == 1011) return 11;
    }
    return n;
}

void TattooPackItem::Awake() {
    _selectButton = gameObject()->GetComponent<engine::ui::Button>();
    _image = gameObject()->GetComponent<engine::ui::Image>();
    if (engine::GameObject* panel = _lockPanel.get()) _lockPanelButton = panel->GetComponent<engine::ui::Button>();
    if (engine::ui::Image* check = _checkMark.get()) check->SetEnabled(false);
    CheckAvailability();
}

void TattooPackItem::CheckAvailability() {
    const auto area = EventBus::OnTattooAreaNumberGetted.TryAsk();
    const auto visitor = EventBus::OnVisitorSkinTypeNumberGetted.TryAsk();
    // Both answers are needed; without either, the item keeps its initial locked state.
    if (!area || !visitor) {
        engine::Log::Warning("Tattoo {}_{}: no body area has been chosen yet; the tattoo stays locked", _packNumber,
                             _tattooNumber);
        return;
    }
    if (FitsArea(_skinTypeNumber, *area, *visitor)) Unlock();
}

void TattooPackItem::Unlock() {
    m_locked = false;
    if (engine::GameObject* panel = _lockPanel.get()) panel->SetActive(false);
    if (engine::ui::Image* image = _image.get()) image->SetEnabled(true);
    // Awake can lead here before the item is enabled. OnEnable then adds the listener, and the
    // flag stops the two paths from adding it twice.
    if (isActiveAndEnabled() && _selectButton && !_selectListening) {
        _selectButton->onClick.AddListener<&TattooPackItem::Select>(this);
        _selectListening = true;
    }
}

void TattooPackItem::OnEnable() {
    // Listeners follow the item's life: a locked item warns, an open one selects.
    if (!m_locked && _selectButton && !_selectListening) {
        _selectButton->onClick.AddListener<&TattooPackItem::Select>(this);
        _selectListening = true;
    }
    if (_lockPanelButton && !_warningListening) {
        _lockPanelButton->onClick.AddListener<&TattooPackItem::ShowLockedWarning>(this);
        _warningListening = true;
    }
}

void TattooPackItem::OnDisable() {
    if (_selectListening && _selectButton) _selectButton->onClick.RemoveListener<&TattooPackItem::Select>(this);
    if (_warningListening && _lockPanelButton)
        _lockPanelButton->onClick.RemoveListener<&TattooPackItem::ShowLockedWarning>(this);
    _selectListening = _warningListening = false;
    // Unselecting also ends the bus subscription, so a disabled item is not left listening for the
    // next selection.
    if (_isSelected) Unselect();
}

void TattooPackItem::ShowLockedWarning() {
    engine::Log::Info("Tattoo {}_{} is locked for this body area", _packNumber, _tattooNumber);
    EventBus::OnWarningPopupShowed.Raise(WarningPopupType::TattooLocked);
}

void TattooPackItem::Select() {
    if (_isSelected || m_locked) return;
    if (CombatGameMode::Exist() && GameInstance::Exist()) {
        if (GameInstance::IsTutorialLevel()) {
            if (TutorialController* tutorial = CombatGameMode::I()->tutorialController.get())
                tutorial->ShowSelectTattoStep();
        } else if (GameInstance::IsSecondOrThirdLevel()) {
            CombatGameMode::I()->ShowTutorialSelectTatto();
        }
    }
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    _isSelected = true;
    if (engine::ui::Image* check = _checkMark.get()) check->SetEnabled(true);
    // The order matters: subscribed first, this item would receive its own event and clear the
    // selection just made.
    EventBus::OnTattooPackItemUnselected.Raise();
    EventBus::OnTattooPackItemUnselected.Subscribe<&TattooPackItem::Unselect>(this);
    _tattooNumber = Renumber(_packNumber, _tattooNumber);
    EventBus::OnTemporaryTattooNumberSetted.Raise(_packNumber, _tattooNumber, _skinTypeNumber, packNames, tattooNumber);
    EventBus::OnTattooSelectionButtonShowed.Raise();
    EventBus::OnSelectedTattooDataSetted.Raise(_tattooNumber, _packNumber, std::string(EnumName(_rarity)),
                                               std::string(EnumName(_unlockType)));
}

void TattooPackItem::Unselect() {
    EventBus::OnTattooPackItemUnselected.Unsubscribe<&TattooPackItem::Unselect>(this);
    _isSelected = false;
    if (engine::ui::Image* check = _checkMark.get()) check->SetEnabled(false);
}
