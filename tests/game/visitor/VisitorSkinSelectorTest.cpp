/*
 * Checks how a visitor is dressed: which variants of legs, hair, earrings and the like are active,
 * and which numbered textures its materials receive. Most tests register small textures named
 * after their own keys, instantiate a visitor template, step until the loads are in, and read the
 * chosen numbers back from the texture names. Random choices are checked as ranges over many
 * seeds, remembered ones through values in PlayerPrefs. Raising the end of a level moves the
 * remembered look on, and deactivating the visitor clears its materials and ends its answers on
 * the EventBus. The remaining tests cover the level's own visitor, missing assets and the form of
 * the keys.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/Renderer.h"
#include "engine/scene3d/SkinnedMeshRenderer.h"
#include "engine/scene3d/Texture2D.h"
#include "engine/testing/Harness.h"
#include "game/content/VisitorFigure.h"
#include "game/core/EventBus.h"
#include "game/core/LevelLoader.h"
#include "game/visitor/VisitorComponents.h"
#include "game/visitor/VisitorSkinSelector.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
const std::string kGame = "Assets/AddressableAssetsResources/Game/";

std::string TemplateKey(bool girl) {
    return std::string(LevelLoader::VISITOR_PREFAB_PATH) + (girl ? "Girl_Visitor.prefab" : "Boy_Visitor.prefab");
}

// Every texture and material the dressing can ask for, each named after its key.
void RegisterVisitorAssets() {
    // Registers the numbers from..to, both ends included. The key doubles as the texture's name,
    // which is what TextureNumber reads the number back from.
    auto tex = [](const std::string& folder, int from, int to) {
        for (int n = from; n <= to; ++n) {
            const std::string key = kGame + folder + std::to_string(n) + ".png";
            engine::Assets::RegisterAsset<engine::Texture2D>(key, engine::Texture2D::Create(2, 2, engine::Color::white(), key));
        }
    };
    tex("Textures/Skin/Girl/", 1, 15);
    tex("Textures/Skin/Boy/", 1, 15);
    tex("Textures/Legs_&_Torso/", 1, 4);
    tex("Textures/Shorts/", 1, 14);
    tex("Textures/Feet/", 1, 10);
    tex("Textures/Hair/Girl/", 1, 14);
    tex("Textures/Hair/Boy/", 1, 16);
    tex("Textures/Eyes/", 1, 3);
    tex("Textures/Teeth/", 1, 3);
    // Mohawks are whole materials rather than textures; the key is again the name, so the boy hair
    // test can recognise the folder.
    for (int n = 1; n <= 5; ++n) {
        const std::string key = kGame + "Materials/Mohawk/" + std::to_string(n) + ".mat";
        engine::Assets::RegisterAsset<engine::Material>(key, std::make_shared<engine::Material>("Standard", key));
    }
}

// The number at the end of the key the material's texture was loaded from; 0 for none.
int TextureNumber(const std::shared_ptr<engine::Material>& m, const std::string& folder) {
    // A missing material and a material without a texture both give 0, which no registered texture
    // uses, as the numbers start at 1.
    auto t = m ? m->mainTexture() : nullptr;
    if (!t) return 0;
    const std::string& name = t->name();
    // A texture from another folder is reported here, but its number is still returned, so the
    // caller's checks go on.
    EXPECT_EQ(name.rfind(kGame + folder, 0), 0u) << name;
    const auto slash = name.find_last_of('/');
    // stoi stops at the first character that is not a digit, so a name ending in "/12.png" gives
    // 12.
    return std::stoi(name.substr(slash + 1));
}

// Returns an index counting from 0, or -1 when no variant is active; callers add 1 to compare with
// stored numbers. Empty references are skipped, and a second active variant is a failure.
int ActiveIndex(const std::vector<engine::Ref<GameObject>>& types) {
    int found = -1;
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i] && types[i]->activeSelf()) {
            EXPECT_EQ(found, -1) << "two variants active";
            found = static_cast<int>(i);
        }
    return found;
}

// Keeps the announced sexes in the order they arrive, true for a girl.
class Recorder : public engine::Component {
public:
    void OnEnable() override { EventBus::OnCurrentVisitorSetted.Subscribe<&Recorder::Visitor>(this); }
    void OnDisable() override { EventBus::OnCurrentVisitorSetted.Unsubscribe<&Recorder::Visitor>(this); }
    void Visitor(bool isGirl) { visitors.push_back(isGirl); }
    std::vector<bool> visitors;
};

// The Harness is a member, so it exists before SetUp registers the assets and templates and lasts
// until the test ends.
struct VisitorFixture : ::testing::Test {
    engine::testing::Harness h;
    void SetUp() override {
        RegisterVisitorAssets();
        VisitorComponents::RegisterTemplates();
    }
    // A visitor as the level makes it, dressed once its loads are in.
    VisitorSkinSelector* Make(bool girl) {
        // The prefab is only instantiated here; the frames that follow let the texture loads
        // finish, so callers can read the materials at once.
        GameObject* visitor = GameObject::Instantiate(engine::Assets::GetTemplate(TemplateKey(girl)));
        h.Step(10);
        return visitor->GetComponent<VisitorSkinSelector>();
    }
    // The level ends passed and the scene goes.
    void Finish(VisitorSkinSelector* s) {
        EventBus::OnFinishLevelDataSended.Raise(true);
        s->gameObject()->SetActive(false);
        engine::Object::Destroy(s->gameObject());
        h.Step();
    }
};

struct DressCase {
    const char* name;
    bool girl;
    // Left empty, nothing is written to PlayerPrefs, which stands for a new install and differs
    // from storing a number.
    std::optional<int> storedSkinType;
    int storedEarrings;  // 0: none stored
    int skinType;
    // Accepted skin numbers, both ends included. A skinFrom of 0 means no skin is expected and
    // skips the skin, torso and feet texture checks.
    int skinFrom, skinTo;
    int earringsShown;  // counting from 1
};

// Each row is dressed with twelve seeds, so random choices are held to their ranges while the
// stored ones must come out the same every time. The earrings have three variants, and a stored 3
// shows the first one again.
TEST_F(VisitorFixture, DressingDrawsWithinTheRulesOfEachVisitor) {
    const DressCase cases[] = {
        {"first girl of an install", true, std::nullopt, 0, 1, 1, 9, 1},
        {"girl of skin type 2", true, 2, 2, 2, 11, 14, 2},
        {"stored earring equal to the variant count wraps to 1", true, 1, 3, 1, 1, 9, 1},
        {"girl of an unknown skin type keeps her stored type", true, 3, 0, 3, 0, 0, 1},
        {"boy", false, std::nullopt, 0, 0, 1, 14, 1},
    };
    for (const auto& c : cases)
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            // The fixture lives through all rows and seeds, so values left by the previous visitor
            // must go before this one's are stored.
            PlayerPrefs::DeleteAll();
            engine::Random::Seed(seed);
            const std::string n = c.girl ? "Girl_Visitor(Clone)" : "Boy_Visitor(Clone)";
            if (c.storedSkinType) PlayerPrefs::SetInt("girl_skin_type_number", *c.storedSkinType);
            // The key ends in the instance's name, "(Clone)" included, so girls and boys remember
            // their accessories separately. The girl's skin type has a key without a name.
            if (c.storedEarrings) PlayerPrefs::SetInt("earrings_number" + n, c.storedEarrings);
            VisitorSkinSelector* s = Make(c.girl);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->isGirlPrefab(), c.girl);
            EXPECT_EQ(s->skinTypeNumber(), c.skinType);
            EXPECT_EQ(ActiveIndex(s->_earringsType) + 1, c.earringsShown);
            const int skin = TextureNumber(s->_skinMaterial, c.girl ? "Textures/Skin/Girl/" : "Textures/Skin/Boy/");
            const int legs = ActiveIndex(s->_legsType);
            // Skin type 1 has bare legs: the first leg variant shares the skin material itself,
            // and the feet use the same number as the skin.
            if (c.girl && c.skinType == 1) {
                EXPECT_EQ(legs, 0);
                EXPECT_EQ(s->_legsType[0]->GetComponent<engine::SkinnedMeshRenderer>()->sharedMaterial(), s->_skinMaterial);
                EXPECT_EQ(s->feetTextureNumber(), skin);
            } else if (c.girl && c.skinType == 2) {
                EXPECT_EQ(legs, 2);
                // Skins 11 to 14 pair with leg textures 1 to 4, so skin 12 expects legs 2 and,
                // from the table below, feet 7.
                EXPECT_EQ(TextureNumber(s->_legsMaterial, "Textures/Legs_&_Torso/"), skin - 10);
                const int feet[] = {3, 7, 8, 10};
                EXPECT_EQ(s->feetTextureNumber(), feet[skin - 11]);
            } else if (c.girl) {
                // Straight to the rest of the look: no skin, no legs, no feet texture number.
                EXPECT_EQ(legs, -1);
                EXPECT_EQ(ActiveIndex(s->_torsoType), -1);
                EXPECT_EQ(s->feetTextureNumber(), 0);
            } else {
                // A boy wears shorts, so the first leg variant, the bare one, must not be chosen.
                // The shorts' texture is free within 1 to 14, while the feet follow from the skin:
                // skin 3 expects feet 6.
                EXPECT_GE(legs, 1);
                const int shorts = TextureNumber(s->_legsMaterial, "Textures/Shorts/");
                EXPECT_GE(shorts, 1);
                EXPECT_LE(shorts, 14);
                const int feet[] = {8, 10, 6, 7, 7, 6, 9, 6, 5, 8, 8, 2, 3, 4};
                EXPECT_EQ(s->feetTextureNumber(), feet[skin - 1]);
            }
            if (c.skinFrom) {
                EXPECT_GE(skin, c.skinFrom);
                EXPECT_LE(skin, c.skinTo);
                EXPECT_EQ(ActiveIndex(s->_torsoType), 0);
                // The number the selector reports must be the one really loaded into the feet
                // material.
                EXPECT_EQ(TextureNumber(s->_feetMaterial, "Textures/Feet/"), s->feetTextureNumber());
            }
            // The feet object is shown in every row, even for the unknown skin type that gets no
            // feet texture number.
            EXPECT_TRUE(s->_feet->activeSelf());
            const int eyes = TextureNumber(s->_eyesMaterial, "Textures/Eyes/");
            const int teeth = TextureNumber(s->_teethMaterial, "Textures/Teeth/");
            EXPECT_TRUE(eyes >= 1 && eyes <= 3 && teeth >= 1 && teeth <= 3) << eyes << " " << teeth;
            if (c.girl) {
                // No hair is stored in any row, so a girl starts with the first variant, whose
                // colours are 1 and 2.
                EXPECT_EQ(ActiveIndex(s->_hairType), 0);
                const int hair = TextureNumber(s->_hairMaterial, "Textures/Hair/Girl/");
                EXPECT_TRUE(hair == 1 || hair == 2) << hair;
            }
            const int glasses = ActiveIndex(s->_glassesType);
            // No glasses at all, index -1, passes as well. Variants 1 and 2 must have the first
            // colour of the list and variant 3 a different one.
            EXPECT_LE(glasses, 3);
            if (glasses == 1 || glasses == 2) { EXPECT_EQ(s->_glassesMaterial->GetColor("_Color"), s->_glassesColor[0]); }
            if (glasses == 3) { EXPECT_NE(s->_glassesMaterial->GetColor("_Color"), s->_glassesColor[0]); }
            EXPECT_EQ(ActiveIndex(s->_piercingType) + 1, 1);
            // Deactivating comes first so that this visitor has let go of its events and materials
            // before the next one is made.
            s->gameObject()->SetActive(false);
            engine::Object::Destroy(s->gameObject());
            h.Step();
        }
}

// A boy's hair number runs from 1 to 11: 1 to 5 are coloured by a texture, 6 and 7 are mohawks
// with a material of their own, and 8 to 11 mean bald. Forty seeds are tried, and the counts at
// the end prove that each kind came up.
TEST_F(VisitorFixture, BoyHairIsDrawnEachTimeAndABaldBoyLoadsNoHair) {
    int bald = 0, mohawks = 0, coloured = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::Seed(seed);
        VisitorSkinSelector* s = Make(false);
        const int hair = s->hairTypeNumber();
        ASSERT_TRUE(hair >= 1 && hair <= 11);
        const int colour = TextureNumber(s->_hairMaterial, "Textures/Hair/Boy/");
        if (hair > 7) {
            ++bald;
            // Bald means no active variant and no texture in the hair material.
            EXPECT_EQ(ActiveIndex(s->_hairType), -1);
            EXPECT_EQ(colour, 0);
        } else if (hair >= 6) {
            ++mohawks;
            EXPECT_EQ(ActiveIndex(s->_hairType), hair - 1);
            ASSERT_TRUE(s->isMohawkEnabled());
            // A mohawk's look sits on its own renderer, so the material is looked up there and not
            // in _hairMaterial.
            auto m = s->mohawk()->GetComponent<engine::Renderer>()->sharedMaterial();
            ASSERT_TRUE(m);
            EXPECT_EQ(m->name.rfind(kGame + "Materials/Mohawk/", 0), 0u);
        } else {
            ++coloured;
            EXPECT_EQ(ActiveIndex(s->_hairType), hair - 1);
            // Lowest and highest colour for each coloured variant: hair 2 allows 5 to 7, and hair
            // 4 only 13.
            const int lo[] = {1, 5, 9, 13, 15}, hi[] = {3, 7, 11, 13, 16};
            EXPECT_GE(colour, lo[hair - 1]);
            EXPECT_LE(colour, hi[hair - 1]);
        }
        // Leaving clears what the dressing set, the mohawk included.
        GameObject* hairObject = s->mohawk();
        // Deactivating alone must do the clearing, as the object is destroyed only after the
        // checks. The mohawk was fetched beforehand and may be null for other hair.
        s->gameObject()->SetActive(false);
        EXPECT_FALSE(s->_hairMaterial->mainTexture());
        EXPECT_FALSE(s->_skinMaterial->mainTexture());
        EXPECT_FALSE(s->isMohawkEnabled());
        if (hairObject) { EXPECT_FALSE(hairObject->GetComponent<engine::Renderer>()->sharedMaterial()); }
        engine::Object::Destroy(s->gameObject());
        h.Step();
    }
    EXPECT_GT(bald, 0);
    EXPECT_GT(mohawks, 0);
    EXPECT_GT(coloured, 0);
}

// A passed level moves the look of that level's template one step on; a failed one leaves it. The
// girl's hair shows 1, 2, 3, then 3 again after the failed fourth level, then 1, so a stored 4
// wraps with four variants. Her skin type alternates between 1 and 2, and the boy levels in
// between do not disturb her.
TEST_F(VisitorFixture, FinishedLevelsStepTheRememberedLookOfEachTemplate) {
    struct Level {
        bool girl;
        bool passed;
        // All but the skin type count from 1. The -1 for a boy's hair is never compared, since it
        // is drawn anew each time.
        int skinType, hair, earrings, piercing;  // what the visitor of that level shows
    };
    // Girl: 4 hair variants, 3 earrings, 3 piercings. The boy's accessories step on their own.
    const Level levels[] = {
        {true, true, 1, 1, 1, 1},  {true, true, 2, 2, 2, 2},  {false, true, 0, -1, 1, 1}, {true, false, 1, 3, 1, 1},
        {true, true, 1, 3, 1, 1},  {true, true, 2, 1, 2, 2},  {false, true, 0, -1, 2, 2}, {false, true, 0, -1, 1, 1},
    };
    int i = 0;
    for (const auto& l : levels) {
        SCOPED_TRACE("level " + std::to_string(++i));
        VisitorSkinSelector* s = Make(l.girl);
        EXPECT_EQ(s->skinTypeNumber(), l.skinType);
        EXPECT_EQ(EventBus::OnVisitorSkinTypeNumberGetted.Ask(), l.skinType);
        if (l.girl) {
            EXPECT_EQ(ActiveIndex(s->_hairType) + 1, l.hair);
            // Each girl's hair variant has its own colours.
            const int colour = TextureNumber(s->_hairMaterial, "Textures/Hair/Girl/");
            // Girl hair 2 allows colours 9 and 10, hair 3 allows 12 to 14.
            const int lo[] = {1, 9, 12}, hi[] = {2, 10, 14};
            EXPECT_GE(colour, lo[l.hair - 1]);
            EXPECT_LE(colour, hi[l.hair - 1]);
        }
        EXPECT_EQ(ActiveIndex(s->_earringsType) + 1, l.earrings);
        EXPECT_EQ(ActiveIndex(s->_piercingType) + 1, l.piercing);
        // Raised while the visitor is still active, as it must be listening to move the remembered
        // numbers on.
        EventBus::OnFinishLevelDataSended.Raise(l.passed);
        // The visitor in the chair keeps answering with her own skin type.
        EXPECT_EQ(EventBus::OnVisitorSkinTypeNumberGetted.Ask(), l.skinType);
        s->gameObject()->SetActive(false);
        // Nobody answers once the visitor is inactive, even before it is destroyed; TryAsk reports
        // that as an empty result.
        EXPECT_FALSE(EventBus::OnVisitorSkinTypeNumberGetted.TryAsk());
        engine::Object::Destroy(s->gameObject());
        h.Step();
    }
    // What the next visitors would show: the last girl had skin type 2, which wraps to 1, and hair
    // 1, which moves to 2. The last boy wore earrings 1, so 2 is stored.
    EXPECT_EQ(PlayerPrefs::GetInt("girl_skin_type_number"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("hair_type_numberGirl_Visitor(Clone)"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("earrings_numberBoy_Visitor(Clone)"), 2);
}

TEST_F(VisitorFixture, TheVisitorAnnouncesItsSexBeforeItsFirstFrame) {
    // Created before the visitors, so that it is already subscribed when the first one is
    // announced.
    auto* rec = GameObject::Create("Recorder")->AddComponent<Recorder>();
    GameObject::Instantiate(engine::Assets::GetTemplate(TemplateKey(true)));
    // Instantiating alone announces nothing yet; the event comes with the following step, once for
    // each visitor.
    EXPECT_TRUE(rec->visitors.empty());
    h.Step();
    GameObject::Instantiate(engine::Assets::GetTemplate(TemplateKey(false)));
    h.Step();
    EXPECT_EQ(rec->visitors, (std::vector<bool>{true, false}));
}

TEST_F(VisitorFixture, TheLevelsVisitorIsDressedAndWalksInOnceTheCurtainOpens) {
    auto* level = GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    h.RunSeconds(1);
    GameObject* visitor = level->currentVisitor();
    ASSERT_NE(visitor, nullptr);
    auto* s = visitor->GetComponent<VisitorSkinSelector>();
    ASSERT_NE(s, nullptr);
    // The level chooses the sex itself, so the flag is compared with the name of the prefab it
    // made.
    EXPECT_EQ(s->isGirlPrefab(), visitor->name() == "Girl_Visitor(Clone)");
    EXPECT_TRUE(s->_skinMaterial->mainTexture());
    auto* animator = visitor->transform()->GetChild(0)->gameObject()->GetComponent<engine::Animator>();
    // After one second the visitor is dressed but still waiting. The walk must be triggered
    // exactly once in the next 1.3 seconds, and two more frames let the Animator enter the state.
    EXPECT_EQ(animator->TriggerCount("WalkToTable"), 0u);
    h.RunSeconds(1.3);
    EXPECT_EQ(animator->TriggerCount("WalkToTable"), 1u);
    h.Step(2);
    EXPECT_EQ(animator->currentStateName(), "WalkToTable");
}

// Both zero and a negative number are covered; each shows the first variant instead of being used
// as an index, and a message is logged.
TEST_F(VisitorFixture, AStoredVariantBelowOneFallsBackToTheFirst) {
    PlayerPrefs::SetInt("hair_type_numberGirl_Visitor(Clone)", 0);
    PlayerPrefs::SetInt("earrings_numberGirl_Visitor(Clone)", -4);
    VisitorSkinSelector* s = Make(true);
    EXPECT_EQ(ActiveIndex(s->_hairType), 0);
    EXPECT_EQ(ActiveIndex(s->_earringsType), 0);
    EXPECT_TRUE(h.LogContains("is below 1"));
}

// Uses its own Harness, not the fixture, so none of the small textures are registered and the
// content folder offers nothing. The loads then bring no texture, yet the variants of skin type 2,
// hair, earrings and feet must still be switched on.
TEST(VisitorSkinSelectorLoads, MissingTexturesLeaveMaterialsAsTheyWereAndTheDressingGoesOn) {
    engine::testing::Harness::Options o;
    o.contentDir = std::filesystem::temp_directory_path() / "visitor-test-no-content";
    engine::testing::Harness h(o);
    VisitorComponents::RegisterTemplates();
    PlayerPrefs::SetInt("girl_skin_type_number", 2);
    GameObject* g = GameObject::Instantiate(engine::Assets::GetTemplate(TemplateKey(true)));
    h.Step(10);
    auto* s = g->GetComponent<VisitorSkinSelector>();
    EXPECT_FALSE(s->_skinMaterial->mainTexture());
    EXPECT_FALSE(s->_legsMaterial->mainTexture());
    EXPECT_EQ(ActiveIndex(s->_legsType), 2);
    EXPECT_EQ(ActiveIndex(s->_hairType), 0);
    EXPECT_EQ(ActiveIndex(s->_earringsType), 0);
    EXPECT_TRUE(s->_feet->activeSelf());
}

// Pins the exact text of each key. The flag in HairKey selects the Girl or Boy folder, and a
// mohawk ends in .mat because it is a material.
TEST(VisitorSkinSelectorKeys, KeysAreTheContentPathsOfEachAsset) {
    struct Case {
        std::string key, expected;
    };
    const Case cases[] = {
        {VisitorSkinSelector::GirlSkinKey(9), kGame + "Textures/Skin/Girl/9.png"},
        {VisitorSkinSelector::BoySkinKey(14), kGame + "Textures/Skin/Boy/14.png"},
        {VisitorSkinSelector::LegsAndTorsoKey(1), kGame + "Textures/Legs_&_Torso/1.png"},
        {VisitorSkinSelector::ShortsKey(3), kGame + "Textures/Shorts/3.png"},
        {VisitorSkinSelector::FeetKey(10), kGame + "Textures/Feet/10.png"},
        {VisitorSkinSelector::HairKey(true, 12), kGame + "Textures/Hair/Girl/12.png"},
        {VisitorSkinSelector::HairKey(false, 16), kGame + "Textures/Hair/Boy/16.png"},
        {VisitorSkinSelector::EyesKey(2), kGame + "Textures/Eyes/2.png"},
        {VisitorSkinSelector::TeethKey(3), kGame + "Textures/Teeth/3.png"},
        {VisitorSkinSelector::MohawkKey(5), kGame + "Materials/Mohawk/5.mat"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.key, c.expected);
}

}  // namespace
