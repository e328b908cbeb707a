#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/paint/ChangeCounter.h"
#include "engine/paint/PaintMask.h"
#include "engine/routine/Routine.h"
#include "engine/scene3d/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/stages/colour/TattooBeatAccuracyAccuracy.h"

class Tattoo;

// Runs the colour layers of a tattoo one after another: opens a layer (its internal mask, its
// counter, its blinking dotted sketch, the painting machine's start), closes it when the template
// reports it complete and opens the next; after the last one it ends the paint step.
class TattooBeatAccuracy : public engine::Component {
public:
    using Accuracy = TattooBeatAccuracyAccuracy;

    TattooBeatAccuracy() = default;
    TattooBeatAccuracy(const TattooBeatAccuracy& o)
        : engine::Component(o), _isDoubleTattoo(o._isDoubleTattoo), _amountPaintingLayer(o._amountPaintingLayer),
          _internalMasks(o._internalMasks), _paintingLayers(o._paintingLayers),
          _colorLayerSketches(o._colorLayerSketches), _machineStartPositions(o._machineStartPositions),
          _stallSeconds(o._stallSeconds) {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // Bus handlers.
    void ShowHideAllInternalMask(bool a_show);
    void EnableFirstInternalMask();
    engine::Vector3 GetStartPosition();
    void ChangePaintedTattooLayer();
    void ChangeColorLayerSketchActivity(bool isActive);
    void EnablePaintingLayer();
    void DisablePaintingLayer();
    void AddSplat();

    // A layer counter of the current layer crossed its threshold (or the layer cannot be
    // painted any further): reports it to the template once per counter.
    void ReportLayerPart(int layer, int part);

    int currentPaintingLayer() const { return _currentPaintingLayer; }
    int amountSplat() const { return _amountSplat; }
    bool paintingFinished() const { return _finished; }

    // Template settings. `_paintingLayers` holds each layer's counters: one, or one per part of
    // a double tattoo. Start positions are local to this object.
    bool _isDoubleTattoo = false;
    int _amountPaintingLayer = 0;
    std::vector<engine::Ref<engine::PaintMask>> _internalMasks;
    std::vector<std::vector<engine::Ref<engine::ChangeCounter>>> _paintingLayers;
    std::vector<engine::Ref<engine::SpriteRenderer>> _colorLayerSketches;
    std::vector<engine::Vector3> _machineStartPositions;
    // Seconds of painting without the layer's share growing after which a layer that cannot
    // reach its threshold closes with what was covered.
    float _stallSeconds = 8.0f;

private:
    bool ValidLayer(int i) const { return i >= 0 && i < _amountPaintingLayer; }
    void SetCountersActive(int layer, bool active);
    void BindCounters(int layer);
    float LayerShare(int layer) const;
    void CompleteUnpaintable(int layer, const char* why);
    void PaintingStarted() { _painting = true; }
    void PaintingStopped() { _painting = false; }
    void FinishPainting();
    engine::Routine FinishWithoutLayers();

    int _currentPaintingLayer = 0;
    engine::Ref<engine::SpriteRenderer> _currentColorLayerSketch;
    engine::Ref<engine::SpriteRenderer> _childLayer;
    engine::Tween _tween, _childTween;
    int _amountSplat = 0;

    std::vector<std::vector<bool>> _reported;  // per layer and part: completion already reported
    bool _opened = false;
    bool _finished = false;
    bool _painting = false;
    float _stallTime = 0;
    float _lastShare = -1;
};
