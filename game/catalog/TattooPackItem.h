#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/EnumNames.h"
#include "game/stages/ink/PackNames.h"
#include "game/core/TutorialTattooItem.h"

// One tattoo of an opened pack: open or locked for the chosen body area and the visitor's body
// type (decided once, when the item is created), its lock panel, and its selection check mark.
// Selecting it hands its pack and tattoo numbers, skin type and inks to the pack bar.
class TattooPackItem : public engine::Component, public TutorialTattooItem {
public:
    enum class Rarity { common = 0 };
    enum class UnlockType { standard_free = 0, specific_currency = 1 };

    TattooPackItem() = default;
    TattooPackItem(const TattooPackItem& o)
        : engine::Component(o),
          _rarity(o._rarity),
          _unlockType(o._unlockType),
          _skinTypeNumber(o._skinTypeNumber),
          _packNumber(o._packNumber),
          _tattooNumber(o._tattooNumber),
          _checkMark(o._checkMark),
          _lockPanel(o._lockPanel),
          packNames(o.packNames),
          tattooNumber(o.tattooNumber) {}

    // Whether a tattoo of this skin type number fits body area `area` of a visitor whose skin
    // type number is `visitorSkinType` (0 boy, 1 or 2 girl).
    static bool FitsArea(int skinTypeNumber, int area, int visitorSkinType);
    // The number a selection reports for a tattoo of the special packs 3 and 10.
    static int Renumber(int packNumber, int tattooNumber);

    bool locked() const { return m_locked; }
    bool isSelected() const { return _isSelected; }
    bool IsLockedForTutorial() const override { return m_locked; }
    int packNumber() const { return _packNumber; }
    int currentTattooNumber() const { return _tattooNumber; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Select();
    void Unselect();

    // Scene settings.
    Rarity _rarity = Rarity::common;
    UnlockType _unlockType = UnlockType::standard_free;
    int _skinTypeNumber = 1;
    int _packNumber = 0;
    int _tattooNumber = 0;
    engine::Ref<engine::ui::Image> _checkMark;
    engine::Ref<engine::GameObject> _lockPanel;
    PackNames packNames = PackNames::first;
    int tattooNumber = 0;

private:
    void CheckAvailability();
    void Unlock();
    void ShowLockedWarning();

    engine::Ref<engine::ui::Button> _selectButton, _lockPanelButton;
    engine::Ref<engine::ui::Image> _image;
    bool _isSelected = false;
    bool m_locked = true;
    bool _selectListening = false, _warningListening = false;
};

template <>
struct EnumNames<TattooPackItem::Rarity> {
    static constexpr std::array<std::string_view, 1> names = {"common"};
};

template <>
struct EnumNames<TattooPackItem::UnlockType> {
    static constexpr std::array<std::string_view, 2> names = {"standard_free", "specific_currency"};
};
