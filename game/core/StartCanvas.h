#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

// The start screen: a pulsing start button, an album button that slides in, and the money panel.
// Start hides the screen and begins the level's first stage; the album button opens the album.
class StartCanvas : public engine::Component {
public:
    StartCanvas() = default;
    StartCanvas(const StartCanvas& o)
        : engine::Component(o), _startButtonRect(o._startButtonRect), _albumButtonRect(o._albumButtonRect),
          _moneyPanelRect(o._moneyPanelRect) {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Handlers.
    void Show();
    void ShowMoneyPanel();
    void HideMoneyPanel();
    void Hide();
    void InvokeStartLevel();
    void ShowAlbumPanel();

    bool isShowed() const { return _isShowed; }

    // Scene settings.
    engine::Ref<engine::ui::RectTransform> _startButtonRect;
    engine::Ref<engine::ui::RectTransform> _albumButtonRect;
    engine::Ref<engine::ui::RectTransform> _moneyPanelRect;

private:
    engine::Ref<engine::ui::Button> _startButton;
    engine::Ref<engine::ui::Button> _albumButton;
    bool _isShowed = false;
    // A tap series on start begins the level once; the next showing of the screen re-arms it.
    bool _startInvoked = false;
};
