#include "game/scenes/GameScenes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PressFeedback.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/library/foundation/Locale.h"
#include "game/library/foundation/LocaleText.h"
#include "game/audio/Audio.h"
#include "game/cameras/CameraSceneInstaller.h"
#include "game/content/ContentKeys.h"
#include "game/content/ContentLoaders.h"
#include "game/content/ContentTemplates.h"
#include "game/ads/AdsInvoker.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AppLovinComp.h"
#include "game/ads/MAXCustomSettings.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/AppMetricaComp.h"
#include "game/analytics/AppMetricaEventSender.h"
#include "game/analytics/AppsFlyerComp.h"
#include "game/analytics/FirebaseComp.h"
#include "game/catalog/Wallet.h"
#include "game/catalog/WalletView.h"
#include "game/catalog/TattooPacksBarInstall.h"
#include "game/core/CombatGameMode.h"
#include "game/core/Config.h"
#include "game/core/GameInstance.h"
#include "game/core/LevelLoader.h"
#include "game/core/StageLoader.h"
#include "game/core/StartCanvas.h"
#include "game/core/TutorialController.h"
#include "game/stages/TattooAreaSelectionInstall.h"
#include "game/tutorial/TutorialInstall.h"
#include "game/stages/tattoo/TattooStageInstall.h"
#include "game/stages/colour/ColourStepInstall.h"
#include "game/stages/tattoo/TattooTemplates.h"
#include "game/stages/clean/CleanInstall.h"
#include "game/stages/ink/InkBarInstall.h"
#include "game/stages/ink/InkSelectionBarItem.h"
#include "game/stages/ink/InksBarArrow.h"
#include "game/stages/tattoo/TattooMachineSpeedBoosterButton.h"
#include "game/stages/sketch/SketchInstall.h"
#include "game/screens/ScreensInstall.h"
#include "game/presentation/PresentationInstall.h"
#include "game/rewards/RewardsInstall.h"
#include "game/scenes/ScenePreloader.h"
#include "game/visitor/VisitorComponents.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;

// Objects are built inactive and switched on once their settings are in, so that their wake-up
// hooks see the scene data.
GameObject* Inactive(const char* name, GameObject* parent = nullptr) {
    GameObject* go = parent ? GameObject::Create(name, parent) : GameObject::Create(name);
    go->SetActive(false);
    return go;
}

// Tap targets that are not buttons (ink bottles and their template, the ink bar's arrows, the
// speed booster) press visibly as the buttons do.
void AddPressFeedback(GameObject* go) {
    if (!go) return;
    if ((go->GetComponent<InkSelectionBarItem>() || go->GetComponent<InksBarArrow>() ||
         go->GetComponent<TattooMachineSpeedBoosterButton>()) &&
        !go->GetComponent<ui::PressFeedback>())
        go->AddComponent<ui::PressFeedback>();
    for (size_t i = 0; i < go->childCount(); ++i) AddPressFeedback(go->child(i));
}

// The loading bar reads the preloader's load while the preloader lives.
std::function<float()> LoadProgressOf(ScenePreloader* preloader) {
    return [ref = engine::Ref<ScenePreloader>(preloader)] {
        ScenePreloader* p = ref.get();
        return p ? p->loadProgress() : 0.0f;
    };
}

// A clip of the generated content by key, or null (logged by the loader) when it is missing.
std::shared_ptr<engine::AudioClip> Clip(const std::string& key) {
    auto file = engine::Assets::ResolveFile(key);
    return file ? engine::AudioClip::LoadFile(*file, key) : nullptr;
}

// The game's sound router with its clip tables and the background music, for the whole run.
void BuildAudio() {
    GameObject* go = Inactive("Audio");
    auto* audio = go->AddComponent<Audio>();
    auto* music = GameObject::Create("BackgroundMusic", go)->AddComponent<engine::AudioSource>();
    music->playOnAwake = false;
    music->loop = true;
    music->clip = Clip(ContentKeys::Music());
    audio->_backgroundMusicAudioSource = music;
    for (size_t i = 0; i < ContentKeys::ToolSounds().size(); ++i) audio->_toolsClips.push_back(Clip(ContentKeys::ToolSound(static_cast<int>(i))));
    for (size_t i = 0; i < ContentKeys::EffectSounds().size(); ++i)
        audio->_effectsClips.push_back(Clip(ContentKeys::EffectSound(static_cast<int>(i))));
    for (size_t i = 0; i < ContentKeys::EmotionSounds().size(); ++i) {
        audio->_girlEmptionsClips.push_back(Clip(ContentKeys::EmotionSound(true, static_cast<int>(i))));
        audio->_boyEmotionsClips.push_back(Clip(ContentKeys::EmotionSound(false, static_cast<int>(i))));
    }
    go->SetActive(true);
}

void BuildStartupScene(engine::Scene&) {
    BuildAudio();
    // The texts of the chosen language, for the whole run.
    GameObject* locale = GameObject::Create("Locale");
    engine::Object::DontDestroyOnLoad(locale);
    locale->AddComponent<ZelkoTools::Locale>()->Init(nullptr, ZelkoTools::Constants::ELang::NONE);

    // The ad manager and the analytics live from here to the end of the run; the analytics start
    // when the ad network has.
    AnalyticsManager::ListenToAdNetwork();
    GameObject* ads = Inactive("AdsManager");
    ads->AddComponent<AppLovinComp>();
    auto* manager = ads->AddComponent<AdsManager>();
    if (!MAXCustomSettings::Load(manager->CustomSettings))
        engine::Log::Warning("[Quorvel] No ad configuration found (config/ads_config.json); the game runs without ads");
    ads->SetActive(true);

    GameObject* analytics = Inactive("AnalyticsManager");
    analytics->AddComponent<AnalyticsManager>();
    analytics->AddComponent<AppMetricaComp>();
    analytics->AddComponent<AppsFlyerComp>();
    analytics->AddComponent<FirebaseComp>();
    analytics->SetActive(true);

    GameObject* loading = Inactive("Loading");
    auto controller = std::make_shared<engine::AnimatorController>("Loading");
    controller->AddFloat("Progress", 0);
    controller->AddState("Loading");
    auto* animator = loading->AddComponent<engine::Animator>();
    animator->SetController(controller);
    auto* preloader = loading->AddComponent<ScenePreloader>();
    preloader->_isPreloadingScene = true;
    preloader->_animator = animator;
    loading->SetActive(true);
    InstallLoadingScreen(*loading, animator, LoadProgressOf(preloader));
    InstallHaptics();
    engine::Log::Info("Start-up scene built");
}

void BuildTransitionScene(engine::Scene&) {
    GameObject* go = Inactive("Transition");
    auto* preloader = go->AddComponent<ScenePreloader>();
    preloader->_isPreloadingScene = false;
    go->SetActive(true);
    InstallLoadingScreen(*go, nullptr, LoadProgressOf(preloader));
}

void BuildStartScreen(GameObject* canvas) {
    GameObject* screen = Inactive("StartCanvas", canvas);
    screen->AddComponent<ui::RectTransform>()->Stretch();

    auto* start = static_cast<ui::RectTransform*>(
        ui::Button::Create("StartButton", screen, {0.5f, 0.2f}, {0, 0}, {640, 200}, engine::Color(0.91f, 0.27f, 0.42f, 1))
            ->transform());
    ZelkoTools::LocaleText::Localise(ui::Text::CreateLabel(start->gameObject(), "SID_START", 64));
    start->SetLocalScale({0, 0, 1});

    // Pivoted on its right edge, so its slide-in stops a margin inside the screen, clear of the figure.
    auto* album = static_cast<ui::RectTransform*>(
        ui::Button::Create("AlbumButton", screen, {1.0f, 0.62f}, {200, 0}, {190, 150}, engine::Color(0.16f, 0.55f, 0.6f, 1))
            ->transform());
    album->SetPivot({1.0f, 0.5f});
    ZelkoTools::LocaleText::Localise(ui::Text::CreateLabel(album->gameObject(), "SID_ALBUM", 34));
    album->SetLocalScale({0, 0, 1});

    ui::RectTransform* money = ui::RectTransform::Create("MoneyPanel", screen, {0.5f, 0.95f}, {0, 0}, {420, 110});
    ui::Image::AddSliced(money->gameObject(), engine::Color(0.08f, 0.08f, 0.12f, 0.75f), true);
    money->SetLocalScale({0, 0, 1});
    // The coin beside the amount: a gold disc with a darker rim and a light face.
    ui::RectTransform* coin = ui::RectTransform::Create("MoneyCoin", money->gameObject(), {0.0f, 0.5f}, {62, 0}, {78, 78});
    ui::Image::AddSliced(coin->gameObject(), engine::Color(0.78f, 0.52f, 0.12f, 1), false);
    ui::RectTransform* face = ui::RectTransform::Create("MoneyCoinFace", coin->gameObject(), {0.5f, 0.5f}, {0, 0}, {58, 58});
    ui::Image::AddSliced(face->gameObject(), engine::Color(1.0f, 0.8f, 0.28f, 1), false);
    ui::Text::CreateLabel(face->gameObject(), "$", 40, engine::Color(0.62f, 0.38f, 0.05f, 1));
    ui::RectTransform* amount = ui::RectTransform::Create("MoneyAmount", money->gameObject(), {0.5f, 0.5f}, {40, 0}, {300, 96});
    auto* text = amount->gameObject()->AddComponent<ui::Text>();
    text->fontSize = 60;
    text->SetColor(engine::Color(1, 0.85f, 0.35f, 1));
    auto* view = money->gameObject()->AddComponent<WalletView>();
    view->_amountMoneyText = text;
    view->SetMoney(Wallet::Money());

    auto* canvasComp = screen->AddComponent<StartCanvas>();
    canvasComp->_startButtonRect = start;
    canvasComp->_albumButtonRect = album;
    canvasComp->_moneyPanelRect = money;
    screen->SetActive(true);
}

void BuildGameScene(engine::Scene& scene) {
    // Singletons that survive the reload keep the first copies; the later ones remove themselves.
    GameInstance::I();
    if (!ZelkoTools::AManager<Config>::Exist()) {
        GameObject* config = Inactive("Config");
        config->AddComponent<Config>();
        config->SetActive(true);
    }
    GameObject* wallet = Inactive("Wallet");
    wallet->AddComponent<Wallet>();
    wallet->SetActive(true);

    GameObject::Create("AppMetricaEventSender")->AddComponent<AppMetricaEventSender>();
    GameObject::Create("AdsInvoker")->AddComponent<AdsInvoker>();

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    TutorialController* tutorial = InstallTutorial(*canvas);
    BuildStartScreen(canvas);
    // The pack bar's scroll hint is the screens' scroll tooltip, on the bar's backing just over
    // the pack pages' title.
    if (TattooPacksBarObjects packs = InstallTattooPacksBar(*canvas, tutorial); TattooPacksSelector* selector = packs.selector.get())
        selector->_scrollTooltip = InstallScrollTooltip(*selector->gameObject(), "PacksScrollTooltip", {0.5f, 0}, {0, 744})->gameObject();

    GameObject* mode = Inactive("CombatGameMode");
    mode->AddComponent<CombatGameMode>()->tutorialController = tutorial;
    mode->SetActive(true);

    // The four stages stay inactive until the stage loader switches them on; their own components
    // are added by the stage code.
    GameObject* stages = Inactive("StageLoader");
    auto* stageLoader = stages->AddComponent<StageLoader>();
    const char* names[StageLoader::STAGE_COUNT] = {"TattooAreaSelectionStage", "SketchStage", "TattooStage",
                                                   "CleanStage"};
    for (int i = 0; i < StageLoader::STAGE_COUNT; ++i) {
        GameObject* stage = GameObject::Create(names[i], stages);
        stage->SetActive(false);
        stageLoader->_stages[static_cast<size_t>(i)] = stage;
    }

    // The salon: cameras, rooms, light and effects; then the area-selection stage, which browses
    // with the salon's area camera and puts the work model on the salon's work table.
    SalonSceneObjects salon = InstallCamerasAndRoom();
    TattooAreaSelectionObjects area = InstallTattooAreaSelectionStage(*stageLoader->_stages[0].get());
    if (area.cameraController && salon.virtualCameras[2]) area.cameraController->_virtualCamera = salon.virtualCameras[2];
    if (area.areaSelector && salon.workPlace) area.areaSelector->_tattooAreaParent = salon.workPlace;
    // Stage 2: the tattoo is laid and drawn on the work place, where the work model sits.
    TattooStageObjects tattooStage = InstallTattooStage(*stageLoader->_stages[2].get(), salon.workPlace.get());
    // Its paint step: the colouring machine, its drag area, the layer label and the skin guides.
    ColourStepObjects colour = InstallColourStep(*canvas, salon.workPlace.get());
    if (TattooStage* stage = tattooStage.stage.get()) {
        stage->_toolsMovementArea = colour.area.get();
        if (colour.machine) stage->_paintingTattooMachine = colour.machine->gameObject();
    }
    // The ink bar both steps pick their inks on; the tattoo stage fills and reorders it.
    InkBarObjects inkBar = InstallInkSelectionBar(*canvas);
    // On the guided level the hand's last step points at the bar's apply button.
    if (InkSelectionBar* bar = inkBar.bar.get(); bar && tutorial)
        for (TutorialStep& record : tutorial->m_tutorialStep)
            if (record.step == TutorialSteps::SelectCountourColor) record.stepParent = bar->_applyContourColorButtonRect.get();
    if (TattooStage* stage = tattooStage.stage.get()) {
        engine::Ref<InkBarBottles> bottles = inkBar.bottles;
        stage->initColorPalette = [bottles] {
            if (InkBarBottles* b = bottles.get()) b->InitColorPalette();
        };
        stage->moveColorBottlesToPaintingStageOrder = [bottles] {
            if (InkBarBottles* b = bottles.get()) b->MoveColorBottlesToPaintingStageOrder();
        };
    }
    // Stage 1 lays the stencil on the work place, stage 3 wipes the dirt off it; a missed swipe
    // of the machine spills a splat on the way.
    InstallSketchStage(*stageLoader->_stages[1].get(), salon.workPlace.get(), tattooStage.stage);
    InstallCleanStage(*stageLoader->_stages[3].get(), salon.workPlace.get());
    if (TattooMachine* machine = tattooStage.machine.get())
        InstallInkSplat(machine->gameObject(), machine->_splatPaintSphere.get());
    VisitorComponents::InstallBubble(*canvas);
    InstallGestureTooltips(*canvas);
    // Settings, gift, warnings, ad break, fade and the curtain (closed until the level opens it).
    ScreenObjects screens = InstallScreens(*canvas);
    // The level's end: progress bars during the stages, then the photo, the award, the album.
    InstallProgressBars(*canvas, salon.workPlace.get());
    PresentationObjects presentation = InstallPresentation(*canvas);
    // The gear keeps out of the way while the level's end, the album or the ad break covers the screen.
    if (SettingsPopup* settings = screens.settings.get()) {
        settings->_coveringPanels = CoveringPanels(presentation);
        if (AdsBreakPanel* adsBreak = screens.adsBreak.get()) settings->_coveringPanels.emplace_back(adsBreak->gameObject());
    }
    stages->SetActive(true);

    for (GameObject* root : scene.GetRootGameObjects()) AddPressFeedback(root);
    GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    engine::Log::Info("Game scene built");
}

// The game's templates (visitors, work models, outlines, tattoos) and its asset loaders come
// from the generated content.
void RegisterTemplates() {
    ContentLoaders::Register();
    int n = ContentTemplates::Register(engine::Application::contentPath());
    // The figures with the visitor's own components and the body part shown for the tattoo.
    VisitorComponents::RegisterTemplates([](GameObject& root) { InstallVisitorBodyPartForTattooSelector(root); });
    RegisterScreenTemplates();
    // The tattoo templates with the tattoo stage's components; each installer adds one more
    // subsystem's components to every tattoo.
    TattooTemplates::Register(std::vector<TattooTemplates::Installer>{&InstallColourLayers});
    engine::Log::Debug("{} templates registered from {}", n, engine::Application::contentPath().string());
}

}  // namespace

void RegisterGameScenes() {
    engine::SceneManager::Register(STARTUP_SCENE, STARTUP_SCENE_INDEX, BuildStartupScene);
    engine::SceneManager::Register(TRANSITION_SCENE, TRANSITION_SCENE_INDEX, BuildTransitionScene);
    engine::SceneManager::Register(GAME_SCENE, GAME_SCENE_INDEX, BuildGameScene);
    RegisterTemplates();
}

}  // namespace game
