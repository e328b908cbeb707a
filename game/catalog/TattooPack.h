#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/catalog/UiConfetti.h"

// One pack button of the pack bar: its price, the buying panel that covers it while it is locked,
// and the purchase. A bought pack is remembered in the preference store under the pack object's
// name + "_Pack" for good.
class TattooPack : public engine::Component {
public:
    enum class UnlockType { standart_free = 0, specific_currency = 1 };

    TattooPack() = default;
    TattooPack(const TattooPack& o)
        : engine::Component(o),
          _unlockType(o._unlockType),
          _price(o._price),
          _buyingPanel(o._buyingPanel),
          _buyingButton(o._buyingButton),
          _priceText(o._priceText),
          _confettiFx(o._confettiFx) {}

    // The preference key of this pack: its object's name + "_Pack".
    std::string KEY() const;
    // Bought in this run or an earlier one.
    bool bought() const;
    bool locked() const { return _unlockType == UnlockType::specific_currency && !bought(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The buy button: spends the price when the balance covers it, otherwise offers the
    // rewarded-money gift.
    void BuyPack();
    // true: the purchase's unlock routine (panel, confetti, money, key); false: only uncovers.
    void UnlockWithParticle(bool withConfetti);

    // Scene settings.
    UnlockType _unlockType = UnlockType::standart_free;
    int _price = 0;
    engine::Ref<engine::GameObject> _buyingPanel;
    engine::Ref<engine::ui::Button> _buyingButton;
    engine::Ref<engine::ui::Text> _priceText;
    engine::Ref<UiConfetti> _confettiFx;

private:
    engine::Routine UnlockRoutine();
    bool _listening = false;
    bool _unlocking = false;
};
