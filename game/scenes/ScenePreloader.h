#pragma once
#include <algorithm>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene3d/Animator.h"

// Drives the start-up scene and "TransitionScene": waits, then loads the game scene
// asynchronously; in the start-up scene the loading animation follows the progress.
class ScenePreloader : public engine::Component {
public:
    static constexpr int LOADABLE_SCENE_INDEX = 2;

    ScenePreloader() = default;
    ScenePreloader(const ScenePreloader& o)
        : engine::Component(o), _isPreloadingScene(o._isPreloadingScene), _animator(o._animator),
          _adsReadyTimeout(o._adsReadyTimeout) {}

    void Start() override;

    float delayToTransition() const { return _delayToTransition; }
    bool loadStarted() const { return _loadStarted; }
    // The game scene's load as a share of its way (0 before it starts, 1 when it can activate).
    float loadProgress() const {
        return _loadStarted ? std::clamp(_asyncOperation.progress() / 0.9f, 0.0f, 1.0f) : 0.0f;
    }

    // Scene settings.
    bool _isPreloadingScene = false;
    engine::Ref<engine::Animator> _animator;
    // The start-up scene waits this long (game seconds) for the ad manager, then goes on without ads.
    float _adsReadyTimeout = 10;

private:
    engine::Routine WaitForAds();
    engine::Routine Transition();

    engine::AsyncOperation _asyncOperation;
    float _delayToTransition = 0;
    bool _loadStarted = false;
};
