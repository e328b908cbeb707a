/*
 * Drives the tattoo pack bar with taps and drags and checks what comes out of it: notifications on
 * the EventBus, saved prefs, log lines and analytics rows. The PackBar fixture answers the bar's
 * questions about area and visitor from its own fields and writes the notifications down as short
 * strings. A test sets those fields, prefs or money first, then shows the bar, taps, and compares
 * the record. The last two groups do without the fixture: one runs on an empty content directory,
 * the other on a small scroller built by hand.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene3d/CameraRecomposer.h"
#include "engine/scene3d/VirtualCamera.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/AppMetricaComp.h"
#include "game/analytics/AppMetricaEventSender.h"
#include "game/cameras/CameraSelector.h"
#include "game/catalog/TattooPacksBarInstall.h"
#include "game/catalog/TattooThumbnails.h"
#include "game/catalog/Wallet.h"
#include "game/core/CombatGameMode.h"
#include "game/core/EventBus.h"
#include "game/core/GameInstance.h"
#include "game/core/TutorialController.h"

namespace {

using engine::GameObject;
using nlohmann::ordered_json;
namespace ui = engine::ui;

// The game scene reduced to what the pack bar needs: a canvas with the bar built from the
// generated catalogue, a wallet, the analytics outbox, and a chosen body area and visitor.
struct PackBar : ::testing::Test {
    // Declared first, so it is constructed before the other members and destroyed after them.
    // After h.Restart() the singletons and the bar have to be built again before a test goes on
    // using them.
    engine::testing::Harness h;
    // Read by the Area and Visitor callbacks at the moment of asking, so a test changes the answer
    // by plain assignment and never has to subscribe again.
    int area = 1, visitor = 1;  // visitor: 0 boy, 1 or 2 girl
    TattooPacksBarObjects bar;
    // Kept in order of arrival, because several tests compare the whole list. A confirmation lands
    // both here and in confirmed. Tests clear this list when only the later steps matter.
    std::vector<std::string> events;
    std::vector<std::pair<int, int>> confirmed;  // pack, tattoo of each OnTattooNumberSetted

    // Area and Visitor return a value to whoever asks; the other callbacks only record. A
    // subscription is identified by the pair of fixture pointer and static function, so a new line
    // here needs its twin in TearDown.
    void SetUp() override {
        BuildSingletons();
        EventBus::OnTattooAreaNumberGetted.SubscribeFunction(this, &Area);
        EventBus::OnVisitorSkinTypeNumberGetted.SubscribeFunction(this, &Visitor);
        EventBus::OnTattooNumberSetted.SubscribeFunction(this, &Confirmed);
        EventBus::OnSketchApplyed.SubscribeFunction(this, &Sketch);
        EventBus::OnVisitorBodyPartForTattooSetted.SubscribeFunction(this, &BodyPart);
        EventBus::OnTemporaryTattooNumberSetted.SubscribeFunction(this, &Temporary);
        EventBus::OnSelectedTattooDataSetted.SubscribeFunction(this, &SelectedData);
        EventBus::OnWarningPopupShowed.SubscribeFunction(this, &Warning);
        EventBus::OnMoneyForRewardedAdPopupShowed.SubscribeFunction(this, &MoneyPopup);
    }
    // The singletons of the game scene (again after a restart of the app).
    void BuildSingletons() {
        auto* analytics = GameObject::Create("AnalyticsManager");
        analytics->AddComponent<AnalyticsManager>();
        analytics->AddComponent<AppMetricaComp>();
        analytics->GetComponent<AnalyticsManager>()->Init();
        GameObject::Create("Sender")->AddComponent<AppMetricaEventSender>();
        GameObject::Create("Wallet")->AddComponent<Wallet>();
    }
    // The events are static and outlive the fixture. A subscription left behind would call into a
    // destroyed PackBar during the next test.
    void TearDown() override {
        EventBus::OnTattooAreaNumberGetted.UnsubscribeFunction(this, &Area);
        EventBus::OnVisitorSkinTypeNumberGetted.UnsubscribeFunction(this, &Visitor);
        EventBus::OnTattooNumberSetted.UnsubscribeFunction(this, &Confirmed);
        EventBus::OnSketchApplyed.UnsubscribeFunction(this, &Sketch);
        EventBus::OnVisitorBodyPartForTattooSetted.UnsubscribeFunction(this, &BodyPart);
        EventBus::OnTemporaryTattooNumberSetted.UnsubscribeFunction(this, &Temporary);
        EventBus::OnSelectedTattooDataSetted.UnsubscribeFunction(this, &SelectedData);
        EventBus::OnWarningPopupShowed.UnsubscribeFunction(this, &Warning);
        EventBus::OnMoneyForRewardedAdPopupShowed.UnsubscribeFunction(this, &MoneyPopup);
    }

    // Builds the bar and shows it as the sketch stage does.
    void ShowBar() {
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<ui::Canvas>();
        bar = InstallTattooPacksBar(*canvas);
        // One step between building and raising gives the new components a frame before the event
        // reaches them. The second that follows gives the bar time to come in, so that taps meet
        // widgets in their resting places.
        h.Step();
        EventBus::OnTattooPacksBarShowed.Raise();
        h.RunSeconds(1.0);
    }
    // A real tap on the widget's centre; false when it is missing or covered.
    bool Tap(const std::string& name, double settle = 0.1) {
        // A missing object or one without a RectTransform gives false without a tap. Time passes
        // in either case: two steps plus settle. With settle 0 only the two steps remain, which
        // the double-tap tests use to catch a widget in mid-animation.
        GameObject* go = GameObject::Find(name);
        auto* rt = go ? go->GetComponent<ui::RectTransform>() : nullptr;
        const bool ok = rt && ui::EventSystem::Tap(rt);
        h.Step(2);
        h.RunSeconds(settle);
        return ok;
    }
    // Opens a pack (paging on to it when it is not in view) and picks one of its tattoos, waiting
    // for what the player sees.
    void Pick(const std::string& pack, const std::string& item) {
        // A pack on the third page takes three tries: tap fails, page on, tap fails, page on, tap
        // succeeds. The failed tries still cost 1.5 seconds each. ASSERT in this helper leaves
        // only Pick, so the calling test runs on with the failure already recorded.
        for (int page = 0; page < 3 && !Tap(pack, 1.5); ++page) ASSERT_TRUE(Tap("NextPacksPageButton", 1.0));
        ASSERT_TRUE(bar.selector->isPackOpened()) << pack;
        ASSERT_TRUE(Tap(item, 1.0)) << item;
    }
    // Minus one marks a missing object, which keeps it apart from 0 (shrunk away) and 1 (full
    // size). Only x is read, so it stands for the whole scale.
    static float ScaleOf(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->transform()->localScale().x : -1;
    }
    // The answer rests on Find alone: a name for which it returns nothing counts as not active.
    static bool Active(const std::string& name) { return GameObject::Find(name) != nullptr; }

    // The events written to the analytics outbox.
    std::vector<ordered_json> ItemSelects() const {
        // Reads one JSON object per line. A missing file gives an empty list. The ordered type
        // keeps the keys as they were written, so tests can compare dump() with an exact string.
        std::vector<ordered_json> out;
        std::ifstream in(h.dataDir() / "analytics" / "appmetrica.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            // With exceptions off, a broken line becomes a discarded value. It is not an object,
            // so the check below skips it; that check must also come first because value() throws
            // on anything but an object.
            auto j = ordered_json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == "Item_Select") out.push_back(j["params"]);
        }
        return out;
    }

    // The bus hands back the pointer registered in SetUp. There, this is a PackBar pointer even
    // when the running test belongs to a derived fixture, so the cast restores exactly the type
    // that went in.
    static PackBar* S(void* c) { return static_cast<PackBar*>(c); }
    static int Area(void* c) { return S(c)->area; }
    static int Visitor(void* c) { return S(c)->visitor; }
    static void Confirmed(void* c, int pack, int tattoo, int skin) {
        S(c)->confirmed.emplace_back(pack, tattoo);
        S(c)->events.push_back("confirmed " + std::to_string(pack) + "_" + std::to_string(tattoo) + " skin " +
                               std::to_string(skin));
    }
    static void Sketch(void* c) { S(c)->events.push_back("sketch"); }
    static void BodyPart(void* c) { S(c)->events.push_back("body part"); }
    static void Temporary(void* c, int pack, int tattoo, int skin, PackNames colors, int index) {
        S(c)->events.push_back("temporary " + std::to_string(pack) + "_" + std::to_string(tattoo) + " skin " +
                               std::to_string(skin) + " " + std::string(EnumName(colors)) + " " + std::to_string(index));
    }
    // The tattoo comes before the pack here, the reverse of Confirmed and Temporary. The text
    // still puts the pack first, so 1_2 means pack 1, tattoo 2 in all the records.
    static void SelectedData(void* c, int tattoo, int pack, const std::string& rarity, const std::string& unlock) {
        S(c)->events.push_back("data " + std::to_string(pack) + "_" + std::to_string(tattoo) + " " + rarity + " " + unlock);
    }
    static void Warning(void* c, WarningPopupType t) { S(c)->events.push_back("warning " + std::string(EnumName(t))); }
    static void MoneyPopup(void* c, MoneyForRewardedAdPopupCallPath p) {
        S(c)->events.push_back("money popup " + std::string(EnumName(p)));
    }
};

// --- Which tattoos open for the chosen area -------------------------------------------------------

struct AvailabilityCase {
    // Becomes the suffix of the test's name, so it must be unique in its list and hold only
    // characters that are valid in an identifier.
    const char* name;
    int visitor, area;
    std::vector<int> openSkinTypes;  // the rest stay locked
};

class Availability : public PackBar, public ::testing::WithParamInterface<AvailabilityCase> {};

// Checks the lock on all 30 items against the case's list, then taps one locked tattoo. Area and
// visitor are set before ShowBar so that the bar is built and shown with them.
TEST_P(Availability, ItemsOpenForTheirSkinTypeAndALockedOneWarnsWhenTapped) {
    const AvailabilityCase c = GetParam();
    visitor = c.visitor;
    area = c.area;
    ShowBar();
    ASSERT_EQ(bar.items.size(), 30u);
    for (const auto& item : bar.items) {
        // An item has to be open exactly when its skin type is listed. With {2, 3, 4}, an item of
        // type 3 must be open and one of type 1 locked.
        const bool open = std::find(c.openSkinTypes.begin(), c.openSkinTypes.end(), item->_skinTypeNumber) !=
                          c.openSkinTypes.end();
        EXPECT_EQ(item->locked(), !open) << item->gameObject()->name() << " skin type " << item->_skinTypeNumber;
    }
    // Pack 1 holds skin types 1, 2 and 3: tap its first locked tattoo.
    for (const auto& item : bar.items) {
        // Each case leaves a locked type in pack 1: {2, 3, 4} leaves 1, {1} leaves 2 and 3, {2}
        // leaves 1 and 3. So the body below is reached in all of them.
        if (item->packNumber() != 1 || !item->locked()) continue;
        // The pack has to be opened before the lock panel inside it can be tapped. The result is
        // not checked here, since a failure would show up in the next line.
        Tap("First", 1.5);
        ASSERT_TRUE(Tap(item->gameObject()->name() + "_LockPanel"));
        // Comparing the whole list also proves that the tap sent no temporary pick and no tattoo
        // data, only the warning.
        EXPECT_EQ(events, std::vector<std::string>{"warning TattooLocked"});
        EXPECT_FALSE(item->isSelected());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    AreasAndVisitors, Availability,
    ::testing::Values(AvailabilityCase{"GirlArea20", 1, 20, {2, 3, 4}}, AvailabilityCase{"GirlArea3", 2, 3, {1}},
                      AvailabilityCase{"BoyArea5", 0, 5, {2, 3, 4}}, AvailabilityCase{"BoyArea9", 0, 9, {1}},
                      AvailabilityCase{"BoyArea2", 0, 2, {2}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Selection, renumbering and the close-up of the special packs ------------------------------

struct PickCase {
    // The name becomes the test's suffix. The number in reportedTattoo is the one expected on the
    // bus and in the item, and closeUp tells whether the zoom event may switch on the recomposers
    // of cameras 4, 5 and 11.
    const char* name;
    const char* pack;
    const char* item;
    int visitor, area;
    int reportedTattoo;
    bool closeUp;
};

class SpecialPacks : public PackBar, public ::testing::WithParamInterface<PickCase> {};

// Follows one pick from the tap to the cameras: the temporary number, the tattoo data, the
// confirmation, the answer to later questions, and at last the zoom, which must agree with the
// confirmed pack and tattoo.
TEST_P(SpecialPacks, TheConfirmedNumbersFollowTheRenumberingAndDecideTheCloseUp) {
    const PickCase c = GetParam();
    visitor = c.visitor;
    area = c.area;
    // The same keys that a purchase writes. Set before the bar is shown, they make the paid packs
    // count as bought, so no buying panel stands in the way of Pick.
    for (const char* pack : {"Third", "Fourth", "Tenth"}) engine::PlayerPrefs::SetInt(std::string(pack) + "_Pack", 1);

    // The camera selector with the three work cameras that get the close-up.
    auto* cameras = GameObject::Create("CameraSelector");
    // Kept inactive until the camera array is full, so the selector first becomes active with all
    // its cameras in place.
    cameras->SetActive(false);
    auto* selector = cameras->AddComponent<CameraSelector>();
    for (int i = 0; i < CameraSelector::CAMERA_COUNT; ++i) {
        auto* cam = GameObject::Create("Camera" + std::to_string(i), cameras);
        auto* vc = cam->AddComponent<engine::VirtualCamera>();
        // Both components start disabled. A recomposer found enabled at the end can then only have
        // been switched on during the test, which gives the cases without a close-up their
        // meaning.
        vc->SetEnabled(false);
        cam->AddComponent<engine::CameraRecomposer>()->SetEnabled(false);
        selector->_virtualCameras[static_cast<size_t>(i)] = vc;
    }
    cameras->SetActive(true);

    ShowBar();
    Pick(c.pack, c.item);
    const std::string n = std::to_string(c.reportedTattoo);
    auto* item = GameObject::Find(c.item)->GetComponent<TattooPackItem>();
    const std::string packNumber = std::to_string(item->packNumber());
    // The next lines index events 0 and 1, so a shorter list has to stop the test here.
    ASSERT_GE(events.size(), 2u);
    // rfind with position 0 is a test for a prefix. The space after the number matters: without
    // it, "temporary 3_1" would also match "temporary 3_10". Skin, colours and index are left
    // unchecked.
    EXPECT_EQ(events[0].rfind("temporary " + packNumber + "_" + n + " ", 0), 0u) << events[0];
    EXPECT_EQ(events[1], "data " + packNumber + "_" + n + " common " + std::string(EnumName(item->_unlockType)));
    EXPECT_EQ(item->currentTattooNumber(), c.reportedTattoo) << "the item keeps the new number";

    ASSERT_TRUE(Tap("TattooSelectionButton", 0.2));
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(confirmed[0], std::make_pair(item->packNumber(), c.reportedTattoo));
    // The bar must still answer with the renumbered tattoo after the confirmation.
    EXPECT_EQ(EventBus::OnTattooNumberGetted.Ask(), c.reportedTattoo);

    // Raised only after the confirmation, because the close-up depends on which tattoo was
    // confirmed.
    EventBus::OnZoomOnCamerasEnabled.Raise();
    for (int type : {4, 5, 11})
        EXPECT_EQ(selector->_virtualCameras[static_cast<size_t>(type)]->GetComponent<engine::CameraRecomposer>()->enabled(),
                  c.closeUp)
            << "camera " << type;
}

// Pack 4 appears twice because the pack alone does not decide the close-up: tattoo 12 has one and
// tattoo 3 has none. The areas differ so that the chosen item is open and can be tapped.
INSTANTIATE_TEST_SUITE_P(
    Picks, SpecialPacks,
    ::testing::Values(PickCase{"Pack3Item310Is10", "Third", "TattooItem_3_10", 1, 15, 10, true},
                      PickCase{"Pack3Item39Is9", "Third", "TattooItem_3_9", 1, 1, 9, true},
                      PickCase{"Pack10Item1011Is11", "Tenth", "TattooItem_10_11", 1, 15, 11, true},
                      PickCase{"Pack4Tattoo12ZoomsIn", "Fourth", "TattooItem_4_12", 1, 15, 12, true},
                      PickCase{"Pack4Tattoo3HasNoCloseUp", "Fourth", "TattooItem_4_3", 1, 20, 3, false},
                      PickCase{"Pack1Tattoo2Plain", "First", "TattooItem_1_2", 0, 10, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Picks 2_1 and then 2_3 in the same open pack. The old item has to lose both its selected state
// and its mark, and the questions on the bus must be answered from the new one.
TEST_F(PackBar, PickingAnotherTattooMovesTheCheckMarkAndTheAnswersFollowIt) {
    ShowBar();
    Pick("Second", "TattooItem_2_1");
    auto* a = GameObject::Find("TattooItem_2_1")->GetComponent<TattooPackItem>();
    auto* b = GameObject::Find("TattooItem_2_3")->GetComponent<TattooPackItem>();
    ASSERT_TRUE(Tap("TattooItem_2_3"));
    EXPECT_FALSE(a->isSelected());
    EXPECT_FALSE(a->_checkMark->enabled());
    EXPECT_TRUE(b->isSelected());
    EXPECT_TRUE(b->_checkMark->enabled());
    EXPECT_EQ(EventBus::OnTattooPackNumberGetted.Ask(), 2);
    EXPECT_EQ(EventBus::OnTattooNumberGetted.Ask(), 3);
    EXPECT_EQ(EventBus::OnTattoPackColorNamesGetted.Ask(), PackNames::second);
    // The index is one less than the tattoo number in this pick: tattoo 3 gives 2.
    EXPECT_EQ(EventBus::OnTattoPackTattoColorIndex.Ask(), 2);
    // Tapping the selected one again changes nothing.
    events.clear();
    ASSERT_TRUE(Tap("TattooItem_2_3"));
    EXPECT_TRUE(events.empty());
}

// --- Confirming ------------------------------------------------------------------------------------

TEST_F(PackBar, ADoubleTapOnTheConfirmButtonConfirmsOnceAndTheBarGoesAway) {
    ShowBar();
    Pick("First", "TattooItem_1_2");
    // Drops the temporary and data records of the pick, so the comparison below sees only what
    // confirming sends.
    events.clear();
    // With no settle time the second tap follows after two steps. The scale check proves the
    // button is still large, and the second Tap must return true, so a single confirmation cannot
    // be explained by a tap that missed.
    ASSERT_TRUE(Tap("TattooSelectionButton", 0));
    EXPECT_GT(ScaleOf("TattooSelectionButton"), 0.5f) << "still shrinking, still tappable";
    ASSERT_TRUE(Tap("TattooSelectionButton", 0.1));
    // The order is part of the check: the numbers go out first, then the sketch, then the body
    // part.
    EXPECT_EQ(events, (std::vector<std::string>{"confirmed 1_2 skin 1", "sketch", "body part"}));
    EXPECT_TRUE(h.LogContains("Tattoo 1_2 confirmed"));
    h.RunSeconds(0.6);
    EXPECT_FALSE(Active("PackPages"));
    EXPECT_FALSE(Active("TattooSelectionButton"));
    // Two taps must also leave a single row in the outbox. Its text is compared whole, so a change
    // in key order fails as well.
    const auto sent = ItemSelects();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].dump(),
              R"({"tattoo_item":{"number":2,"pack_number":1,"rarity":"common","unlock_type":"standard_free"}})");
}

TEST_F(PackBar, GoingBackClosesThePickSoTheShrinkingConfirmButtonConfirmsNothing) {
    ShowBar();

    Pick("First", "TattooItem_1_1");
    // No settle time here, so the confirm button is tapped three steps after going back, while it
    // is still shrinking.
    ASSERT_TRUE(Tap("ReturnToPacksButton", 0));
    h.Step();
    // The result is ignored on purpose, since the button may or may not still take the tap. What
    // counts is that nothing was confirmed.
    Tap("TattooSelectionButton", 0.1);
    EXPECT_TRUE(confirmed.empty());
    h.RunSeconds(1.0);
    EXPECT_EQ(ScaleOf("PackPages"), 1.0f) << "the pack pages are back";
    // Another pack, another pick, and this one confirms.
    Pick("Second", "TattooItem_2_3");
    ASSERT_TRUE(Tap("TattooSelectionButton"));
    // The whole list is compared: the abandoned pick of 1_1 must not turn up beside 2_3.
    EXPECT_EQ(confirmed, (std::vector<std::pair<int, int>>{{2, 3}}));
}

TEST_F(PackBar, APackWithNoTattooForTheAreaSaysSoAndTheBarStaysUsable) {
    area = 3;
    visitor = 1;
    ShowBar();
    // A pack of the scene whose only tattoo fits no area.
    GameObject* opened = GameObject::Find("OpenedPacks");
    auto* panel = GameObject::Create("OpenedPack_99", opened)->AddComponent<ui::RectTransform>();
    // Switched off before the item is added, so pack number and skin type are already set when the
    // item first becomes active.
    panel->gameObject()->SetActive(false);
    auto* go = GameObject::Create("TattooItem_99_1", panel->gameObject());
    go->AddComponent<ui::RectTransform>();
    go->AddComponent<ui::Button>();
    auto* item = go->AddComponent<TattooPackItem>();
    item->_packNumber = 99;
    item->_skinTypeNumber = 7;
    panel->gameObject()->SetActive(true);
    h.Step();
    // Called directly because this pack has no button on the pack pages that could be tapped.
    bar.selector->ShowOpenedPack(panel);
    h.RunSeconds(1.5);
    EXPECT_TRUE(h.LogContains("Pack 99 has no tattoo for this body area"));
    ASSERT_TRUE(Tap("ReturnToPacksButton", 1.0));
    EXPECT_EQ(ScaleOf("PackPages"), 1.0f);
    // An ordinary pick and confirmation show that the empty pack left no state behind that blocks
    // the bar.
    Pick("First", "TattooItem_1_1");
    ASSERT_TRUE(Tap("TattooSelectionButton"));
    EXPECT_EQ(confirmed.size(), 1u);
}

// --- Buying ------------------------------------------------------------------------------------------

TEST_F(PackBar, TooLittleMoneyChangesNothingAndOffersTheGift) {
    // One short of the price of 150, the nearest amount that must be refused.
    Wallet::SetMoney(149);
    ShowBar();
    // Not asserted, because the panel above the pack may swallow the tap. The next line checks the
    // outcome.
    Tap("Third", 0.5);
    EXPECT_FALSE(bar.selector->isPackOpened()) << "the buying panel covers a locked pack";
    ASSERT_TRUE(Tap("Third_BuyButton"));
    EXPECT_EQ(events, std::vector<std::string>{"money popup Pack"});
    EXPECT_EQ(Wallet::Money(), 149);
    // The key must not exist at all; a refused purchase does not even store a zero.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Third_Pack"));
    EXPECT_TRUE(Active("Third_BuyButton"));
    EXPECT_TRUE(Active("Third_BuyingPanel"));
    EXPECT_TRUE(ItemSelects().empty());
}

TEST_F(PackBar, BuyingWithExactlyThePriceChargesOnceIsSavedAtOnceAndOpensThePack) {
    // The other side of the limit: 150 against a price of 150 is enough and leaves 0.
    Wallet::SetMoney(150);
    ShowBar();
    EXPECT_EQ(GameObject::Find("Third_PriceText")->GetComponent<ui::Text>()->text(), "150");
    // With settle 0 the checks below look at the state two steps after the tap, long before the
    // panel has gone.
    ASSERT_TRUE(Tap("Third_BuyButton", 0));
    EXPECT_EQ(Wallet::Money(), 0);
    EXPECT_FALSE(Active("Third_BuyButton")) << "gone at once: a second tap cannot charge twice";
    EXPECT_TRUE(bar.packs[2]->_confettiFx->isPlaying());
    EXPECT_TRUE(h.LogContains("Pack Third bought for 150"));
    {
        // What is on disk right now, as a kill would leave it.
        std::ifstream in(h.dataDir() / "prefs.json");
        const auto j = nlohmann::json::parse(in, nullptr, false);
        EXPECT_EQ(j["values"]["Third_Pack"]["int"], 1);
        EXPECT_EQ(j["values"]["amount_money"]["int"], 0);
    }
    // The panel outlives the button. It must still be there after 1.0 second and be gone after
    // 1.4, which leaves time for the confetti.
    h.RunSeconds(1.0);
    EXPECT_TRUE(Active("Third_BuyingPanel"));
    h.RunSeconds(0.4);
    EXPECT_FALSE(Active("Third_BuyingPanel"));
    const auto sent = ItemSelects();
    ASSERT_EQ(sent.size(), 1u);
    // For a pack, unlock_type is a number, while the row for a confirmed tattoo carries it as
    // text.
    EXPECT_EQ(sent[0].dump(), R"({"tattoo_pack":{"price":150,"unlock_type":1}})");
    EXPECT_TRUE(Tap("Third", 1.5));
    EXPECT_TRUE(bar.selector->isPackOpened());
}

TEST_F(PackBar, APackBoughtInAnEarlierRunOpensWithoutPanelOrConfetti) {
    // The pack costs 300, so 700 must remain, both in the prefs after the restart and in the
    // wallet once the bar is shown again.
    Wallet::SetMoney(1000);
    ShowBar();
    ASSERT_TRUE(Tap("NextPacksPageButton", 1.0));
    ASSERT_TRUE(Tap("Fourth_BuyButton", 1.5));
    // Everything checked from here on comes from stored prefs, so the singletons and the bar are
    // created anew before any tap.
    h.Restart();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Fourth_Pack"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("amount_money"), 700);
    BuildSingletons();
    ShowBar();
    // The new bar starts on its first page again, and the fourth pack is one page further.
    ASSERT_TRUE(Tap("NextPacksPageButton", 1.0));
    EXPECT_FALSE(Active("Fourth_BuyingPanel"));
    EXPECT_FALSE(bar.packs[3]->_confettiFx->isPlaying());
    EXPECT_TRUE(Active("Tenth_BuyingPanel")) << "the other paid packs stay locked";
    EXPECT_EQ(Wallet::Money(), 700);
}

// --- The tutorial hand -------------------------------------------------------------------------------

struct PackBarWithTutorial : PackBar {
    // Both pointers stay null until BuildTutorial runs. It must come before ShowBarWithTutorial,
    // which passes the tutorial to the installer, and before HandParent, which dereferences the
    // hand.
    TutorialController* tutorial = nullptr;
    engine::Transform* hand = nullptr;
    void BuildTutorial(int level) {
        // The level is stored before GameInstance is touched on the next line, so it is already
        // there to be read.
        engine::PlayerPrefs::SetInt("level_number", level);
        GameInstance::I();
        auto* root = GameObject::Create("Tutorial");
        auto* handObject = GameObject::Create("TutorialHand", root);
        hand = handObject->AddComponent<ui::RectTransform>();
        handObject->SetActive(false);
        tutorial = root->AddComponent<TutorialController>();
        tutorial->m_tutorialHand = hand;
        // The steps carry a null in their first field. The tests still expect the hand under a
        // pack, an item and the confirm button, so those parents have to be supplied while the bar
        // runs.
        tutorial->m_tutorialStep = {{nullptr, {0, 120}, 0, 1, TutorialSteps::ChoosePack},
                                    {nullptr, {0, 80}, 0, 1, TutorialSteps::ChooseTatto},
                                    {nullptr, {0, -700}, 0, 1, TutorialSteps::SelectTatto}};
        GameObject::Create("CombatGameMode")->AddComponent<CombatGameMode>()->tutorialController = tutorial;
    }
    // Differs from ShowBar only in handing the tutorial to the installer.
    void ShowBarWithTutorial() {
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<ui::Canvas>();
        bar = InstallTattooPacksBar(*canvas, tutorial);
        h.Step();
        EventBus::OnTattooPacksBarShowed.Raise();
        h.RunSeconds(1.0);
    }
    // Gives the name of the widget the hand hangs under. An inactive hand and one without a parent
    // both read as "hidden".
    std::string HandParent() const {
        return hand->gameObject()->activeSelf() && hand->parent() ? hand->parent()->gameObject()->name() : "hidden";
    }
};

TEST_F(PackBarWithTutorial, OnTheFirstLevelTheHandPointsAtThePackTheFirstOpenTattooAndTheConfirmButton) {
    area = 15;  // a girl's area where pack 1 opens with its third tattoo first
    BuildTutorial(1);
    ShowBarWithTutorial();
    EXPECT_EQ(HandParent(), "First");
    Tap("First", 1.5);
    EXPECT_EQ(HandParent(), "TattooItem_1_3");
    // The hand points at the third tattoo but the fourth is picked. The step must advance all the
    // same, because any open tattoo will do.
    Tap("TattooItem_1_4", 0.5);
    EXPECT_EQ(HandParent(), "TattooSelectionButton");
    EXPECT_EQ(tutorial->currentStep(), TutorialSteps::SelectTatto);
    // Another pick keeps the step.
    Tap("TattooItem_1_3", 0.5);
    EXPECT_EQ(tutorial->currentStep(), TutorialSteps::SelectTatto);
    EXPECT_EQ(HandParent(), "TattooSelectionButton");
}

TEST_F(PackBarWithTutorial, OnTheSecondLevelTheHandComesOnlyWhenThePlayerHesitatesAfterAPick) {
    BuildTutorial(2);
    ShowBarWithTutorial();
    EXPECT_EQ(HandParent(), "hidden");
    Pick("First", "TattooItem_1_1");
    // Pick has already waited 1 second after its tap, so about 4 have passed and the hand is not
    // due yet. The next pick waits 3 more, about 7 since the first, and the hand is still hidden
    // only because the count started over.
    h.RunSeconds(3.0);
    Tap("TattooItem_1_2", 3.0);  // a new pick starts the 5 seconds again
    EXPECT_EQ(HandParent(), "hidden");
    // 3 seconds plus 2.5 make 5.5 since the second pick, just past the limit of 5.
    h.RunSeconds(2.5);
    EXPECT_EQ(HandParent(), "TattooSelectionButton");

    // Confirming within the 5 seconds shows nothing.
    ASSERT_TRUE(Tap("ReturnToPacksButton", 1.0));
    // Hand and step are put back by hand, so that the earlier appearance cannot count as a result
    // of the next pick.
    hand->gameObject()->SetActive(false);
    tutorial->m_currentStep = TutorialSteps::None;
    Pick("First", "TattooItem_1_6");
    // Waits 6 seconds, longer than the limit, to show that confirming cancels the hand and does
    // not merely come before it.
    ASSERT_TRUE(Tap("TattooSelectionButton", 6.0));
    EXPECT_EQ(HandParent(), "hidden");
}

// --- Missing content -----------------------------------------------------------------------------

TEST(PackBarContent, WithoutACatalogueTheBarSaysSoAndShowsEmptyAndAMissingDesignHasNoPicture) {
    // The process id keeps test processes running at the same time from sharing, or removing, one
    // another's directory.
    const auto empty = std::filesystem::temp_directory_path() / ("no-content-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    {
        // The inner block ends the harness before the directory it was given is removed.
        engine::testing::Harness::Options o;
        o.contentDir = empty;
        engine::testing::Harness h(o);
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<ui::Canvas>();
        TattooPacksBarObjects bar = InstallTattooPacksBar(*canvas);
        EXPECT_TRUE(h.LogContains("the tattoo catalogue"));
        EXPECT_TRUE(bar.packs.empty());
        // Showing must work with no packs at all, and the log line below proves that the event was
        // handled to the end.
        EventBus::OnTattooPacksBarShowed.Raise();
        h.RunSeconds(1.0);
        EXPECT_TRUE(h.LogContains("Pack bar shown"));
        // A design that cannot be read gives a null picture and a log line, not a failure.
        EXPECT_EQ(TattooThumbnails::ForDesign("Assets/AddressableAssetsResources/Game/Tattoo_Designs/nothing/design.json",
                                              nullptr),
                  nullptr);
        EXPECT_TRUE(h.LogContains("cannot be read; its tattoo is shown without a picture"));
    }
    std::filesystem::remove_all(empty);
}

// --- Paging -------------------------------------------------------------------------------------------

struct DragCase {
    const char* name;
    // In canvas units; a negative value drags to the right, towards the previous page.
    float distance;  // leftward
    double seconds;
    int startPage, endPage;
};

class Paging : public ::testing::TestWithParam<DragCase> {};

TEST_P(Paging, AQuickShortDragFlipsAPageAndAnyOtherSnapsToTheNearest) {
    const DragCase c = GetParam();
    engine::testing::Harness h;
    // Three pages 600 units wide, and the arrows.
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    auto* view = GameObject::Create("Pages", canvas);
    // Inactive until scroll rect, arrows and starting page are assigned, since the scroller needs
    // them when it starts.
    view->SetActive(false);
    auto* viewRect = view->AddComponent<ui::RectTransform>();
    viewRect->SetSizeDelta({600, 400});
    view->AddComponent<ui::Image>()->SetAlpha(0);
    auto* content = GameObject::Create("Content", view)->AddComponent<ui::RectTransform>();
    content->SetAnchors({0.5f, 0}, {0.5f, 1});
    for (int i = 0; i < 3; ++i) GameObject::Create("Page" + std::to_string(i), content->gameObject())->AddComponent<ui::RectTransform>();
    auto* scroll = view->AddComponent<ui::ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    // Without inertia the content does not glide on after the release, so the snap begins where
    // the drag ended.
    scroll->inertia = false;
    auto arrow = [&](const char* name, float x) {
        auto* go = GameObject::Create(name, canvas);
        auto* rt = go->AddComponent<ui::RectTransform>();
        rt->SetAnchoredPosition({x, -300});
        go->AddComponent<ui::Image>();
        return go->AddComponent<ui::Button>();
    };
    auto* scroller = view->AddComponent<TattooPacksScroller>();
    scroller->_previousItemButton = arrow("Previous", -200);
    scroller->_nextItemButton = arrow("Next", 200);
    scroller->_startingPage = c.startPage;
    view->SetActive(true);
    h.Step(2);
    ASSERT_EQ(scroller->pageCount(), 3);
    // The content is centred, so the pages rest at x 600, 0 and -600. A slow drag of 400 from page
    // 0 ends near 200, which is closer to 0 and gives page 1; one of 150 ends near 450 and goes
    // back to 600.
    EXPECT_EQ(scroller->pagePositions()[0].x, 600);

    const engine::Vector2 centre = ui::EventSystem::ScreenPoint(viewRect);
    h.Drag(centre, {centre.x - c.distance, centre.y}, c.seconds);
    // Waits for the snap to finish, at most 3 seconds, because the position is compared with the
    // page's resting place.
    h.RunUntil([&] { return !scroller->snapping(); }, 3.0);
    EXPECT_EQ(scroller->currentPage(), c.endPage);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, scroller->pagePositions()[static_cast<size_t>(c.endPage)].x);
    // An arrow with nowhere to go is scaled to 0: Previous on page 0 and Next on page 2. On page 1
    // both are at full size.
    EXPECT_EQ(scroller->_previousItemButton->transform()->localScale().x, c.endPage == 0 ? 0 : 1);
    EXPECT_EQ(scroller->_nextItemButton->transform()->localScale().x, c.endPage == 2 ? 0 : 1);
}

// The same 150 units flip in 0.15 seconds but not in 0.4. At 650 units even a fast drag is too
// long for a flip: it ends near -50, and the nearest page is 1. From page 2 a flip has no further
// page and stays.
INSTANTIATE_TEST_SUITE_P(Drags, Paging,
                         ::testing::Values(DragCase{"Quick150FlipsToTheNext", 150, 0.15, 0, 1},
                                           DragCase{"Slow150SnapsBack", 150, 0.4, 0, 0},
                                           DragCase{"QuickRightward150FlipsBack", -150, 0.15, 1, 0},
                                           DragCase{"Quick650IsNoFlipButTheNearest", 650, 0.2, 0, 1},
                                           DragCase{"Slow400SnapsToTheNearest", 400, 0.5, 0, 1},
                                           DragCase{"QuickFlipPastTheLastPageStays", 150, 0.15, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
