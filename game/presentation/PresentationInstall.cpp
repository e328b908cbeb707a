/*
 * Builds the presentation screens in code under one canvas and returns references to their
 * components. InstallPresentation registers the templates, makes the ScreenshotManager and then
 * calls the Build functions, whose order decides which screen lies over which. Each screen starts
 * as an inactive root; its component is added and its scene settings filled before the root is
 * activated, so that Awake and OnEnable find the references set. The visible parts are left
 * hidden, through inactive objects, zero scale or zero alpha, for the components to reveal.
 * CoveringPanels picks out the objects that show whether a screen is open.
 */
#include "game/presentation/PresentationInstall.h"

#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/Text.h"
#include "game/catalog/UiConfetti.h"
#include "game/catalog/Wallet.h"
#include "game/library/ui/UIResVFXAsync.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;

// The salon's interface colours.
const Color kInk(0.91f, 0.27f, 0.42f, 1);
const Color kTeal(0.16f, 0.55f, 0.6f, 1);
const Color kGreen(0.22f, 0.68f, 0.38f, 1);
const Color kNight(0.1f, 0.08f, 0.13f, 1);
const Color kGold(1, 0.82f, 0.3f, 1);
const Color kPaper(0.97f, 0.95f, 0.9f, 1);
const Color kGreyStar(0.55f, 0.55f, 0.6f, 1);

// Keys under which RegisterTemplates stores the flying coin and its sprite; BuildPresentation
// hands the same keys to the AwardAccrualer, so both places must use these constants.
constexpr const char* kCoinTemplate = "Presentation/CoinIcon";
constexpr const char* kCoinSprite = "Presentation/CoinSprite";

// A layer over the whole screen even where its parent keeps clear of a notch or the banner.
ui::RectTransform* WholeScreen(const std::string& name, GameObject* parent) {
    ui::RectTransform* rt = ui::RectTransform::CreateStretched(name, parent);
    // The offsets push the edges 300 units past the parent at the left and right and 400 at the
    // top and bottom, making the layer 600 wider and 800 taller than its parent.
    rt->SetOffsetMin({-300, -400});
    rt->SetOffsetMax({300, 400});
    return rt;
}

// Adds an image to an existing rectangle. Raycasts are off by default so that decoration lets taps
// through; pass true for a layer that has to catch them.
ui::Image* Plain(ui::RectTransform* rt, Color color, bool raycast = false) {
    auto* img = rt->gameObject()->AddComponent<ui::Image>();
    img->SetColor(color);
    img->raycastTarget = raycast;
    return img;
}

ui::Text* Caption(ui::RectTransform* rt, const std::string& text, float size, Color color = Color::white(),
                  ui::TextAnchor align = ui::TextAnchor::MiddleCenter) {
    auto* t = rt->gameObject()->AddComponent<ui::Text>();
    t->SetText(text);
    t->fontSize = size;
    t->SetColor(color);
    t->alignment = align;
    // Captions often lie on a button or over one, and must not take the taps meant for it.
    t->raycastTarget = false;
    t->fontStyle = ui::FontStyle::Bold;
    return t;
}

// A bold label laid over its parent's whole rectangle.
ui::Text* Label(GameObject* parent, const std::string& text, float size) {
    ui::Text* t = ui::Text::CreateLabel(parent, text, size);
    t->fontStyle = ui::FontStyle::Bold;
    return t;
}

// The rectangle of a new button widget on a rounded panel.
ui::RectTransform* MakeButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                              Color color) {
    // The cast relies on a button widget having a RectTransform. Callers get the rectangle because
    // they mostly scale or reference that, and fetch the Button with GetComponent where they need
    // it.
    return static_cast<ui::RectTransform*>(ui::Button::Create(name, parent, anchor, pos, size, color)->transform());
}

// The 10 by 10 rectangle only marks where the burst starts; `count` and `distance` shape the burst
// itself.
UiConfetti* Burst(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pos, int count, float distance) {
    ui::RectTransform* rt = ui::RectTransform::Create(name, parent, anchor, pos, {10, 10});
    auto* fx = rt->gameObject()->AddComponent<UiConfetti>();
    fx->count = count;
    fx->distance = distance;
    return fx;
}

// A star as the interface draws it: the glyph in the given colour.
GameObject* Star(const std::string& name, GameObject* parent, Vector2 pos, float size, Color color) {
    ui::RectTransform* rt = ui::RectTransform::Create(name, parent, {0.5f, 0.5f}, pos, {size, size});
    // The font size equals the side of the square rectangle, so one number sets the star's size.
    Caption(rt, "\xE2\x98\x85", size, color);
    return rt->gameObject();
}

// Must run before BuildAlbum, because the album's loader creates its thumbnails from the template
// registered here as soon as its panel wakes.
void RegisterTemplates() {
    engine::Assets::RegisterAsset<engine::Sprite>(kCoinSprite, ui::ShapeSprites::RoundedRect());
    engine::Assets::RegisterTemplate(kCoinTemplate, [](GameObject& root) {
        root.AddComponent<ui::RectTransform>()->SetSizeDelta({56, 56});
        auto* image = root.AddComponent<ui::Image>();
        image->type = ui::Image::Type::Sliced;
        image->SetColor(kGold);
        image->raycastTarget = false;
        // No sprite is set on this image; the award component is given the sprite's key
        // separately.
        root.AddComponent<ZelkoTools::UIResVFXAsync>();
    });
    engine::Assets::RegisterTemplate(ALBUM_PHOTO_TEMPLATE, [](GameObject& root) {
        auto* rt = root.AddComponent<ui::RectTransform>();
        // With cells of 300 by 440, this size leaves a gap of 30 units between neighbouring
        // thumbnails in both directions.
        rt->SetSizeDelta({270, 410});
        auto* frame = root.AddComponent<ui::Image>();
        frame->sprite = ui::ShapeSprites::RoundedRect();
        frame->type = ui::Image::Type::Sliced;
        frame->SetColor(kPaper);
        auto* button = root.AddComponent<ui::Button>();
        ui::RectTransform* photoRt = ui::RectTransform::Create("Photo", &root, {0.5f, 0.5f}, {0, 30}, {240, 320});
        ui::Image* photo = Plain(photoRt, Color::white());
        // Keeps the photo's proportions inside the 240 by 320 area instead of stretching it.
        photo->preserveAspect = true;
        auto* thumb = root.AddComponent<AlbumPhoto>();
        thumb->_photo = photo;
        thumb->_button = button;
        // Stars stand at x = -60, 0 and 60. Each gold one is created after its grey one at the
        // same place, so it covers the grey when switched on.
        for (int i = 0; i < 3; ++i) {
            const Vector2 pos{-60.0f + 60.0f * static_cast<float>(i), -168};
            Star("StarBackground" + std::to_string(i + 1), &root, pos, 52, kGreyStar);
            GameObject* gold = Star("GoldStar" + std::to_string(i + 1), &root, pos, 52, kGold);
            gold->SetActive(false);
            // The list runs from left to right, so the first n entries are the n leftmost stars.
            thumb->_goldStars.push_back(gold);
        }
    });
}

// Builds the viewfinder, the shutter button and the flash layer. The component sits on the root,
// which stays active to receive the show event while the parts under it are hidden.
void BuildPhotoCreation(GameObject* canvas, PresentationObjects& out) {
    GameObject* root = GameObject::Create("PhotoCreationPanel", canvas);
    // With the root inactive, the component added below does not wake before its references are
    // filled at the end of the function.
    root->SetActive(false);
    root->AddComponent<ui::RectTransform>()->Stretch();
    auto* panel = root->AddComponent<PhotoCreationPanel>();

    ui::RectTransform* borders = ui::RectTransform::Create("PhotoBorders", root, {0.5f, 0.57f}, {0, 0}, {860, 1240});
    ui::Image::AddSliced(borders->gameObject(), Color(1, 1, 1, 0.9f), false, ui::ShapeSprites::RoundedFrame());
    // Anchored to the top edge of the borders and 60 units above it; as their child, it appears
    // and shrinks together with them.
    ui::RectTransform* hint = ui::RectTransform::Create("PhotoHint", borders->gameObject(), {0.5f, 1.0f}, {0, 60}, {860, 80});
    Caption(hint, "Take a photo of your tattoo!", 50);
    borders->gameObject()->SetActive(false);

    // The shutter and its caption stand above the ad banner's strip and below the viewfinder.
    ui::RectTransform* button = MakeButton("PhotoCreationButton", root, {0.5f, 0.0f}, {0, 350}, {220, 220}, kInk);
    ui::RectTransform* lens = ui::RectTransform::Create("Lens", button->gameObject(), {0.5f, 0.5f}, {0, 0}, {120, 120});
    ui::Image::AddSliced(lens->gameObject(), Color(1, 1, 1, 0.95f), false, ui::ShapeSprites::RoundedFrame());
    ui::RectTransform* caption = ui::RectTransform::Create("Caption", button->gameObject(), {0.5f, 0.0f}, {0, -40}, {300, 60});
    Caption(caption, "PHOTO", 40);
    // Zero scale is the starting point of the pop-in that Show plays. The z scale stays 1, as only
    // the flat size is animated.
    button->SetLocalScale({0, 0, 1});
    button->gameObject()->SetActive(false);

    // Created last so that the flash covers the viewfinder and the shutter. Show activates this
    // layer while the shutter waits for a press, so its image must not catch raycasts.
    ui::RectTransform* flash = WholeScreen("PhotoFlash", root);
    ui::Image* flashImage = Plain(flash, Color(1, 1, 1, 0));
    auto controller = std::make_shared<engine::AnimatorController>("PhotoFlash");
    // The trigger uses the same constant that the panel hashes in Awake; a different name here
    // would leave SetTrigger without a match. The white fade itself is done by MakePhoto on the
    // image's alpha.
    controller->AddTrigger(PhotoCreationPanel::FLASH_TRIGGER);
    controller->AddState("Idle");
    auto* animator = flash->gameObject()->AddComponent<engine::Animator>();
    animator->SetController(controller);
    flash->gameObject()->SetActive(false);

    panel->_screenshotManager = out.screenshots;
    panel->_photoCreationButtonRect = button;
    panel->_photoBordersRect = borders;
    panel->_photoFlashAnimator = animator;
    panel->_photoFlashImage = flashImage;
    root->SetActive(true);
    out.creation = panel;
}

// Builds the sliding panel with the print, the award counters and the buttons, then shares the
// references out between the presentation component and the AwardAccrualer. Both hold parts of the
// same tree, so an object moved or renamed here may matter to either.
void BuildPresentation(GameObject* canvas, PresentationObjects& out) {
    GameObject* root = GameObject::Create("PhotoPresentationPanel", canvas);
    root->SetActive(false);
    root->AddComponent<ui::RectTransform>()->Stretch();
    auto* presentation = root->AddComponent<PhotoPresentationPanel>();

    // The panel waits off to the right and slides in.
    ui::RectTransform* panel = ui::RectTransform::Create("PresentationPanel", root, {0.5f, 0.5f}, {1200, 0}, {1020, 1700});
    ui::Image::AddSliced(panel->gameObject(), kNight, false);
    GameObject* p = panel->gameObject();

    // Wallet counter at the top: the deposit counts it up.
    ui::RectTransform* total = ui::RectTransform::Create("TotalMoney", p, {0.5f, 0.5f}, {0, 780}, {400, 100});
    ui::Image::AddSliced(total->gameObject(), Color(0, 0, 0, 0.55f), false);
    ui::RectTransform* totalCoin = ui::RectTransform::Create("TotalMoneyCoin", total->gameObject(), {0.5f, 0.5f}, {-140, 0}, {64, 64});
    ui::Image::AddSliced(totalCoin->gameObject(), kGold, false);
    ui::RectTransform* totalTextRt = ui::RectTransform::Create("TotalMoneyText", total->gameObject(), {0.5f, 0.5f}, {40, 0}, {280, 90});
    // Starts at the wallet's balance at the time of building; the text is also handed to the
    // AwardAccrualer, which can update it.
    ui::Text* totalText = Caption(totalTextRt, std::to_string(Wallet::Money()), 58, kGold);

    // The photo as a print: white paper, the photo, the stars on the bottom strip.
    ui::RectTransform* photography = ui::RectTransform::Create("Photography", p, {0.5f, 0.5f}, {0, 290}, {520, 950});
    ui::Image::AddSliced(photography->gameObject(), kPaper, false);
    ui::RectTransform* photoRt = ui::RectTransform::Create("Photo", photography->gameObject(), {0.5f, 0.5f}, {0, 45}, {470, 840});
    ui::Image* photo = Plain(photoRt, Color::white());
    photo->preserveAspect = true;
    // Beside the print's top right corner, clear of the photo.
    ui::RectTransform* share =
        MakeButton("PresentationShareButton", photography->gameObject(), {1.0f, 1.0f}, {105, -75}, {150, 150}, kTeal);
    Label(share->gameObject(), "Share", 36);
    share->SetLocalScale({0, 0, 1});

    ui::RectTransform* awardRt = ui::RectTransform::Create("AwardAccrualer", p, {0.5f, 0.5f}, {0, 0}, {10, 10});
    GameObject* awardGo = awardRt->gameObject();
    // Stays inactive until ShowPanelRoutine switches it on, by which time the references assigned
    // further down are in place.
    awardGo->SetActive(false);
    auto* award = awardGo->AddComponent<AwardAccrualer>();
    for (int i = 0; i < 3; ++i) {
        // x = -110, 0 and 110 on the white strip below the photo: the photo ends at 45 - 420 =
        // -375 and the print at -475, with the stars centred at -428.
        const Vector2 pos{-110.0f + 110.0f * static_cast<float>(i), -428};
        GameObject* bg = Star("BackgroundStar" + std::to_string(i + 1), photography->gameObject(), pos, 96, kGreyStar);
        bg->SetActive(false);
        GameObject* gold = Star("GoldStar" + std::to_string(i + 1), photography->gameObject(), pos, 96, kGold);
        gold->SetActive(false);
        // Both lists are filled in the same pass, so index i names the grey and the gold star at
        // one position.
        award->_backgroundStars.push_back(bg);
        award->_stars.push_back(gold);
    }

    // Likes and money, side by side under the photo.
    ui::RectTransform* money = ui::RectTransform::Create("AwardMoneyPanel", p, {0.5f, 0.5f}, {0, -340}, {900, 130});
    ui::Image::AddSliced(money->gameObject(), Color(1, 1, 1, 0.1f), false);
    ui::RectTransform* heart = ui::RectTransform::Create("LikesIcon", money->gameObject(), {0.5f, 0.5f}, {-330, 0}, {96, 96});
    Caption(heart, "\xE2\x99\xA5", 96, kInk);
    ui::RectTransform* likesRt = ui::RectTransform::Create("AwardLikesText", money->gameObject(), {0.5f, 0.5f}, {-150, 0}, {260, 110});
    ui::Text* likes = Caption(likesRt, "0", 64);
    ui::RectTransform* coin = ui::RectTransform::Create("MoneyIcon", money->gameObject(), {0.5f, 0.5f}, {90, 0}, {80, 80});
    ui::Image::AddSliced(coin->gameObject(), kGold, false);
    ui::RectTransform* moneyRt = ui::RectTransform::Create("AwardMoneyText", money->gameObject(), {0.5f, 0.5f}, {260, 0}, {240, 110});
    ui::Text* moneyText = Caption(moneyRt, "0", 64, kGold);
    // Zero scale, not an inactive object, hides the money strip, the share button and both money
    // buttons until the routine pops them in.
    money->SetLocalScale({0, 0, 1});

    // Tripled money through the rewarded ad; the plain money under it.
    ui::RectTransform* x3 = MakeButton("GetX3Button", p, {0.5f, 0.5f}, {0, -540}, {660, 180}, kGreen);
    ui::RectTransform* x3Title = ui::RectTransform::Create("Title", x3->gameObject(), {0.5f, 0.5f}, {-60, 28}, {500, 80});
    Caption(x3Title, "\xE2\x96\xB6 Watch ad: x3", 50);
    // The tripled amount is written by the AwardAccrualer, the plain amount below by the
    // presentation panel, which is why the two texts go to different components.
    ui::RectTransform* x3Amount = ui::RectTransform::Create("MultipliedAwardMoneyText", x3->gameObject(), {0.5f, 0.5f}, {0, -42}, {500, 70});
    ui::Text* multiplied = Caption(x3Amount, "0", 58, kGold);
    x3->SetLocalScale({0, 0, 1});
    ui::RectTransform* plain = MakeButton("GetMoneyButton", p, {0.5f, 0.5f}, {0, -725}, {460, 110}, Color(1, 1, 1, 0.16f));
    ui::RectTransform* plainTitle = ui::RectTransform::Create("Title", plain->gameObject(), {0.5f, 0.5f}, {-70, 0}, {260, 100});
    Caption(plainTitle, "Take", 46);
    ui::RectTransform* plainAmount = ui::RectTransform::Create("RewardMoneyText", plain->gameObject(), {0.5f, 0.5f}, {90, 0}, {200, 100});
    ui::Text* plainText = Caption(plainAmount, "0", 50, kGold);
    plain->SetLocalScale({0, 0, 1});

    award->_likesIcon = heart;
    award->_moneyIcon = coin;
    award->_awardLikesText = likes;
    award->_awardMoneyText = moneyText;
    award->_multipliedAwardMoneyText = multiplied;
    award->_totalMoneyText = totalText;
    award->_likesAccrueFx = Burst("LikesAccrueFx", money->gameObject(), {0.5f, 0.5f}, {-330, 0}, 14, 120);
    award->_likesExplosionFx = Burst("LikesExplosionFx", money->gameObject(), {0.5f, 0.5f}, {-330, 0}, 24, 200);
    award->_moneyAccrueFx = Burst("MoneyAccrueFx", money->gameObject(), {0.5f, 0.5f}, {90, 0}, 14, 120);
    award->_moneyExplosionFx = Burst("MoneyExplosionFx", money->gameObject(), {0.5f, 0.5f}, {90, 0}, 24, 200);
    // Placed at the centre of the x3 button, (0, -540) on the panel.
    award->_moneyAwardExplosionFx = Burst("MoneyAwardExplosionFx", p, {0.5f, 0.5f}, {0, -540}, 25, 320);
    // Flying coins are parented to the panel and not to the small award object, so they share the
    // panel's coordinates with the counters.
    award->_flyParent = panel;
    award->_flyIconTemplate = kCoinTemplate;
    award->_flyIconSprite = kCoinSprite;

    for (int i = 0; i < 2; ++i)
        presentation->_confetti.push_back(
            Burst("Confetti" + std::to_string(i + 1), p, {0.5f, 0.5f}, {i == 0 ? -320.0f : 320.0f, 600}, 40, 420));

    presentation->_screenshotManager = out.screenshots;
    presentation->_awardAccrualer = award;
    presentation->_panel = panel;
    presentation->_photography = photography;
    presentation->_photo = photo;
    presentation->_shareButtonRect = share;
    presentation->_getButtonRect = x3;
    presentation->_getInsteadButtonRect = plain;
    presentation->_moneyPanel = money;
    presentation->_getAmountRewardMoneyText = plainText;
    presentation->_targetPanelXPos = 0;
    // The print is built at y = 290, so the show lowers it by 60 units. This replaces the default
    // of 125 in the header.
    presentation->_targetPhotographyYPos = 230;
    // Only the sliding panel is hidden. The root has to be active, or the component would not be
    // subscribed to the event that opens it.
    panel->gameObject()->SetActive(false);
    root->SetActive(true);
    out.presentation = presentation;
    out.award = award;
}

// Builds two screens: the album with its scrolling thumbnails, and over it the popup that shows
// one photo large. Building it also makes the loader list the photo files, so the data folder is
// read during installation.
void BuildAlbum(GameObject* canvas, PresentationObjects& out) {
    GameObject* root = GameObject::Create("Album", canvas);
    root->SetActive(false);
    root->AddComponent<ui::RectTransform>()->Stretch();
    auto* album = root->AddComponent<Album>();

    ui::RectTransform* background = WholeScreen("AlbumBackground", root);
    // Fully transparent but a raycast target, so once active it keeps taps from reaching what lies
    // behind the album.
    ui::Image* dim = Plain(background, Color(0, 0, 0, 0), true);
    background->gameObject()->SetActive(false);

    ui::RectTransform* panel = ui::RectTransform::Create("AlbumPanel", root, {0.5f, 0.5f}, {1200, 0}, {1080, 1920});
    ui::RectTransform* book = ui::RectTransform::Create("AlbumBook", panel->gameObject(), {0.5f, 0.5f}, {0, -20}, {980, 1560});
    ui::Image::AddSliced(book->gameObject(), Color(0.36f, 0.2f, 0.16f, 1), true);
    ui::RectTransform* page = ui::RectTransform::Create("AlbumPage", book->gameObject(), {0.5f, 0.5f}, {0, -60}, {920, 1400});
    ui::Image::AddSliced(page->gameObject(), kPaper, false);
    ui::RectTransform* title = ui::RectTransform::Create("AlbumTitle", book->gameObject(), {0.5f, 1.0f}, {0, -58}, {700, 90});
    Caption(title, "My tattoos", 64, kPaper);
    // The book rests slightly small and tilted by 15 degrees, the pose from which it is brought
    // out.
    book->SetLocalScale({0.9f, 0.9f, 1});
    book->transform()->SetLocalEulerAngles({0, 0, 15});

    // The thumbnails scroll inside the page.
    ui::RectTransform* viewport = ui::RectTransform::Create("AlbumViewport", page->gameObject(), {0.5f, 0.5f}, {0, 0}, {900, 1360});
    // An invisible image that catches raycasts, so a drag that begins in a gap between thumbnails
    // still scrolls.
    Plain(viewport, Color(1, 1, 1, 0), true);
    viewport->gameObject()->AddComponent<ui::RectMask2D>();
    // Must stay a direct child of the viewport: the loader takes its container's parent as the
    // visible window. The width of 900 holds three cells of 300.
    ui::RectTransform* content = ui::RectTransform::Create("AlbumPhotos", viewport->gameObject(), {0.5f, 1.0f}, {0, 0}, {900, 0});
    // With pivot and anchor at the top, height added to the container extends downwards and the
    // first row stays in place.
    content->SetPivot({0.5f, 1.0f});
    auto* scroll = viewport->gameObject()->AddComponent<ui::ScrollRect>();
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->horizontal = false;
    scroll->movementType = ui::ScrollRect::MovementType::Clamped;
    ui::RectTransform* empty = ui::RectTransform::Create("AlbumEmptyText", page->gameObject(), {0.5f, 0.5f}, {0, 0}, {800, 300});
    ui::Text* emptyText = Caption(empty, "No tattoos yet.\nFinish a level to fill your album!", 48,
                                  Color(0.35f, 0.3f, 0.28f, 1));
    emptyText->wrap = true;

    ui::RectTransform* close = MakeButton("AlbumCloseButton", book->gameObject(), {1.0f, 1.0f}, {-20, -20}, {130, 130}, kInk);
    Label(close->gameObject(), "X", 60);
    close->SetLocalScale({0, 0, 1});

    // The loader sits on the panel, which is still active at this point, so activating the root
    // wakes it. Its settings must therefore be complete before that.
    auto* loader = panel->gameObject()->AddComponent<AlbumPhotoLoader>();
    loader->_photosParent = content;
    loader->_albumPhotoPrefab = ALBUM_PHOTO_TEMPLATE;
    loader->_columns = 3;
    loader->_cellSize = {300, 440};
    // The text lies over the page beside the viewport, not inside it, so it neither scrolls nor is
    // clipped by the mask.
    loader->_emptyNotice = empty->gameObject();

    album->_panel = panel;
    album->_album = book;
    album->_background = dim;
    album->_closeButton = close->gameObject()->GetComponent<ui::Button>();
    // The loader reads the photos when the panel first wakes, here; then the album hides.
    root->SetActive(true);
    panel->gameObject()->SetActive(false);
    book->gameObject()->SetActive(false);
    out.album = album;
    out.albumLoader = loader;

    // The large photo over the album.
    GameObject* popupRoot = GameObject::Create("AlbumPhotoPopup", canvas);
    popupRoot->SetActive(false);
    popupRoot->AddComponent<ui::RectTransform>()->Stretch();
    auto* popup = popupRoot->AddComponent<AlbumPhotoPresentationPopup>();
    ui::RectTransform* area = WholeScreen("AlbumPhotoCloseArea", popupRoot);
    ui::Image* areaImage = Plain(area, Color(0, 0, 0, 0), true);
    // The popup is given the image to fade and looks for the Button on the same object in Awake,
    // so both have to be on this object.
    area->gameObject()->AddComponent<ui::Button>();
    area->gameObject()->SetActive(false);
    ui::RectTransform* frame = ui::RectTransform::Create("AlbumPhotoFrame", popupRoot, {0.5f, 0.5f}, {0, 40}, {860, 1420});
    // The frame catches raycasts itself; without that, a tap on the paper would fall through to
    // the dimmer and close the photo.
    ui::Image::AddSliced(frame->gameObject(), kPaper, true);
    ui::RectTransform* bigRt = ui::RectTransform::Create("AlbumPhotoLarge", frame->gameObject(), {0.5f, 0.5f}, {0, 50}, {800, 1260});
    ui::Image* big = Plain(bigRt, Color::white());
    big->preserveAspect = true;
    ui::RectTransform* bigShare =
        MakeButton("AlbumShareButton", frame->gameObject(), {0.5f, 0.0f}, {0, 0}, {420, 130}, kTeal);
    Label(bigShare->gameObject(), "Share / Save", 46);
    // The share button has its own scale because it grows later than the frame. The close button
    // keeps full scale and simply grows with the frame.
    bigShare->SetLocalScale({0, 0, 1});
    // Right over the album's own close button, so that only one cross shows at that corner.
    ui::RectTransform* bigClose =
        MakeButton("AlbumPhotoCloseButton", frame->gameObject(), {1.0f, 1.0f}, {40, -14}, {130, 130}, kInk);
    Label(bigClose->gameObject(), "X", 56);
    frame->SetLocalScale({0, 0, 1});
    frame->gameObject()->SetActive(false);
    popup->_photo = big;
    popup->_closeArea = areaImage;
    popup->_popup = frame;
    popup->_shareButton = bigShare;
    popup->_closeButton = bigClose->gameObject()->GetComponent<ui::Button>();
    // Awake attaches the button handlers and locks the dimmer here, so the references above have
    // to be set first.
    popupRoot->SetActive(true);
    out.albumPopup = popup;
}

// Builds the popup with the share and save buttons, plus a message line that is independent of the
// popup's frame.
void BuildSharePopup(GameObject* canvas, PresentationObjects& out) {
    GameObject* root = GameObject::Create("SharePopup", canvas);
    root->SetActive(false);
    root->AddComponent<ui::RectTransform>()->Stretch();
    auto* popup = root->AddComponent<SharePopup>();
    ui::RectTransform* background = WholeScreen("SharePopupBackground", root);
    // The dimmer is built at its final darkness and shown by switching the object on, unlike the
    // album's dimmers, which start transparent.
    Plain(background, Color(0, 0, 0, 0.45f), true);
    background->gameObject()->SetActive(false);

    ui::RectTransform* frame = ui::RectTransform::Create("SharePopupFrame", root, {0.5f, 0.5f}, {0, 0}, {820, 620});
    ui::Image::AddSliced(frame->gameObject(), kNight, true);
    ui::RectTransform* title = ui::RectTransform::Create("SharePopupTitle", frame->gameObject(), {0.5f, 1.0f}, {0, -90}, {700, 90});
    Caption(title, "Show your tattoo", 56);
    ui::RectTransform* share = MakeButton("ShareSheetButton", frame->gameObject(), {0.5f, 0.5f}, {0, -10}, {600, 140}, kTeal);
    Label(share->gameObject(), "Share", 52);
    ui::RectTransform* save =
        MakeButton("SaveToGalleryButton", frame->gameObject(), {0.5f, 0.5f}, {0, -190}, {600, 140}, kGreen);
    Label(save->gameObject(), "Save to gallery", 52);
    ui::RectTransform* close =
        MakeButton("SharePopupCloseButton", frame->gameObject(), {1.0f, 1.0f}, {-10, -10}, {110, 110}, kInk);
    Label(close->gameObject(), "X", 52);
    frame->SetLocalScale({0, 0, 1});
    frame->gameObject()->SetActive(false);

    // A short line over the middle of the screen after an action.
    ui::RectTransform* plateRt = ui::RectTransform::Create("ShareMessagePlate", root, {0.5f, 0.5f}, {0, 0}, {980, 150});
    ui::Image* plate = ui::Image::AddSliced(plateRt->gameObject(), Color(0.05f, 0.04f, 0.07f, 0), false);
    ui::RectTransform* messageRt = ui::RectTransform::Create("ShareMessage", plateRt->gameObject(), {0.5f, 0.5f}, {0, 0}, {940, 130});
    ui::Text* message = Caption(messageRt, "", 46, Color(1, 1, 1, 0));
    message->wrap = true;
    popup->_messageBacking = plate;

    popup->_background = background->gameObject();
    popup->_popup = frame;
    popup->_closeButtonRect = close;
    popup->_shareButton = share->gameObject()->GetComponent<ui::Button>();
    popup->_saveToGalleryButton = save->gameObject()->GetComponent<ui::Button>();
    popup->_messageText = message;
    root->SetActive(true);
    out.sharePopup = popup;
}

}  // namespace

// Call it once per canvas; each call builds a complete new set of objects. The returned references
// are the caller's way to reach the screens.
PresentationObjects InstallPresentation(GameObject& canvas) {
    RegisterTemplates();
    PresentationObjects out;
    GameObject* shots = GameObject::Create("ScreenshotManager", &canvas);
    // Made before the screens because the photo creation and presentation panels both copy this
    // reference from `out` while they are built.
    out.screenshots = shots->AddComponent<ScreenshotManager>();
    BuildPhotoCreation(&canvas, out);
    BuildPresentation(&canvas, out);
    BuildAlbum(&canvas, out);
    // Last, so that the share popup lies over both screens that open it: the presentation panel
    // and the large album photo.
    BuildSharePopup(&canvas, out);
    return out;
}

// Returns the visible part of each screen and not its root, because the roots stay active while
// their screens are closed. A caller can thus tell from an object's active state whether its
// screen is up.
std::vector<engine::Ref<GameObject>> CoveringPanels(const PresentationObjects& objects) {
    std::vector<engine::Ref<GameObject>> panels;
    auto add = [&panels](engine::Component* c) {
        // A part that is unset or destroyed is left out, so the result may hold fewer entries than
        // there are screens and a position in it does not identify a screen.
        if (c) panels.emplace_back(c->gameObject());
    };
    if (PhotoCreationPanel* creation = objects.creation.get()) add(creation->_photoBordersRect.get());
    if (PhotoPresentationPanel* presentation = objects.presentation.get()) add(presentation->_panel.get());
    if (Album* album = objects.album.get()) add(album->_panel.get());
    if (AlbumPhotoPresentationPopup* popup = objects.albumPopup.get()) add(popup->_popup.get());
    if (SharePopup* share = objects.sharePopup.get()) add(share->_popup.get());
    return panels;
}
