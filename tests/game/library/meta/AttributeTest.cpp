/*
 * Tests attributes, the modifiers that change them, and the effects and skills that deliver those
 * modifiers. An attribute set holds values with a range; a modifier adds, multiplies or sets.
 * Effects are parsed from JSON, queued on a controller by id and take hold on its next tick, and a
 * timed one is undone when it ends. Skills hand their effects to an ally and an enemy controller,
 * and a trigger zone applies modifiers directly. The effect and skill factories need the
 * configuration singleton to exist, so the fixture creates it before anything is activated.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"
#include "game/library/meta/ASkill.h"
#include "game/library/meta/ApplyAttributeMFsOnTrigger2D.h"
#include "game/library/meta/AttributeModifiersStatics.h"
#include "game/library/meta/AttributeSet.h"
#include "game/library/meta/CircleTrigger2D.h"
#include "game/library/meta/EffectAttrbuteMF.h"
#include "game/library/meta/EffectObjectBase.h"
#include "game/library/meta/EffectStatics.h"
#include "game/library/meta/EffectsController.h"
#include "game/library/meta/JsonConfig.h"
#include "game/library/foundation/Configs.h"
#include "game/library/meta/SkillStatics.h"

using namespace ZelkoTools;
using MT = AttributeModifier::EModifierType;
using MF = AttributeModifier::EPayloadFlags;

namespace {
// The JSON payloads below write this id as a literal 1, so both have to change together.
constexpr int HP = 1;

// Builds an object whose set has one attribute with the range 0 to 100. The default of 90 leaves
// only 10 of headroom, so an ADD of 20 runs into the maximum.
AttributeSet* MakeUnit(const char* name, float current = 90) {
    auto* set = engine::GameObject::Create(name)->AddComponent<AttributeSet>();
    set->AddAttribute({HP, 0, 100, current});
    return set;
}
}  // namespace

TEST(AttributeModifier, ApplyingClampsOrWidensTheRange) {
    engine::testing::Harness h;
    struct Case {
        AttributeModifier mf;
        float current, min, max;
    };
    // From 90, adding 20 gives 110: with CLAMP the value stops at 100, without it the maximum
    // grows to 110. Likewise -120 gives -30, which either stops at 0 or pulls the minimum down to
    // -30.
    for (const Case& c : std::vector<Case>{
             {{HP, MT::ADD, 20, MF::CLAMP}, 100, 0, 100},
             {{HP, MT::ADD, 20}, 110, 0, 110},
             {{HP, MT::ADD, -120, MF::CLAMP}, 0, 0, 100},
             {{HP, MT::ADD, -120}, -30, -30, 100},
             {{HP, MT::MULTIPLY, 0.5f}, 45, 0, 100},
             {{HP, MT::MULTIPLY, 0}, 90, 0, 100},  // refused, yet the application succeeds
             {{HP, MT::SET, 7}, 7, 0, 100},
         }) {
        // A fresh unit for each row, since a row without CLAMP may leave a widened range behind.
        AttributeSet* unit = MakeUnit("unit");
        SCOPED_TRACE(c.mf.ToString());
        EXPECT_TRUE(unit->ApplyAttributeModifier(c.mf));
        Attribute a = unit->GetAttribute(HP);
        EXPECT_FLOAT_EQ(a.currentValue, c.current);
        EXPECT_FLOAT_EQ(a.minValue, c.min);
        EXPECT_FLOAT_EQ(a.maxValue, c.max);
    }
    EXPECT_TRUE(h.LogContains("Multiply attribute bu 0 is not allowed yet:)"));
}

TEST(AttributeModifier, CombineAndRevert) {
    engine::testing::Harness h;
    auto combined = AttributeModifiersStatics::Combine({HP, MT::ADD, 5}, {HP, MT::ADD, 3, MF::CRIT});
    // Values of the same kind add up, and a flag on either side carries over to the result.
    EXPECT_EQ(combined, AttributeModifier(HP, MT::ADD, 8, MF::CRIT));
    // Multiplying scales the addition, 5 * 2, and the result stays an ADD.
    EXPECT_EQ(AttributeModifiersStatics::Combine({HP, MT::ADD, 5}, {HP, MT::MULTIPLY, 2}), AttributeModifier(HP, MT::ADD, 10));
    EXPECT_EQ(AttributeModifiersStatics::Combine({HP, MT::ADD, 5}, {HP, MT::SET, 2}), AttributeModifier());
    EXPECT_TRUE(h.LogContains("Don't allow to combine SET type Attribute Modifiers!"));
    // Modifiers of different attributes cannot be merged, and the default modifier stands for that
    // refusal.
    EXPECT_EQ(AttributeModifiersStatics::Combine({HP, MT::ADD, 5}, {2, MT::ADD, 2}), AttributeModifier());

    std::vector<AttributeModifier> list{{HP, MT::ADD, 1}, {HP, MT::ADD, 2}};
    // The list is folded onto the first modifier, 3 + 1 + 2; a null list leaves that modifier as
    // it was.
    EXPECT_EQ(AttributeModifiersStatics::Combined({HP, MT::ADD, 3}, &list).value, 6);
    EXPECT_EQ(AttributeModifiersStatics::Combined({HP, MT::ADD, 3}, nullptr).value, 3);

    // The inverse of a factor is its reciprocal, 1 / 4, and the flags are kept.
    EXPECT_EQ(AttributeModifiersStatics::Revert({HP, MT::MULTIPLY, 4, MF::CLAMP}), AttributeModifier(HP, MT::MULTIPLY, 0.25f, MF::CLAMP));
    EXPECT_EQ(AttributeModifiersStatics::Revert({HP, MT::ADD, 7}), AttributeModifier(HP, MT::ADD, -7));
    // Zero has no reciprocal, so the value stays 0 and the case is logged.
    EXPECT_EQ(AttributeModifiersStatics::Revert({HP, MT::MULTIPLY, 0}).value, 0);
    EXPECT_TRUE(h.LogContains("Multiply value is 0!"));
    // A SET does not know the value it replaced, so it comes back unchanged.
    EXPECT_EQ(AttributeModifiersStatics::Revert({HP, MT::SET, 9}), AttributeModifier(HP, MT::SET, 9));
    EXPECT_TRUE(h.LogContains("Unable to generate Revert for AttributeModifier type: SET"));
}

TEST(AttributeModifier, StackingOrderMatters) {
    engine::testing::Harness h;
    AttributeSet* addFirst = MakeUnit("a", 10);
    addFirst->ApplyAttributeModifier({HP, MT::ADD, 5});
    addFirst->ApplyAttributeModifier({HP, MT::MULTIPLY, 2});
    AttributeSet* multiplyFirst = MakeUnit("b", 10);
    multiplyFirst->ApplyAttributeModifier({HP, MT::MULTIPLY, 2});
    multiplyFirst->ApplyAttributeModifier({HP, MT::ADD, 5});
    // (10 + 5) * 2 = 30 against 10 * 2 + 5 = 25.
    EXPECT_FLOAT_EQ(addFirst->GetAttributeValue(HP), 30);
    EXPECT_FLOAT_EQ(multiplyFirst->GetAttributeValue(HP), 25);

    // A SET in the middle wipes what came before it.
    AttributeSet* withSet = MakeUnit("c", 10);
    // The value runs 10, 15, 1, 3.
    for (AttributeModifier mf : {AttributeModifier(HP, MT::ADD, 5), AttributeModifier(HP, MT::SET, 1), AttributeModifier(HP, MT::MULTIPLY, 3)})
        withSet->ApplyAttributeModifier(mf);
    EXPECT_FLOAT_EQ(withSet->GetAttributeValue(HP), 3);
}

TEST(AttributeSet, AddSetRemoveAndRefusals) {
    engine::testing::Harness h;
    AttributeSet* unit = MakeUnit("unit");
    std::vector<AttributeModifier> seen;
    unit->e_onAttributeChange.Subscribe([&](Attribute, AttributeModifier mf) { seen.push_back(mf); });
    // Id 0 is refused because it marks an absent attribute, which is also what a lookup of a
    // removed id returns at the end of this test.
    EXPECT_FALSE(unit->AddAttribute({0, 0, 1, 1}));
    EXPECT_FALSE(unit->AddAttribute({HP, 0, 1, 1}));
    EXPECT_TRUE(h.LogContains("Already has attribute: 1"));
    // Unlike adding, setting replaces an existing attribute whole, its range included.
    EXPECT_TRUE(unit->SetAttribute({HP, 0, 10, 5}));
    EXPECT_FLOAT_EQ(unit->GetAttributeValue(HP), 5);
    EXPECT_EQ(seen.back(), AttributeModifier());  // adding reports the default modifier

    // The default modifier names no attribute and is turned away, as is one for an id that the set
    // lacks.
    EXPECT_FALSE(unit->ApplyAttributeModifier({}));
    EXPECT_FALSE(unit->ApplyAttributeModifier({2, MT::ADD, 1}));
    EXPECT_TRUE(h.LogContains("There is not atribute in set: 2"));

    // A listener may rewrite the modifier before it lands.
    unit->e_onPreAttributeChange.Subscribe([](AttributeModifier& mf) { mf.value *= 2; });
    // The listener doubles 1 to 2, so 5 becomes 7, still under the maximum of 10. The later event
    // must report the rewritten 2, not the 1 passed in.
    EXPECT_TRUE(unit->ApplyAttributeModifier({HP, MT::ADD, 1, MF::CLAMP}));
    EXPECT_FLOAT_EQ(unit->GetAttributeValue(HP), 7);
    EXPECT_FLOAT_EQ(seen.back().value, 2);

    // The repeated id 2 is logged and skipped, and the loop still goes on to add 3.
    unit->AddAttributes({{2, 0, 1, 1}, {2, 0, 1, 1}, {3, 0, 1, 1}});
    EXPECT_FALSE(unit->HasAttribute(HP));  // the list replaces the whole map
    EXPECT_TRUE(unit->HasAttribute(3));
    EXPECT_TRUE(h.LogContains("Unable to add attribute 2 -> skip..."));
    // An empty list is refused before the map is replaced: attribute 3 is still there to be
    // removed below.
    unit->AddAttributes({});
    EXPECT_TRUE(h.LogContains("Bad attributes list parameter!"));
    EXPECT_TRUE(unit->RemoveAttribute(3));
    EXPECT_FALSE(unit->RemoveAttribute(3));
    EXPECT_EQ(unit->GetAttribute(3).id, 0);
}

TEST(EffectAttrbuteMF, PayloadParsing) {
    struct Case {
        const char* text;
        AttributeModifier mf;
    };
    // The type may be a name or its number, so 2 reads as MULTIPLY, and flags may be names joined
    // by commas or a combined number, here 5. Spaces around a field do not matter. A payload that
    // cannot be read gives the default modifier, which a set refuses.
    for (const Case& c : std::vector<Case>{
             {"3|ADD|10", {3, MT::ADD, 10}},
             {"3|MULTIPLY|1.5|CLAMP", {3, MT::MULTIPLY, 1.5f, MF::CLAMP}},
             {"3|2|1.5|CLAMP,FIRE", {3, MT::MULTIPLY, 1.5f, MF::CLAMP | MF::FIRE}},
             {"3|SET|-4|5", {3, MT::SET, -4, MF::CLAMP | MF::FIRE}},
             {" 3 | ADD | 10 ", {3, MT::ADD, 10}},
             {"3|ADD", {}},             // two fields: no effect
             {"x|ADD|10", {}},          // id not an integer
             {"3|PLUS|10", {}},         // unknown type
             {"3|ADD|ten", {}},         // value not a number
             {"3|ADD|10|HOT", {}},      // unknown flag
             {"3|ADD|10|CLAMP|x", {3, MT::ADD, 10}},  // flags read only with exactly four fields
             {"", {}},
         }) {
        // The quotes make an empty or space-padded payload visible in a failure message.
        EXPECT_EQ(EffectAttrbuteMF::ParsePayload(c.text), c.mf) << '"' << c.text << '"';
    }
}

namespace {
// Gives each test a unit at 50, a controller acting on it and a small effect config. The harness
// is declared first, so it is built before the other members and destroyed after them.
struct EffectsFixture : ::testing::Test {
    engine::testing::Harness h;
    std::shared_ptr<const EffectsConfig> config;
    EffectsController* controller = nullptr;
    AttributeSet* unit = nullptr;
    int added = 0;

    void SetUp() override {
        // The type is written both as a name and as a number. "heal" has duration 0 and so acts
        // instantly, and the second payload of "freeze" has too few fields on purpose.
        auto c = LoadJsonConfig<EffectsConfig>(R"({"allEffects":[
            {"id":"haste","type":"ATTRIBUTE_MODIFIER","duration":2,"payload":["1|ADD|10"]},
            {"id":"heal","type":0,"duration":0,"payload":["1|ADD|5|CLAMP"]},
            {"id":"freeze","type":0,"duration":1,"payload":["1|SET|0","1|ADD"]},
            {"id":"boom","type":"SPAWN_OBJECT","payload":["fx_boom"]},
            {"id":"other","type":"PLACEHOLDER"}]})");
        ASSERT_TRUE(c);
        config = std::make_shared<const EffectsConfig>(*c);
        Configs::I();  // the factories need the configuration singleton
        unit = MakeUnit("unit", 50);
        controller = engine::GameObject::Create("effects")->AddComponent<EffectsController>();
        controller->BeginPlay(config, {unit});
        // Counts add events, not active effects; the two differ when an effect stacks.
        controller->e_onEffectAdd.Subscribe([this](std::shared_ptr<AEffect>) { ++added; });
    }
};
}  // namespace

TEST_F(EffectsFixture, TheSameTimedEffectTwiceStacksItsDuration) {
    controller->ActivateEffect(nullptr, "haste");
    controller->ActivateEffect(nullptr, "haste");
    EXPECT_FLOAT_EQ(unit->GetAttributeValue(HP), 50);  // queued until the next tick
    // Both activations are taken up in this tick: 2 + 2 = 4 s of duration, less 0.5, leaves 3.5.
    // The second lengthens the running effect and does not add another 10.
    controller->Tick(0.5f);
    ASSERT_EQ(controller->ActiveEffects().size(), 1u);
    EXPECT_FLOAT_EQ(unit->GetAttributeValue(HP), 60);  // applied once
    EXPECT_FLOAT_EQ(controller->GetEffect("haste")->RemainedDuration, 3.5f);
    EXPECT_EQ(added, 2);
    // 3.5 s of the 4 have passed, so the stacked effect still holds where a single one would have
    // ended.
    controller->Tick(3.0f);
    EXPECT_FLOAT_EQ(unit->GetAttributeValue(HP), 60);
    // The remaining time reaches exactly zero here, and that already counts as expired.
    controller->Tick(0.5f);
    EXPECT_TRUE(controller->ActiveEffects().empty());
    EXPECT_FLOAT_EQ(unit->GetAttributeValue(HP), 50);  // reverted
}

TEST_F(EffectsFixture, AnInstantEffectActsOnceAndIsNeverReverted) {
    controller->ActivateEffect(nullptr, "heal");
    controller->Tick(0.1f);
    EXPECT_EQ(added, 1);
    EXPECT_TRUE(controller->ActiveEffects().empty());
    // A further tick would show a late revert as 50 instead of 55.
    controller->Tick(0.1f);
    EXPECT_FLOAT_EQ(unit->GetAttributeValue(HP), 55);
}

TEST_F(EffectsFixture, RemovalIsQueuedAndRevertsOnlyOnce) {
    controller->ActivateEffect(nullptr, "haste");
    controller->Tick(0.1f);
    controller->RemoveEffectById("haste");
    // The run also outlasts the 2 s duration, so two reasons to remove the effect meet. Reverting
    // for each would leave 40 instead of 50.
    controller->Tick(5.0f);  // removed by id and expired in the same tick
    EXPECT_FLOAT_EQ(unit->GetAttributeValue(HP), 50);
    controller->RemoveEffectById("haste");
    EXPECT_TRUE(h.LogContains("Unable to remove effect with id: haste -> There is no such effect!"));
}

TEST_F(EffectsFixture, SetModifiersStayAfterRemovalAndBrokenPayloadsDoNothing) {
    // Its broken second payload must not keep the SET in the first from working.
    controller->ActivateEffect(nullptr, "freeze");
    controller->Tick(0.1f);
    EXPECT_FLOAT_EQ(unit->GetAttributeValue(HP), 0);
    controller->Tick(1.0f);
    EXPECT_TRUE(controller->ActiveEffects().empty());
    EXPECT_FLOAT_EQ(unit->GetAttributeValue(HP), 0);  // SET is not undone
    // None of these three may yield an effect: a type without one, an id not in the config and an
    // empty id. The count stays at the 1 from "freeze".
    controller->ActivateEffect(nullptr, "other");
    controller->ActivateEffect(nullptr, "missing");
    controller->ActivateEffect(nullptr, "");
    controller->Tick(0.1f);
    EXPECT_EQ(added, 1);
}

namespace {
// Stands in the spawned template and records each start, so that the test can find the object an
// effect created.
struct SpawnProbe : EffectObjectBase {
    // Static, so it outlives a test; the test that uses it clears it first.
    static inline std::vector<engine::Ref<SpawnProbe>> started;
    void BeginPlay(engine::GameObject* a_instigator) override {
        // The base runs first, so the instigator is already in place when the probe is listed.
        EffectObjectBase::BeginPlay(a_instigator);
        started.emplace_back(this);
    }
};
}  // namespace

TEST_F(EffectsFixture, SpawnEffectsPlaceTheirTemplateAtTheInstigator) {
    SpawnProbe::started.clear();
    engine::Assets::RegisterTemplate("fx_boom", [](engine::GameObject& root) { root.AddComponent<SpawnProbe>(); });
    auto* caster = engine::GameObject::Create("caster");
    caster->transform()->SetPosition({3, 4, 0});
    controller->ActivateEffect(caster, "boom");
    EXPECT_TRUE(SpawnProbe::started.empty());  // not awaited
    // The spawn finishes on some later frame, so the test steps until the probe reports itself,
    // for at most one second.
    ASSERT_TRUE(h.RunUntil([] { return !SpawnProbe::started.empty(); }, 1.0));
    SpawnProbe* probe = SpawnProbe::started[0].get();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->m_instigator.get(), caster);
    EXPECT_FLOAT_EQ(probe->transform()->position().x, 3);
    EXPECT_FLOAT_EQ(probe->transform()->position().y, 4);
}

TEST_F(EffectsFixture, ASkillFiresAllyAndEnemyEffectsThenCoolsDown) {
    // The id appears twice on purpose: the repeat is logged and the first entry, with cooldown 4,
    // wins.
    auto skills = LoadJsonConfig<SkillsConfig>(R"({"data":[
        {"id":"rally","cooldown":4,"allyEffects":["haste"],"enemyEffects":["freeze"]},
        {"id":"rally","cooldown":9}]})");
    ASSERT_TRUE(skills);
    EXPECT_TRUE(h.LogContains("Duplicates consumable info in config! rally"));
    AttributeSet* enemy = MakeUnit("enemy", 80);
    auto* enemies = engine::GameObject::Create("enemyEffects")->AddComponent<EffectsController>();
    enemies->BeginPlay(config, {enemy});

    auto skill = SkillStatics::GetSkillImplementation("rally", &*skills);
    ASSERT_TRUE(skill);
    EXPECT_FLOAT_EQ(skill->data.cooldown, 4);
    skill->Use(nullptr, controller, enemies);
    EXPECT_FLOAT_EQ(skill->CooldownRemainedPercent(), 1);
    // Using the skill only queues its effects, so each controller needs a tick before the units
    // change.
    controller->Tick(0.1f);
    enemies->Tick(0.1f);
    // The ally gets "haste", 50 + 10, and the enemy gets "freeze", which sets 80 to 0.
    EXPECT_FLOAT_EQ(unit->GetAttributeValue(HP), 60);
    EXPECT_FLOAT_EQ(enemy->GetAttributeValue(HP), 0);
    skill->Update(1);
    // One of the 4 s has passed, which leaves 3 / 4.
    EXPECT_FLOAT_EQ(skill->CooldownRemainedPercent(), 0.75f);

    EXPECT_EQ(SkillStatics::GetSkillImplementation("", &*skills), nullptr);
    // Without the singleton both factories return null, even for ids they know.
    Configs::Destroy(true);
    EXPECT_EQ(SkillStatics::GetSkillImplementation("rally", &*skills), nullptr);
    EXPECT_EQ(EffectStatics::Implementation("haste", config.get()), nullptr);
    Configs::I();
    // An unknown id still gives a skill, but one with empty data, whereas an empty id gives null.
    // A caller that checks only for null will not notice a misspelt id.
    auto unknown = SkillStatics::GetSkillImplementation("nope", &*skills);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->ID(), "");
}

TEST(ApplyAttributeMFsOnTrigger2D, AppliesItsModifiersToEachSetThatEnters) {
    engine::testing::Harness h;
    auto* zone = engine::GameObject::Create("zone")->AddComponent<ApplyAttributeMFsOnTrigger2D>();
    // The order of the list is the order of application, and the first argument becomes the scale
    // of the zone.
    zone->Init(2.0f, std::vector<AttributeModifier>{{HP, MT::ADD, -10}, {HP, MT::MULTIPLY, 2}});
    EXPECT_FLOAT_EQ(zone->transform()->localScale().x, 2);

    AttributeSet* unit = MakeUnit("walker", 50);
    auto* body = unit->gameObject()->AddComponent<CircleTrigger2D>();
    body->radius = 0.5f;
    // At distance 5 the two circles are well apart, so the first step must change nothing.
    unit->transform()->SetPosition({5, 0, 0});
    h.Step();
    EXPECT_FLOAT_EQ(unit->GetAttributeValue(HP), 50);
    unit->transform()->SetPosition({2.4f, 0, 0});  // 2 + 0.5 reaches it
    h.Step(3);
    // (50 - 10) * 2 = 80. The walker stays inside for three steps, so applying on each of them
    // would give a different value.
    EXPECT_FLOAT_EQ(unit->GetAttributeValue(HP), 80);  // once on entering, in order
    unit->transform()->SetPosition({5, 0, 0});
    h.Step();
    unit->transform()->SetPosition({0, 0, 0});
    h.Step();
    // Leaving and coming back counts as a new entry: (80 - 10) * 2 = 140. Neither modifier clamps,
    // so the value may pass the original maximum of 100.
    EXPECT_FLOAT_EQ(unit->GetAttributeValue(HP), 140);

    // A collider without an attribute set is ignored.
    auto* rock = engine::GameObject::Create("rock")->AddComponent<CircleTrigger2D>();
    (void)rock;
    // No check follows; the step only has to get through with the rock present.
    h.Step();
}
