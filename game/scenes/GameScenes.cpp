#include "game/scenes/GameScenes.h"

#include <memory>

#include "engine/assets/Assets.h"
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
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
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
#include "game/core/CombatGameMode.h"
#include "game/core/Config.h"
#include "game/core/GameInstance.h"
#include "game/core/LevelLoader.h"
#include "game/core/ScenePreloader.h"
#include "game/core/StageLoader.h"
#include "game/core/StartCanvas.h"
#include "game/core/TutorialController.h"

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

ui::RectTransform* Widget(const char* name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<ui::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

void BuildStartupScene(engine::Scene&) {
    // The ad manager and the analytics live from here to the end of the run.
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
    engine::Log::Info("Start-up scene built");
}

void BuildTransitionScene(engine::Scene&) {
    GameObject* go = Inactive("Transition");
    go->AddComponent<ScenePreloader>()->_isPreloadingScene = false;
    go->SetActive(true);
}

TutorialController* BuildTutorial(GameObject* canvas) {
    GameObject* root = Inactive("Tutorial", canvas);
    ui::RectTransform* hand = Widget("TutorialHand", root, {0.5f, 0.5f}, {0, 0}, {160, 160});
    hand->gameObject()->AddComponent<ui::Image>();
    hand->gameObject()->SetActive(false);
    auto* tutorial = root->AddComponent<TutorialController>();
    tutorial->m_tutorialHand = hand;
    // Hand placements of the guided level; the pack, tattoo and bottle steps get their parents at run time.
    tutorial->m_tutorialStep = {
        {nullptr, {0, 120}, 0, 1, TutorialSteps::ChoosePack},
        {nullptr, {0, 80}, 0, 1, TutorialSteps::ChooseTatto},
        {nullptr, {0, -700}, 0, 1, TutorialSteps::SelectTatto},
        {nullptr, {0, 80}, 0, 1, TutorialSteps::SelectBottle},
        {nullptr, {300, -650}, -20, 1, TutorialSteps::SelectCountourColor},
    };
    root->SetActive(true);
    return tutorial;
}

void BuildStartScreen(GameObject* canvas) {
    GameObject* screen = Inactive("StartCanvas", canvas);
    screen->AddComponent<ui::RectTransform>()->Stretch();

    ui::RectTransform* start = Widget("StartButton", screen, {0.5f, 0.2f}, {0, 0}, {600, 200});
    start->gameObject()->AddComponent<ui::Image>();
    start->gameObject()->AddComponent<ui::Button>();
    start->SetLocalScale({0, 0, 1});

    ui::RectTransform* album = Widget("AlbumButton", screen, {1.0f, 0.6f}, {200, 0}, {150, 150});
    album->gameObject()->AddComponent<ui::Image>();
    album->gameObject()->AddComponent<ui::Button>();
    album->SetLocalScale({0, 0, 1});

    ui::RectTransform* money = Widget("MoneyPanel", screen, {0.5f, 0.95f}, {0, 0}, {400, 100});
    money->gameObject()->AddComponent<ui::Image>();
    money->SetLocalScale({0, 0, 1});
    ui::RectTransform* amount = Widget("MoneyAmount", money->gameObject(), {0.5f, 0.5f}, {0, 0}, {360, 90});
    auto* text = amount->gameObject()->AddComponent<ui::Text>();
    auto* view = money->gameObject()->AddComponent<WalletView>();
    view->_amountMoneyText = text;
    view->SetMoney(Wallet::Money());

    auto* canvasComp = screen->AddComponent<StartCanvas>();
    canvasComp->_startButtonRect = start;
    canvasComp->_albumButtonRect = album;
    canvasComp->_moneyPanelRect = money;
    screen->SetActive(true);
}

void BuildGameScene(engine::Scene&) {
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
    TutorialController* tutorial = BuildTutorial(canvas);
    BuildStartScreen(canvas);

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
    stages->SetActive(true);

    GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    engine::Log::Info("Game scene built");
}

// The game's templates (visitors, work models, outlines, tattoos) and its asset loaders come
// from the generated content.
void RegisterTemplates() {
    ContentLoaders::Register();
    int n = ContentTemplates::Register(engine::Application::contentPath());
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
