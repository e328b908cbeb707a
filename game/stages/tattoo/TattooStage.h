#pragma once
#include <functional>
#include <string>

#include "engine/assets/AssetHandle.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/core/TattooStageEntry.h"

class TattooMachine;

// Stage 2: loads the confirmed tattoo's template, opens the contour step, and after the contour
// the paint step, then grades the level's mistakes and hands over to the clean stage. The work
// itself is done by the components that hear the events it raises.
class TattooStage : public engine::Component, public TattooStageEntry {
public:
    static constexpr const char* RESOURCE_PATH = "Assets/AddressableAssetsResources/Game/Prefabs/Tattoo/";

    TattooStage() = default;
    TattooStage(const TattooStage& o)
        : engine::Component(o), _toolsMovementArea(o._toolsMovementArea), _paintingTattooMachine(o._paintingTattooMachine),
          _tattooParent(o._tattooParent), _tattooMachine(o._tattooMachine), initColorPalette(o.initColorPalette),
          moveColorBottlesToPaintingStageOrder(o.moveColorBottlesToPaintingStageOrder) {}

    // The template key of a pack's tattoo.
    static std::string TattooKey(int pack, int tattoo);

    void OnEnable() override;
    void OnDisable() override;

    // Starts loading the confirmed tattoo's template (a new call replaces an earlier instance).
    void Initialize();
    void InitColorPalette();
    void StartStage();
    engine::Routine StartStageCoroutine() override;
    void MoveColorBottlesToPaintingStageOrder();
    // Ends the contour step; runs once per level.
    void FinishStage();
    void FinishPaintStep();

    engine::GameObject* currentTattoo() const { return _currentTattoo.get(); }
    bool tattooLoaded() const { return _tattooLoaded; }
    bool tattooLoadFailed() const { return _tattooLoadFailed; }

    // Scene settings.
    engine::Ref<engine::Component> _toolsMovementArea;        // enabled only in the paint step
    engine::Ref<engine::GameObject> _paintingTattooMachine;   // activated at the paint step
    engine::Ref<engine::Transform> _tattooParent;
    engine::Ref<TattooMachine> _tattooMachine;                // the contour machine, told the line width
    // The ink bar's filling and its painting order live with the ink bar; these run them.
    std::function<void()> initColorPalette;
    std::function<void()> moveColorBottlesToPaintingStageOrder;

private:
    engine::Routine LoadTattooPrefab();
    engine::Routine FinishStageRoutine();
    engine::Routine StartPaintStep();
    engine::Routine FinishPaintStepRoutine();
    void Forget();
    // Shrinks the tattoo to the work model's patch when the design is larger than it.
    void FitToPatch(engine::GameObject& tattoo);

    engine::AssetHandle<engine::GameObject> _tattooAsyncLoadOperation;
    engine::RoutineHandle _loadRoutine;
    engine::Ref<engine::GameObject> _currentTattoo;
    bool _tattooLoaded = false;
    bool _tattooLoadFailed = false;
    bool _loadStarted = false;
    bool _contourFinished = false;
    bool _paintFinished = false;
    std::string _tattooKey;
};
