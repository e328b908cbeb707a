#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/stages/ink/PackNames.h"

// The pack bar at the bottom of the sketch stage: shows the pack pages, opens a pack, keeps the
// tattoo last picked in it, answers the pack bar's queries for the later stages, and confirms the
// choice with the tattoo-selection button (once per showing of the bar).
class TattooPacksSelector : public engine::Component {
public:
    TattooPacksSelector() = default;
    TattooPacksSelector(const TattooPacksSelector& o)
        : engine::Component(o),
          _scrollTooltip(o._scrollTooltip),
          _packsContainer(o._packsContainer),
          _openedPacksContainer(o._openedPacksContainer),
          _packsBackground(o._packsBackground),
          _returnToPacksButtonRect(o._returnToPacksButtonRect),
          _tattooSelectionButtonRect(o._tattooSelectionButtonRect),
          _animDuration(o._animDuration) {}

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Handlers.
    void ShowBar();
    void ShowTattooSelectionButton();
    void SetPackAndTattooNumbers(int packNumber, int tattooNumber, int tattooSkinTypeNumber, PackNames colorNames,
                                 int colorIndex);
    void SetSelectedTattooData(int tattooNumber, int packNumber, const std::string& rarity,
                               const std::string& unlockType);
    int GetPackNumber() { return _currentPackNumber; }
    int GetTattooNumber() { return _currentTattooNumber; }
    PackNames GetColorName() { return m_currentColorNames; }
    int GetColorTattoIndex() { return m_currentColorPackIndex; }

    // Bound to each pack button, with the rectangle of that pack's opened panel.
    void ShowOpenedPack(engine::ui::RectTransform* openedPack);
    // The tattoo-selection button.
    void SelectTattoo();
    // The return-to-packs button.
    void ReturnToPacks();

    bool isPackOpened() const { return _isPackOpened; }
    bool isTattooConfirmed() const { return _isTattooConfirmed; }
    bool isTattooSelectionButtonShowed() const { return _isTattooSelectionButtonShowed; }
    engine::ui::RectTransform* currentOpenedPack() const { return _currentOpenedPack.get(); }
    int currentTattooSkinTypeNumber() const { return _currentTattooSkinTypeNumber; }

    // Scene settings.
    engine::Ref<engine::GameObject> _scrollTooltip;
    engine::Ref<engine::ui::RectTransform> _packsContainer, _openedPacksContainer;
    engine::Ref<engine::ui::Image> _packsBackground;
    engine::Ref<engine::ui::RectTransform> _returnToPacksButtonRect, _tattooSelectionButtonRect;
    float _animDuration = 0.5f;

    int _showPacksPosition = 0;
    int _hidePacksPosition = -700;
    int _showOpenedPackPosition = 0;
    int _hideOpenedPackPosition = -650;

private:
    void ShowPacks();
    void HidePacks();
    void HideOpenedPack();
    void HideBar();
    void SetBarActive(bool active);

    engine::Ref<engine::ui::Button> _returnToPacksButton, _tattooSelectionButton;
    engine::Ref<engine::ui::RectTransform> _currentOpenedPack;
    int _currentPackNumber = 0, _currentTattooNumber = 0, _currentTattooSkinTypeNumber = 0;
    PackNames m_currentColorNames = PackNames::first;
    int m_currentColorPackIndex = 0;
    int _tattooNumber = 0, _tattooPackNumber = 0;
    std::string _tattooRarity, _tattooUnlockType;
    bool _isTattooSelectionButtonShowed = false;
    bool _isScrollTooltipShowed = false;
    bool _isPackOpened = false;
    bool _isTattooConfirmed = false;
    bool _listening = false;
};
