#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene3d/ScreenCapture.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AppLovinComp.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/AppMetricaComp.h"
#include "game/analytics/AppMetricaEventSender.h"
#include "game/catalog/Wallet.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventBus.h"
#include "game/core/StartCanvas.h"
#include "game/presentation/PresentationInstall.h"

namespace presentation_test {

// A picture to stand in for the rendered frame: a vertical gradient, `w` x `h`.
inline engine::Image Frame(int w = 36, int h = 64) {
    engine::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.at(x, y);
            p[0] = static_cast<uint8_t>(200);
            p[1] = static_cast<uint8_t>(y * 255 / h);
            p[2] = 90;
            p[3] = 255;
        }
    return img;
}

// What a game scene gives the level's end: analytics, the wallet, the ad manager and a canvas
// with the presentation installed; the rendered frame comes from `Frame()`.
class EndScene {
public:
    explicit EndScene(engine::testing::Harness& h, bool withAds = true, bool withFrames = true) : _h(h) {
        auto* analytics = engine::GameObject::Create("AnalyticsManager");
        analytics->AddComponent<AnalyticsManager>();
        analytics->AddComponent<AppMetricaComp>();
        analytics->GetComponent<AnalyticsManager>()->Init();
        engine::GameObject::Create("Sender")->AddComponent<AppMetricaEventSender>();
        engine::GameObject::Create("Wallet")->AddComponent<Wallet>();
        if (withAds) {
            engine::GameObject* go = engine::GameObject::Create("AdsManager");
            go->SetActive(false);
            go->AddComponent<AppLovinComp>();
            auto* manager = go->AddComponent<AdsManager>();
            manager->CustomSettings.SDKKey = "test-key";
            manager->CustomSettings.InterstitialID = "inter";
            manager->CustomSettings.RewardedID = "rewarded";
            manager->CustomSettings.BannerID = "banner";
            go->SetActive(true);
        }
        if (withFrames) engine::ScreenCapture::SetFrameSource([] { return std::optional<engine::Image>(Frame()); });
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        EventBus::OnFinishLevelDataSended.SubscribeFunction(this, &Finished);
        EventBus::OnWarningPopupShowed.SubscribeFunction(this, &Warning);
        EventBus::OnStartCanvasShowed.SubscribeFunction(this, &StartShown);
    }
    ~EndScene() {
        EventBus::OnFinishLevelDataSended.UnsubscribeFunction(this, &Finished);
        EventBus::OnWarningPopupShowed.UnsubscribeFunction(this, &Warning);
        EventBus::OnStartCanvasShowed.UnsubscribeFunction(this, &StartShown);
        engine::ScreenCapture::WaitForWrites();
    }

    // The start screen's album button and the level's end, as the game scene builds them.
    void Install() {
        engine::GameObject* screen = engine::GameObject::Create("StartCanvas", canvas);
        screen->SetActive(false);
        screen->AddComponent<engine::ui::RectTransform>()->Stretch();
        engine::GameObject* album = engine::GameObject::Create("AlbumButton", screen);
        auto* rt = album->AddComponent<engine::ui::RectTransform>();
        rt->SetAnchors({1.0f, 0.6f}, {1.0f, 0.6f});
        rt->SetAnchoredPosition({-75, 0});
        rt->SetSizeDelta({150, 150});
        album->AddComponent<engine::ui::Image>();
        album->AddComponent<engine::ui::Button>();
        startScreen = screen->AddComponent<::StartCanvas>();
        startScreen->_albumButtonRect = rt;
        screen->SetActive(true);
        objects = InstallPresentation(*canvas);
    }

    // A tap on the widget named `name` where a player's finger would land; false when it is not
    // there or something else lies on top.
    bool Tap(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        if (!go || !go->activeInHierarchy()) return false;
        auto* rt = go->GetComponent<engine::ui::RectTransform>();
        if (!engine::ui::EventSystem::Tap(rt)) return false;
        _h.Step(2);
        return true;
    }
    static bool Interactable(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        auto* b = go ? go->GetComponent<engine::ui::Button>() : nullptr;
        return b && go->activeInHierarchy() && b->interactable();
    }
    // Waits until the rewarded ad has loaded.
    bool RewardedReady() {
        return _h.RunUntil([] { return AdsManager::Ready() && AdsManager::HasLoadedAd(EAdType::REWARDED); }, 10);
    }
    // From the finish presentation's last step to the money buttons being usable.
    bool ReachMoneyButtons() {
        EventBus::OnPhotoCreationPanelShowed.Raise();  // the finish presentation's last step
        _h.RunSeconds(1.0);
        if (!Tap("PhotoCreationButton")) return false;
        return _h.RunUntil([] { return Interactable("GetMoneyButton") && Interactable("GetX3Button"); }, 15);
    }

    // Events the analytics outbox received, with their parameters.
    std::vector<std::pair<std::string, nlohmann::ordered_json>> Sent() const {
        std::vector<std::pair<std::string, nlohmann::ordered_json>> out;
        std::ifstream in(_h.dataDir() / "analytics" / "appmetrica.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            auto j = nlohmann::ordered_json::parse(line, nullptr, false);
            if (j.is_object() && j.value("type", "") == "event") out.emplace_back(j["event"], j["params"]);
        }
        return out;
    }

    static std::string TextOf(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        auto* t = go ? go->GetComponent<engine::ui::Text>() : nullptr;
        return t ? t->text() : std::string();
    }

    engine::GameObject* canvas = nullptr;
    ::StartCanvas* startScreen = nullptr;
    PresentationObjects objects;
    int finished = 0, warnings = 0, startCanvas = 0;

private:
    static void Finished(void* c, bool) { ++static_cast<EndScene*>(c)->finished; }
    static void Warning(void* c, WarningPopupType) { ++static_cast<EndScene*>(c)->warnings; }
    static void StartShown(void* c) { ++static_cast<EndScene*>(c)->startCanvas; }
    engine::testing::Harness& _h;
};

// Writes a real PNG photo file for level `number` into the data folder.
inline void WritePhoto(const std::filesystem::path& dataDir, int number, int w = 36, int h = 64) {
    engine::ScreenCapture::WritePngNow(Frame(w, h), dataDir / ("Tattoo_" + std::to_string(number) + ".png"));
}

}  // namespace presentation_test
