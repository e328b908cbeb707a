/*
 * Turns the level's grade into stars, likes and money when the component is enabled, then shows
 * each amount with its own sound, effects or count-up. The amounts sit in shared fields that the
 * accrual routines and the deposit read later, so the panel must be enabled before they start.
 * Nothing here chains the three accruals or the deposit: the caller sets their order. The deposit
 * is the step that changes the wallet, and its routine raises the level-finished event last.
 */
#include "game/rewards/AwardAccrualer.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>

#include "engine/core/ForcedDraws.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Wait.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/catalog/Wallet.h"
#include "game/core/CombatGameMode.h"
#include "game/core/EventBus.h"
#include "game/core/LevelPrefs.h"
#include "game/library/meta/Item.h"
#include "game/library/ui/UIResVFXBunchAsync.h"

using engine::TransformTweens;

namespace {

// The whole number a counter text shows; a counter that shows something else counts from 0.
int ShownNumber(const engine::ui::Text* text) {
    // The whole string must parse: "120" gives 120, while "120 $", an empty text or a number too
    // big for int gives 0.
    if (!text) return 0;
    const std::string& s = text->text();
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return 0;
    return value;
}

void Activate(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}

void PlayFx(const engine::Ref<UiConfetti>& fx) {
    if (UiConfetti* f = fx.get()) {
        f->gameObject()->SetActive(true);
        f->Play();
    }
}

}  // namespace

// The braces fill `Award` in field order: money, stars, then the likes range. Reordering the
// struct's fields would silently change these rows.
AwardAccrualer::Award AwardAccrualer::AwardFor(TattooBeatAccuracyAccuracy accuracy) {
    switch (accuracy) {
        case TattooBeatAccuracyAccuracy::Good: return {150, 3, 1000, 1300};
        case TattooBeatAccuracyAccuracy::Medium: return {100, 2, 600, 800};
        case TattooBeatAccuracyAccuracy::Bad: return {50, 1, 200, 400};
        case TattooBeatAccuracyAccuracy::Awful: return {25, 0, 50, 100};
    }
    // A value outside the four grades gets the struct's defaults, with likes drawn from 10 to 99.
    return {};
}

// With a Good grade and 4 levels counted, the draw gives 1000 to 1299 and the bonus adds 12, so
// the result lies between 1012 and 1311.
int AwardAccrualer::LikesFor(const Award& award, int levelCount) {
    return engine::ForcedDraws::Exclusive("likes", award.likesFrom, award.likesTo) + 3 * levelCount;
}

// Each enable draws the likes again, so the amount can differ after the panel is switched off and
// on.
void AwardAccrualer::OnEnable() { CalculateAward(); }

void AwardAccrualer::OnDisable() {
    _likesTween.Kill();
    _moneyTween.Kill();
}

void AwardAccrualer::CalculateAward() {
    // Without a grade (no scoring singleton) the level counts as flawless, like the tutorial.
    const auto accuracy = CombatGameMode::Exist() ? CombatGameMode::I()->accuracy() : TattooBeatAccuracyAccuracy::Good;
    const int levelCount = engine::PlayerPrefs::GetInt(LevelPrefs::LEVEL_COUNT_KEY, LevelPrefs::DEFAULT_LEVEL_COUNT);
    Award award = AwardFor(accuracy);
    const int raw = static_cast<int>(accuracy);
    // For a grade outside 0 to 3, money and stars keep the values already in the fields, while the
    // likes still come from the default range.
    if (raw >= 0 && raw <= 3) {
        _amountMoney = award.money;
        _amountStars = award.stars;
    }
    _amountLikes = LikesFor(award, levelCount);
}

// Counts from the number now shown to `to`. The running value lives on the heap because both
// lambdas outlive this call, and the text is held by a `Ref` so that a destroyed label is skipped.
// A null text gives an empty tween.
engine::Tween AwardAccrualer::CountText(engine::ui::Text* text, int to, float duration) {
    if (!text) return {};
    engine::Ref<engine::ui::Text> ref = text;
    auto value = std::make_shared<float>(static_cast<float>(ShownNumber(text)));
    return engine::Tweens::To([value] { return *value; },
                              [value, ref](float v) {
                                  *value = v;
                                  // The cast drops the fraction, so a count up to 150 shows 149
                                  // until the tween reaches its end value.
                                  if (engine::ui::Text* t = ref.get()) t->SetText(std::to_string(static_cast<int>(v)));
                              },
                              static_cast<float>(to), duration)
        .SetTarget(text);
}

void AwardAccrualer::AccrueLikes() { StartCoroutine(LikesRoutine()); }

// Runs in step with the counter: the icon grows while the number climbs, then shrinks as the
// explosion plays. With the default duration of 1.15 s the likes are stored about 2.45 s after the
// start (0.15 + 1.15 + 1.15).
engine::Routine AwardAccrualer::LikesRoutine() {
    EventBus::OnEffectsSoundCalled.Raise(AudioEffect::AccrueHeartsTextValue, 0.75f);
    co_await engine::Wait(0.15);
    PlayFx(_likesAccrueFx);
    if (auto* icon = _likesIcon.get()) TransformTweens::Scale(icon, 1.15f, _accrueDuration);
    _likesTween = CountText(_awardLikesText.get(), _amountLikes, _accrueDuration);
    co_await engine::Wait(_accrueDuration);
    if (auto* icon = _likesIcon.get()) TransformTweens::Scale(icon, 1.0f, 0.1f);
    PlayFx(_likesExplosionFx);
    co_await engine::Wait(_accrueDuration);
    // Keyed like the stars and the photo: the level being played, 1 on a fresh install.
    const int level = engine::PlayerPrefs::GetInt(LevelPrefs::LEVEL_NUMBER_KEY, LevelPrefs::DEFAULT_LEVEL_NUMBER);
    engine::PlayerPrefs::SetInt(LIKES_KEY_PREFIX + std::to_string(level), _amountLikes);
}

void AwardAccrualer::AccrueStars() { StartCoroutine(StarsRoutine()); }

// Lays out the background stars one by one, then lights the earned ones over them 0.1 s apart.
// With no stars earned, no sound is raised and the second loop does nothing.
engine::Routine AwardAccrualer::StarsRoutine() {
    for (const auto& star : _backgroundStars) {
        Activate(star, true);
        co_await engine::Wait(0.1);
    }
    co_await engine::Wait(0.1);
    switch (_amountStars) {
        case 3: EventBus::OnEffectsSoundCalled.Raise(AudioEffect::ThreeStar, 1.0f); break;
        case 2: EventBus::OnEffectsSoundCalled.Raise(AudioEffect::TwoStar, 1.0f); break;
        case 1: EventBus::OnEffectsSoundCalled.Raise(AudioEffect::OneStar, 1.0f); break;
        default: break;
    }
    // The scene may hold fewer star objects than were earned, so the smaller count bounds the
    // index.
    const int n = std::min<int>(_amountStars, static_cast<int>(_stars.size()));
    for (int i = 0; i < n; ++i) {
        if (i > 0) co_await engine::Wait(0.1);
        Activate(_stars[static_cast<size_t>(i)], true);
    }
}

void AwardAccrualer::AccrueMoney() {
    PlayFx(_moneyAccrueFx);
    if (auto* icon = _moneyIcon.get()) {
        engine::Ref<AwardAccrualer> self = this;
        engine::Ref<engine::ui::RectTransform> iconRef = icon;
        // The completion runs after this method has returned, so it reaches the component and the
        // icon through `Ref`s and stops if the component is gone. The tripled offer appears at
        // that point: 150 money shows 450.
        TransformTweens::Scale(icon, 1.15f, _accrueDuration).OnComplete([self, iconRef] {
            AwardAccrualer* a = self.get();
            if (!a) return;
            if (auto* i = iconRef.get()) TransformTweens::Scale(i, 1.0f, 0.1f);
            PlayFx(a->_moneyExplosionFx);
            if (auto* t = a->_multipliedAwardMoneyText.get()) t->SetText(std::to_string(3 * a->_amountMoney));
        });
    } else if (auto* t = _multipliedAwardMoneyText.get()) {
        // Without an icon there is no scale tween to wait for, so the tripled amount is shown at
        // once.
        t->SetText(std::to_string(3 * _amountMoney));
    }
    _moneyTween = CountText(_awardMoneyText.get(), _amountMoney, _accrueDuration);
}

void AwardAccrualer::DepositMoneyWithAnim(bool isMultipliedX3) {
    if (_deposited) {
        engine::Log::Warning("The level's award is already paid; a second deposit is ignored");
        return;
    }
    // Set before the routine starts, since the payment comes almost two seconds later and a second
    // tap in between must already be refused.
    _deposited = true;
    if (UiConfetti* fx = _moneyAwardExplosionFx.get()) {
        fx->count = isMultipliedX3 ? 45 : 25;
        PlayFx(_moneyAwardExplosionFx);
    }
    StartCoroutine(DepositRoutine(isMultipliedX3));
}

// The old balance is read before anything is paid, because the counter's target is built from it:
// 200 in the wallet and a tripled 150 count up to 650. Tripling changes `_amountMoney` itself, so
// the coins, the payment and later `GetAmountMoney` calls all use the larger sum.
engine::Routine AwardAccrualer::DepositRoutine(bool isMultipliedX3) {
    const int before = Wallet::Money();
    if (isMultipliedX3) _amountMoney *= 3;
    co_await engine::Wait(0.5);
    EventBus::OnEffectsSoundCalled.Raise(AudioEffect::AccrueHearts, 1.0f);
    FlyCoins();
    co_await engine::Wait(0.8);
    const float half = _accrueDuration * 0.5f;
    CountText(_totalMoneyText.get(), before + _amountMoney, half);
    co_await engine::Wait(half);
    // Paid here rather than from the counter's completion: a counter stopped early must not lose
    // the money.
    if (Wallet* wallet = Wallet::Instance()) wallet->AddMoney(_amountMoney);
    else Wallet::SetMoney(Wallet::Money() + _amountMoney);
    engine::Log::Info("Award paid: {} money{} (balance {})", _amountMoney, isMultipliedX3 ? " (x3)" : "",
                      Wallet::Money());
    co_await engine::Wait(0.5);
    EventBus::OnFinishLevelDataSended.Raise(true);
}

void AwardAccrualer::FlyCoins() {
    engine::Transform* parent = _flyParent.get();
    engine::ui::Text* total = _totalMoneyText.get();
    engine::ui::RectTransform* from = _moneyIcon.get();
    // The coins are decoration: if a scene reference or the template is missing they are skipped
    // and the payment goes on.
    if (!parent || !total || !from || _flyIconTemplate.empty()) return;
    engine::GameObject* go = engine::GameObject::Create("CoinsFly", parent);
    go->AddComponent<engine::ui::RectTransform>()->Stretch();
    auto* bunch = go->AddComponent<ZelkoTools::UIResVFXBunchAsync>();
    bunch->ResVFXAsyncAddressablePath = _flyIconTemplate;
    // One icon for every ten coins, at least one (the library caps the bunch at twelve).
    ZelkoTools::Item coins("currency", "money", std::max(1, _amountMoney / 10));
    // The bunch flies from the award's money icon to the wallet text. An award of 25 gives 2
    // coins, and one below 10 still gives 1.
    bunch->Init(&coins, _flyIconSprite, total->transform(), from->position(), 1.0f);
}
