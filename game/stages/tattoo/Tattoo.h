#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/paint/ChangeCounter.h"
#include "engine/paint/PaintMask.h"
#include "engine/spline/SplinePath.h"
#include "game/core/EventBus.h"

// The tattoo template's own component: hands out the contour paths in drawing order and turns
// what the paths' triggers and the colour layers' completion call into bus events.
class Tattoo : public engine::Component {
public:
    Tattoo() = default;
    Tattoo(const Tattoo& o)
        : engine::Component(o), _isDoubleTattoo(o._isDoubleTattoo), _outlineMask(o._outlineMask),
          _changeCounter(o._changeCounter), _paths(o._paths), _lineRadius(o._lineRadius),
          _designExtent(o._designExtent), _fit(o._fit) {}

    // Trigger names on the contour paths (group "contour").
    static constexpr const char* TRIGGER_GROUP = "contour";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The next contour path, or an empty handle (logged) when every path was handed out.
    ContourPath SendPath();

    void InvokeTattooMachineRotateToLeft();
    void InvokeTattooMachineRotateToRight();
    void InvokePathChangesTattooMachine();
    void ChangeTattooMachineToolSize(float radius);
    void ChangeTattooColorLayer();

    void DisableOutlineMask();
    void EnablePaintingCounter();
    void DisablePaintingCounter();

    // Binds every trigger of the contour paths to the operation its name calls; a name that
    // calls nothing is logged and left unbound. Returns the number bound.
    int BindPathTriggers();

    int pathIndex() const { return _pathIndex; }
    int pathCount() const { return static_cast<int>(_paths.size()); }
    // True for the path object the last SendPath handed out when no path is left after it.
    bool IsLastPath(const engine::SplinePath* path) const;

    // Template settings.
    bool _isDoubleTattoo = false;
    engine::Ref<engine::PaintMask> _outlineMask;
    engine::Ref<engine::ChangeCounter> _changeCounter;
    std::vector<engine::Ref<engine::SplinePath>> _paths;
    float _lineRadius = 0.002f;  // the contour brush's radius at the start (world units)
    engine::Vector2 _designExtent;  // the design's world width and height at full size
    // The scale the tattoo is laid at on its patch (see TattooPatchFit); the contour's radius
    // triggers give full-size widths and are scaled by it.
    float _fit = 1.0f;

private:
    engine::Routine CompleteLayer();

    int _isSecondLayerPainted = 0;
    int _pathIndex = 0;
    bool _bound = false;
};
