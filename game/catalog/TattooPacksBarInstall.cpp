/*
 * Builds the whole pack bar in code from the tattoo catalogue: pages of three packs, one opened
 * panel of tattoo items per pack, and the page, back and confirm buttons. The root is switched off
 * first and on again last, so components are filled in before they become active. Each pack's
 * click listener joins its button to its own panel through the selector on the root. The scroller
 * and selector receive references to the finished objects, and the caller gets the packs, items
 * and both controllers back. A missing catalogue gives an empty bar, not a failure.
 */
#include "game/catalog/TattooPacksBarInstall.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/Text.h"
#include "game/catalog/TattooThumbnails.h"
#include "game/catalog/UiConfetti.h"
#include "game/content/ContentKeys.h"
#include "game/content/PackCatalogData.h"
#include "game/content/PaletteData.h"
#include "game/core/TutorialController.h"
#include "game/library/foundation/LocaleText.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;

// The sizes depend on each other: three packs span 2 * 310 + 260 = 880 of the 1080 page width, and
// three items span 2 * 226 + 176 = 628 of the 1040 wide opened panel. Both leave gaps of 50
// between neighbours.
constexpr int kPacksPerPage = 3;
constexpr float kPageWidth = 1080;
constexpr float kPagesHeight = 560;
constexpr float kPackWidth = 260, kPackHeight = 360, kPackSpacing = 310;
constexpr float kOpenedHeight = 640;
constexpr float kItemSize = 176, kItemSpacing = 226;

const Color kBackground(0.12f, 0.09f, 0.15f, 1);
const Color kAction(0.91f, 0.27f, 0.42f, 1);
const Color kGold(1.0f, 0.8f, 0.3f, 1);
const Color kSkinTile(0.98f, 0.91f, 0.85f, 1);
const std::array<Color, 5> kPackColors = {Color(0.78f, 0.29f, 0.42f, 1), Color(0.18f, 0.5f, 0.57f, 1),
                                          Color(0.45f, 0.31f, 0.7f, 1), Color(0.82f, 0.46f, 0.18f, 1),
                                          Color(0.23f, 0.38f, 0.72f, 1)};

// A label over its whole parent that shrinks to fit; a "SID_" text is looked up in the current language.
ui::Text* Label(ui::RectTransform* parent, const std::string& text, float size, Color color = Color::white(),
                const std::string& name = {}) {
    ui::Text* t = ZelkoTools::LocaleText::Localise(ui::Text::CreateLabel(parent->gameObject(), text, size, color, name));
    t->autoSize = true;
    // The text may shrink to 60% of the asked size, so a 52 label goes no lower than 31.2.
    t->minFontSize = size * 0.6f;
    return t;
}

ui::Button* MakeButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                       Color color, const std::string& label, float labelSize) {
    ui::Button* button = ui::Button::Create(name, parent, anchor, position, size, color);
    Label(static_cast<ui::RectTransform*>(button->transform()), label, labelSize);
    return button;
}

// A padlock drawn from the interface shapes, centred at `at` and `scale` times 100 units tall.
void Padlock(GameObject* parent, const std::string& name, Vector2 at, float scale, Color color) {
    // The shackle comes first and the body second because they overlap: at scale 1 the shackle
    // reaches down to 9 below the centre, while the body starts 22 above it.
    ui::RectTransform* shackle = ui::RectTransform::Create(name + "Shackle", parent, {0.5f, 0.5f}, {at.x, at.y + 26 * scale}, {62 * scale, 70 * scale});
    ui::Image::AddSliced(shackle->gameObject(), color, false, ui::ShapeSprites::RoundedFrame());
    ui::RectTransform* body = ui::RectTransform::Create(name + "Body", parent, {0.5f, 0.5f}, {at.x, at.y - 14 * scale}, {96 * scale, 72 * scale});
    ui::Image::AddSliced(body->gameObject(), color, false);
    ui::RectTransform* hole = ui::RectTransform::Create(name + "Keyhole", body->gameObject(), {0.5f, 0.5f}, {0, 0}, {16 * scale, 26 * scale});
    ui::Image::AddSliced(hole->gameObject(), Color(0.15f, 0.1f, 0.12f, 1), false);
}

PackNames PackNamesOf(const std::string& name) {
    const auto& names = ContentKeys::PackNames();
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) {
        engine::Log::Warning("Pack bar: unknown colour pack '{}'; the tattoo uses the first", name);
        return PackNames::first;
    }
    // The position in the name list becomes the enum value, so ContentKeys::PackNames() has to
    // keep the order of the PackNames enum.
    return static_cast<PackNames>(it - names.begin());
}

// Gives null when the palette file cannot be resolved; the bar is still built, and the thumbnails
// are then asked for with a null palette.
std::shared_ptr<PaletteData> LoadPalette() {
    auto file = engine::Assets::ResolveFile(ContentKeys::Palette());
    return file ? PaletteData::LoadFile(*file) : nullptr;
}

// The tattoo picture on a light skin tile, filling `parent` with an inset.
void Thumbnail(ui::RectTransform* parent, const std::string& name, const PackCatalogData::Tattoo& tattoo,
               const PaletteData* palette, float inset) {
    ui::RectTransform* rt = ui::RectTransform::CreateStretched(name, parent->gameObject(), inset);
    auto sprite = TattooThumbnails::ForDesign(tattoo.designData, palette);
    auto* img = rt->gameObject()->AddComponent<ui::Image>();
    // The picture lies over a tile that has its own button, so it must not take the taps meant for
    // it.
    img->raycastTarget = false;
    img->preserveAspect = true;
    if (sprite) {
        img->sprite = sprite;
    } else {
        // No picture: the design's name stands in for it.
        img->SetEnabled(false);
        Label(rt, tattoo.design, 34, Color(0.2f, 0.15f, 0.2f, 1));
    }
}

// Builds one pack's card and hands its TattooPack back through `packOut`, which is set for free
// and priced packs alike.
ui::RectTransform* BuildPack(const PackCatalogData::Pack& pack, size_t index, GameObject* page, float x,
                             const PaletteData* palette, TattooPack*& packOut) {
    // The object's name matters beyond the scene: TattooPack builds its preference key from it, so
    // renaming `pack.object` in the catalogue makes a bought pack locked again. The card's centre
    // is at 60 + 180 = 240, which leaves 60 below it.
    ui::RectTransform* rt = ui::RectTransform::Create(pack.object, page, {0.5f, 0}, {x, 60 + kPackHeight / 2}, {kPackWidth, kPackHeight});
    // The five colours repeat, so the sixth pack (index 5) has the first colour again.
    ui::Image::AddSliced(rt->gameObject(), kPackColors[index % kPackColors.size()], true);
    rt->gameObject()->AddComponent<ui::Button>();

    ui::RectTransform* tile = ui::RectTransform::Create(pack.object + "_Icon", rt->gameObject(), {0.5f, 1}, {0, -125}, {210, 210});
    ui::Image::AddSliced(tile->gameObject(), kSkinTile, false);
    // The pack's first tattoo serves as its picture; an empty pack shows the bare tile.
    if (!pack.tattoos.empty()) Thumbnail(tile, pack.object + "_Picture", pack.tattoos.front(), palette, 8);
    ui::RectTransform* title = ui::RectTransform::Create(pack.object + "_Title", rt->gameObject(), {0.5f, 0}, {0, 102}, {240, 56});
    Label(title, pack.title, 42, Color::white());

    auto* tp = rt->gameObject()->AddComponent<TattooPack>();
    tp->_price = pack.price;
    // Any text other than "specific_currency", a misspelt one included, makes the pack free.
    tp->_unlockType = pack.unlockType == "specific_currency" ? TattooPack::UnlockType::specific_currency
                                                             : TattooPack::UnlockType::standart_free;
    packOut = tp;
    // A free pack stops here with its panel, button, price and confetti references empty;
    // TattooPack tests each of them before use.
    if (tp->_unlockType == TattooPack::UnlockType::standart_free) {
        ui::RectTransform* tag = ui::RectTransform::Create(pack.object + "_FreeTag", rt->gameObject(), {0.5f, 0}, {0, 40}, {150, 48});
        ui::Image::AddSliced(tag->gameObject(), Color(0.3f, 0.72f, 0.45f, 1), false);
        Label(tag, "SID_FREE", 30);
        return rt;
    }

    // The buying panel covers the pack while it is locked; its own button keeps taps on it from
    // opening the pack. Its first child (lock and price) goes at the purchase, the panel 1.25 s later.
    ui::RectTransform* panel = ui::RectTransform::CreateStretched(pack.object + "_BuyingPanel", rt->gameObject());
    ui::Image::AddSliced(panel->gameObject(), Color(0.04f, 0.03f, 0.06f, 0.72f), true);
    panel->gameObject()->AddComponent<ui::Button>();
    // This must stay the panel's first child, created before the buy button, because the unlock
    // routine hides child(0) and switches the button off separately.
    ui::RectTransform* lock = ui::RectTransform::CreateStretched(pack.object + "_Lock", panel->gameObject());
    Padlock(lock->gameObject(), pack.object + "_Padlock", {0, 70}, 1.0f, kGold);
    ui::RectTransform* coin = ui::RectTransform::Create(pack.object + "_Coin", lock->gameObject(), {0.5f, 0.5f}, {-58, -32}, {46, 46});
    ui::Image::AddSliced(coin->gameObject(), kGold, false);
    ui::RectTransform* priceRect = ui::RectTransform::Create(pack.object + "_Price", lock->gameObject(), {0.5f, 0.5f}, {42, -32}, {130, 60});
    ui::Text* price = Label(priceRect, std::to_string(pack.price), 52, kGold, pack.object + "_PriceText");
    price->alignment = ui::TextAnchor::MiddleLeft;
    ui::Button* buy = MakeButton(pack.object + "_BuyButton", panel->gameObject(), {0.5f, 0}, {0, 40}, {210, 66},
                                 kAction, "SID_BUY", 40);
    // The confetti belongs to the card and not to the buying panel, so it stays active when the
    // panel is switched off after the purchase.
    ui::RectTransform* confetti = ui::RectTransform::Create(pack.object + "_Confetti", rt->gameObject(), {0.5f, 0.5f}, {0, 0}, {10, 10});
    tp->_buyingPanel = panel->gameObject();
    tp->_buyingButton = buy;
    tp->_priceText = price;
    tp->_confettiFx = confetti->gameObject()->AddComponent<UiConfetti>();
    return rt;
}

TattooPackItem* BuildItem(const PackCatalogData::Pack& pack, const PackCatalogData::Tattoo& tattoo, GameObject* panel,
                          Vector2 at, const PaletteData* palette) {
    // The object is named after the catalogue number, while `_tattooNumber` below prefers a
    // non-zero itemNumber. With number 9 and itemNumber 39 in pack 3, the object is
    // TattooItem_3_9, the item holds 39, and selecting it reports 9.
    const std::string name = "TattooItem_" + std::to_string(pack.number) + "_" + std::to_string(tattoo.number);
    ui::RectTransform* rt = ui::RectTransform::Create(name, panel, {0.5f, 0}, at, {kItemSize, kItemSize});
    // The item finds this tile with GetComponent on its own object, so the tile's image sits here
    // and the tattoo picture goes on a child.
    ui::Image* own = ui::Image::AddSliced(rt->gameObject(), kSkinTile, true);
    own->SetEnabled(false);  // enabled when the item unlocks
    rt->gameObject()->AddComponent<ui::Button>();
    Thumbnail(rt, name + "_Picture", tattoo, palette, 10);

    // The negative inset pushes the frame 8 units past each edge, making it 192 wide around the
    // 176 item. It starts out enabled and the item's Awake hides it.
    ui::RectTransform* check = ui::RectTransform::CreateStretched(name + "_CheckMark", rt->gameObject(), -8);
    ui::Image* checkImage = ui::Image::AddSliced(check->gameObject(), kAction, false, ui::ShapeSprites::RoundedFrame());

    ui::RectTransform* lock = ui::RectTransform::CreateStretched(name + "_LockPanel", rt->gameObject());
    ui::Image::AddSliced(lock->gameObject(), Color(0.1f, 0.08f, 0.12f, 0.74f), true);
    // The item looks for its warning button on the lock panel object itself, so the button cannot
    // move to a child.
    lock->gameObject()->AddComponent<ui::Button>();
    Padlock(lock->gameObject(), name + "_Padlock", {0, 0}, 0.62f, Color(0.85f, 0.82f, 0.8f, 1));

    auto* item = rt->gameObject()->AddComponent<TattooPackItem>();
    item->_packNumber = pack.number;
    item->_tattooNumber = tattoo.itemNumber != 0 ? tattoo.itemNumber : tattoo.number;
    item->_skinTypeNumber = tattoo.skinType;
    item->_unlockType = tattoo.unlockType == "specific_currency" ? TattooPackItem::UnlockType::specific_currency
                                                                 : TattooPackItem::UnlockType::standard_free;
    item->_rarity = TattooPackItem::Rarity::common;
    item->_checkMark = checkImage;
    item->_lockPanel = lock->gameObject();
    // The colour pack and colour index are not used by the item; Select passes them on with the
    // tattoo's numbers.
    item->packNames = PackNamesOf(tattoo.colorPack);
    item->tattooNumber = tattoo.colorIndex;
    return item;
}

}  // namespace

// `tutorial` may be null. The returned pointers refer to objects under `canvas`, in catalogue
// order for the packs, and for the items pack by pack.
TattooPacksBarObjects InstallTattooPacksBar(GameObject& canvas, TutorialController* tutorial) {
    TattooPacksBarObjects out;
    std::shared_ptr<PackCatalogData> catalog;
    if (auto file = engine::Assets::ResolveFile(ContentKeys::PackCatalog())) catalog = PackCatalogData::LoadFile(*file);
    if (!catalog)
        engine::Log::Error("Pack bar: the tattoo catalogue '{}' cannot be read; the bar has no packs",
                           ContentKeys::PackCatalog());
    std::shared_ptr<PaletteData> palette = LoadPalette();

    GameObject* root = GameObject::Create("TattooPacksBar", &canvas);
    // Kept inactive while the parts are built: TattooPack and TattooPackItem read their settings
    // in Awake, and those are assigned only after AddComponent.
    root->SetActive(false);
    root->AddComponent<ui::RectTransform>()->Stretch();

    ui::RectTransform* background = ui::RectTransform::Create("PacksBackground", root, {0.5f, 0}, {0, 0}, {0, 760});
    // These calls replace the placement given to Create. The anchors stretch the background over
    // the root's full width with no extra width, and with its bottom at -30 and a height of 820
    // its top edge is at 790.
    background->SetAnchors({0, 0}, {1, 0});
    background->SetPivot({0.5f, 0});
    background->SetAnchoredPosition({0, -30});
    background->SetSizeDelta({0, 820});
    ui::Image* backgroundImage = ui::Image::AddSliced(background->gameObject(), kBackground, true);
    // Starts transparent as well as inactive, so showing it takes both activation and a higher
    // alpha.
    backgroundImage->SetAlpha(0);
    background->gameObject()->SetActive(false);

    // The pack pages: a paged scroll view.
    ui::RectTransform* pages = ui::RectTransform::Create("PackPages", root, {0.5f, 0}, {0, -700}, {kPageWidth, kPagesHeight});
    // With the pivot on the bottom edge the view spans -700 to -140, wholly below the root's
    // bottom edge, and the zero x scale gives it no width. It has to be moved and scaled to
    // appear.
    pages->SetPivot({0.5f, 0});
    pages->SetLocalScale({0, 1, 1});
    ui::Image::AddSliced(pages->gameObject(), Color(0, 0, 0, 0), true);
    pages->gameObject()->AddComponent<ui::RectMask2D>();
    ui::RectTransform* header = ui::RectTransform::Create("PackPagesTitle", pages->gameObject(), {0.5f, 1}, {0, -48}, {620, 80});
    Label(header, "SID_CHOOSE_TATTOO", 56);
    ui::RectTransform* content = ui::RectTransform::Create("Content", pages->gameObject(), {0.5f, 0}, {0, 0}, {kPageWidth, 0});
    // Stretched between the bottom and top anchors with a height delta of 0, so the content
    // follows the height of the view.
    content->SetAnchors({0.5f, 0}, {0.5f, 1});
    auto* scroll = pages->gameObject()->AddComponent<ui::ScrollRect>();
    scroll->content = content;
    scroll->viewport = pages;
    scroll->horizontal = true;
    scroll->vertical = false;
    // Without inertia the content does not coast on after a drag ends.
    scroll->inertia = false;

    ui::RectTransform* opened = ui::RectTransform::CreateStretched("OpenedPacks", root);
    // Without a catalogue the count is 0 and the loop is skipped, but the page, back and confirm
    // buttons are still made.
    const size_t packCount = catalog ? catalog->packs.size() : 0;
    GameObject* page = nullptr;
    for (size_t i = 0; i < packCount; ++i) {
        const auto& pack = catalog->packs[i];
        const size_t slot = i % kPacksPerPage;
        // Slot 0 starts a page, and the very first pack has slot 0, so `page` is set before
        // BuildPack uses it. Seven packs give pages of 3, 3 and 1. Every page is created at the
        // same place in the content; this function does not spread them out.
        if (slot == 0) {
            ui::RectTransform* p = ui::RectTransform::Create("PacksPage_" + std::to_string(i / kPacksPerPage + 1), content->gameObject(), {0.5f, 0}, {0, 0}, {kPageWidth, 0});
            p->SetAnchors({0.5f, 0}, {0.5f, 1});
            page = p->gameObject();
        }
        // A short last page keeps its packs centred.
        const size_t onPage = std::min<size_t>(kPacksPerPage, packCount - (i - slot));
        // The row is centred on 0: three packs stand at -310, 0 and 310, two at -155 and 155, and
        // a single one at 0.
        const float x = (static_cast<float>(slot) - static_cast<float>(onPage - 1) / 2) * kPackSpacing;
        TattooPack* tp = nullptr;
        ui::RectTransform* button = BuildPack(pack, i, page, x, palette.get(), tp);
        out.packs.push_back(tp);

        ui::RectTransform* panel = ui::RectTransform::Create("OpenedPack_" + std::to_string(pack.number), opened->gameObject(), {0.5f, 0}, {0, -650}, {1040, kOpenedHeight});
        // From its bottom edge at -650 the 640 high panel reaches up to -10, so it waits just
        // below the root's bottom edge, with zero width like the pages.
        panel->SetPivot({0.5f, 0});
        panel->SetLocalScale({0, 1, 1});
        ui::RectTransform* title = ui::RectTransform::Create(panel->gameObject()->name() + "_Title", panel->gameObject(), {0.5f, 1}, {0, -45}, {800, 60});
        Label(title, pack.title, 52);
        for (size_t t = 0; t < pack.tattoos.size(); ++t) {
            const float column = static_cast<float>(t % 3), row = static_cast<float>(t / 3);
            // Items fill three columns from the left, top row first, with rows at 460, 268 and 76.
            // Item index 4 is in the middle at (0, 268). Nine items use up the panel; a tenth
            // would be centred at -116, below its bottom edge.
            const Vector2 at{(column - 1) * kItemSpacing, 460 - row * 192};
            out.items.push_back(BuildItem(pack, pack.tattoos[t], panel->gameObject(), at, palette.get()));
        }
        if (pack.tattoos.empty()) engine::Log::Warning("Pack bar: pack {} has no tattoos", pack.number);

        engine::Ref<ui::RectTransform> panelRef = panel;
        engine::Ref<GameObject> rootRef = root;
        // The selector is added to the root only after this loop, so the listener looks it up at
        // the tap. It holds Refs and checks them first, because the button's listener could
        // outlast the panel or root.
        button->gameObject()->GetComponent<ui::Button>()->onClick.AddListener([rootRef, panelRef] {
            if (!rootRef || !panelRef) return;
            if (auto* selector = rootRef->GetComponent<TattooPacksSelector>()) selector->ShowOpenedPack(panelRef.get());
        });
    }
    // Both page buttons are children of the view, not of the content, so they stay put while the
    // pages scroll. Their height of 240 is the packs' centre line, and this one ends at 95, just
    // short of the first pack's left edge at 100.
    ui::Button* previous = MakeButton("PreviousPacksPageButton", pages->gameObject(), {0, 0}, {55, 240}, {80, 160},
                                      Color(0.05f, 0.04f, 0.07f, 0.8f), "<", 72);
    ui::Button* next = MakeButton("NextPacksPageButton", pages->gameObject(), {1, 0}, {-55, 240}, {80, 160},
                                  Color(0.05f, 0.04f, 0.07f, 0.8f), ">", 72);
    auto* scroller = pages->gameObject()->AddComponent<TattooPacksScroller>();
    scroller->_previousItemButton = previous;
    scroller->_nextItemButton = next;
    out.scroller = scroller;

    // Both containers are switched off on their own, so activating the root at the end does not
    // reveal them.
    pages->gameObject()->SetActive(false);
    opened->gameObject()->SetActive(false);

    ui::Button* back = MakeButton("ReturnToPacksButton", root, {0.17f, 0}, {0, 160}, {300, 120},
                                  Color(0.3f, 0.27f, 0.34f, 1), "SID_BACK", 48);
    // Their anchored position is their bottom edge, so the banner ad below leaves them clear.
    back->GetComponent<ui::RectTransform>()->SetPivot({0.5f, 0});
    // Like the confirm button below, it is both inactive and scaled to nothing, so it needs
    // activating and scaling up before it can be seen.
    back->transform()->SetLocalScale({0, 0, 1});
    back->gameObject()->SetActive(false);
    ui::Button* confirm = MakeButton("TattooSelectionButton", root, {0.62f, 0}, {0, 160}, {560, 130}, kAction,
                                     "SID_SELECT", 60);
    confirm->GetComponent<ui::RectTransform>()->SetPivot({0.5f, 0});
    confirm->transform()->SetLocalScale({0, 0, 1});
    confirm->gameObject()->SetActive(false);

    // It has to be on the root itself, where the pack listeners look for it, and it receives the
    // rects of both buttons so that it can show and hide them.
    auto* selector = root->AddComponent<TattooPacksSelector>();
    selector->_packsContainer = pages;
    selector->_openedPacksContainer = opened;
    selector->_packsBackground = backgroundImage;
    selector->_returnToPacksButtonRect = back->gameObject()->GetComponent<ui::RectTransform>();
    selector->_tattooSelectionButtonRect = confirm->gameObject()->GetComponent<ui::RectTransform>();
    out.selector = selector;

    if (tutorial) {
        // The hand points at the first pack, and at the confirm button once a tattoo is picked;
        // the record's position (the fingertip) stays the tutorial's.
        for (TutorialStep& record : tutorial->m_tutorialStep) {
            // A parent already set for the ChoosePack step is kept, and with no packs the record
            // is left alone. The SelectTatto step is pointed at this bar's confirm button whatever
            // it held before.
            if (record.step == TutorialSteps::ChoosePack && !record.stepParent && !out.packs.empty() && out.packs.front())
                record.stepParent = out.packs.front()->transform();
            if (record.step == TutorialSteps::SelectTatto) record.stepParent = confirm->transform();
        }
    }
    // Comes last, once every reference is in place.
    root->SetActive(true);
    return out;
}
