#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/catalog/UiConfetti.h"
#include "game/stages/colour/TattooBeatAccuracyAccuracy.h"

// The end-of-level award of the photo panel: stars, likes and money from the tattoo's grade,
// counted up on screen, and the one deposit into the wallet that ends the level.
class AwardAccrualer : public engine::Component {
public:
    static constexpr const char* LIKES_KEY_PREFIX = "Amount_Likes_";  // + level number

    struct Award {
        int money = 150;
        int stars = 3;
        int likesFrom = 10, likesTo = 100;  // upper bound excluded
    };
    // The award of a grade: money, stars and the likes range before the level-count bonus.
    static Award AwardFor(TattooBeatAccuracyAccuracy accuracy);
    // Likes = a draw from the grade's range + 3 x the levels finished so far.
    static int LikesFor(const Award& award, int levelCount);

    AwardAccrualer() = default;
    AwardAccrualer(const AwardAccrualer&) = default;

    void OnEnable() override;
    void OnDisable() override;

    void AccrueLikes();
    void AccrueStars();
    void AccrueMoney();
    // Pays the award once (tripled when asked) and then ends the level; later calls are ignored.
    void DepositMoneyWithAnim(bool isMultipliedX3);
    int GetAmountMoney() const { return _amountMoney; }

    int amountStars() const { return _amountStars; }
    int amountLikes() const { return _amountLikes; }
    bool deposited() const { return _deposited; }

    // Scene settings.
    int _amountStars = 3;
    int _amountLikes = 1000;
    int _amountMoney = 150;
    float _accrueDuration = 1.15f;
    engine::Ref<engine::ui::RectTransform> _likesIcon, _moneyIcon;
    engine::Ref<engine::ui::Text> _awardLikesText, _awardMoneyText, _multipliedAwardMoneyText, _totalMoneyText;
    engine::Ref<UiConfetti> _likesAccrueFx, _likesExplosionFx, _moneyAccrueFx, _moneyExplosionFx,
        _moneyAwardExplosionFx;
    std::vector<engine::Ref<engine::GameObject>> _stars, _backgroundStars;
    // The coins that fly from the award to the wallet counter (the library's resource fly effect);
    // the bunch is made under `_flyParent` from the icon template `_flyIconTemplate`.
    engine::Ref<engine::Transform> _flyParent;
    std::string _flyIconTemplate;
    std::string _flyIconSprite;

private:
    engine::Routine LikesRoutine();
    engine::Routine StarsRoutine();
    engine::Routine DepositRoutine(bool isMultipliedX3);
    engine::Tween CountText(engine::ui::Text* text, int to, float duration);
    void CalculateAward();
    void FlyCoins();

    engine::Tween _likesTween, _moneyTween;
    bool _deposited = false;
};
