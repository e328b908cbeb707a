/*
 * Lets the player browse a visitor's body areas with a camera and confirm one for the tattoo. A
 * visitor announcement loads two sets of positions, tilts and pans; starting the selection frames
 * area 0, and the arrow buttons step through the rest by way of MoveToPosition and FrameArea.
 * Confirming sets m_areaSelected, which ends the browsing and makes late callbacks hide the
 * widgets instead of showing them. The current index outlives the confirmation, since the final
 * presentation frames the same area again with the second set.
 */
#include "game/stages/SelectionTattooAreaCameraController.h"

#include <fmt/format.h>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/routine/Wait.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/content/CameraAreaData.h"
#include "game/core/EventBus.h"

using engine::Ref;
using engine::Transform;
using engine::TransformTweens;
using engine::Tweens;

namespace {

// Hidden widgets stay active and are merely scaled to exactly 0, so x alone tells.
bool IsHidden(const Transform* t) { return t->localScale().x == 0; }

void SetScale(Transform* t, float s) { t->SetLocalScale({s, s, s}); }

// The endless attention pulse of the arrow and confirm buttons.
void Pulse(Transform* t, float delay) {
    TransformTweens::PunchScale(t, {0.1f, 0.1f, 0.1f}, 1.0f, 1, 1.0f)
        .SetEase(engine::Ease::InElastic)
        .SetDelay(delay)
        .SetLoops(-1);
}

// Pops a widget in: to 1.1, then to 1, then (with a delay >= 0) its pulse.
void PopIn(Transform* t, float pulseDelay) {
    // The steps run after this function has returned, so each one tests the reference before it
    // touches the widget.
    Ref<Transform> ref = t;
    TransformTweens::Scale(t, 1.1f, 0.25f).OnComplete([ref, pulseDelay] {
        if (!ref) return;
        TransformTweens::Scale(ref.get(), 1.0f, 0.1f).OnComplete([ref, pulseDelay] {
            if (ref && pulseDelay >= 0) Pulse(ref.get(), pulseDelay);
        });
    });
}

}  // namespace

// Copies the scene settings only. Buttons, loads, tweens and browsing state belong to one
// instance; the copy looks up its own buttons in Awake.
SelectionTattooAreaCameraController::SelectionTattooAreaCameraController(const SelectionTattooAreaCameraController& o)
    : engine::Component(o),
      _nextAreaButtonRect(o._nextAreaButtonRect),
      _previousAreaButtonRect(o._previousAreaButtonRect),
      _letsTattooButtonRect(o._letsTattooButtonRect),
      _counterRect(o._counterRect),
      _areaBordersRect(o._areaBordersRect),
      _counterText(o._counterText),
      _virtualCamera(o._virtualCamera),
      _cameraMovementSpeed(o._cameraMovementSpeed) {}

void SelectionTattooAreaCameraController::Awake() {
    FindRecomposer();
    auto find = [](const Ref<engine::ui::RectTransform>& rect) -> engine::ui::Button* {
        return rect ? rect->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
    };
    _nextAreaButton = find(_nextAreaButtonRect);
    _previousAreaButton = find(_previousAreaButtonRect);
    _letsTattooButton = find(_letsTattooButtonRect);
    if (_nextAreaButton) _nextAreaButton->onClick.AddListener<&SelectionTattooAreaCameraController::NextArea>(this);
    if (_previousAreaButton)
        _previousAreaButton->onClick.AddListener<&SelectionTattooAreaCameraController::PreviousArea>(this);
    if (_letsTattooButton) _letsTattooButton->onClick.AddListener<&SelectionTattooAreaCameraController::SelectArea>(this);
}

// The scene may hand the controller another virtual camera after it was created (the salon's area
// camera): the recomposition driven is always the one of the camera in use.
void SelectionTattooAreaCameraController::FindRecomposer() {
    engine::VirtualCamera* camera = _virtualCamera.get();
    if (!camera) return;
    // The cached component is kept while it sits on the same object as the camera, which makes
    // this cheap enough to call before each use.
    if (engine::CameraRecomposer* own = _cameraRecomposer.get(); own && own->gameObject() == camera->gameObject()) return;
    _cameraRecomposer = camera->GetComponent<engine::CameraRecomposer>();
}

void SelectionTattooAreaCameraController::OnEnable() {
    EventBus::OnCurrentVisitorSetted.Subscribe<&SelectionTattooAreaCameraController::SetCameraPositions>(this);
    EventBus::OnSelectingTattooAreaStarted.Subscribe<&SelectionTattooAreaCameraController::StartSelectingArea>(this);
    EventBus::OnTattooAreaNumberGetted.Subscribe<&SelectionTattooAreaCameraController::GetTattooAreaNumber>(this);
    EventBus::OnCameraForFinalPresentationEnabled
        .Subscribe<&SelectionTattooAreaCameraController::EnableCameraForFinalPresentation>(this);
}

void SelectionTattooAreaCameraController::OnDisable() {
    EventBus::OnCurrentVisitorSetted.Unsubscribe<&SelectionTattooAreaCameraController::SetCameraPositions>(this);
    EventBus::OnSelectingTattooAreaStarted.Unsubscribe<&SelectionTattooAreaCameraController::StartSelectingArea>(this);
    EventBus::OnTattooAreaNumberGetted.Unsubscribe<&SelectionTattooAreaCameraController::GetTattooAreaNumber>(this);
    EventBus::OnCameraForFinalPresentationEnabled
        .Unsubscribe<&SelectionTattooAreaCameraController::EnableCameraForFinalPresentation>(this);
    if (_nextAreaButton) _nextAreaButton->onClick.RemoveListener<&SelectionTattooAreaCameraController::NextArea>(this);
    if (_previousAreaButton)
        _previousAreaButton->onClick.RemoveListener<&SelectionTattooAreaCameraController::PreviousArea>(this);
    if (_letsTattooButton)
        _letsTattooButton->onClick.RemoveListener<&SelectionTattooAreaCameraController::SelectArea>(this);
    ReleaseLoads();
}

void SelectionTattooAreaCameraController::ReleaseLoads() {
    // The results are dropped before the operations they came from are released.
    _cameraProperties.reset();
    _finalCameraProperties.reset();
    _cameraPosAsyncLoadOperation.Release();
    _cameraFinalPosAsyncLoadOperation.Release();
}

void SelectionTattooAreaCameraController::SetCameraPositions(bool isGirlVisitor) {
    std::string name = "Boy.asset";
    // For skin type 2 this gives Girl_2_Skin_Type.asset; the final-presentation data has the same
    // file name in its own subfolder.
    if (isGirlVisitor) name = fmt::format("Girl_{}_Skin_Type.asset", EventBus::OnVisitorSkinTypeNumberGetted.Ask());
    // A second announcement replaces the data of the first.
    ReleaseLoads();
    StartCoroutine(LoadCameraProperties(std::string(RESOURCE_PATH) + name,
                                        std::string(RESOURCE_PATH) + "Final_Presentation/" + name));
}

// The keys are taken by value because the routine outlives the call: references to the caller's
// temporary strings would dangle after the first wait.
engine::Routine SelectionTattooAreaCameraController::LoadCameraProperties(std::string browsingKey,
                                                                          std::string finalKey) {
    _cameraPosAsyncLoadOperation = engine::Assets::LoadAssetAsync<TattooAreaCameraProperties>(browsingKey);
    co_await engine::WaitFor(_cameraPosAsyncLoadOperation);
    if (_cameraPosAsyncLoadOperation.Succeeded()) {
        _cameraProperties = _cameraPosAsyncLoadOperation.SharedResult();
        // The browsing data is put to use at once, so the selection can start while the second set
        // is still loading.
        UseArrays(*_cameraProperties);
    }
    _cameraFinalPosAsyncLoadOperation = engine::Assets::LoadAssetAsync<TattooAreaCameraProperties>(finalKey);
    co_await engine::WaitFor(_cameraFinalPosAsyncLoadOperation);
    // Only kept here; EnableCameraForFinalPresentation switches the arrays over when they are
    // needed. After a failed load it stays null, and that method then keeps the browsing framing.
    if (_cameraFinalPosAsyncLoadOperation.Succeeded())
        _finalCameraProperties = _cameraFinalPosAsyncLoadOperation.SharedResult();
}

// The three arrays are parallel, with one entry per body area, and must be replaced together.
void SelectionTattooAreaCameraController::UseArrays(const TattooAreaCameraProperties& p) {
    _cameraPositions = p.CameraPositions();
    _tiltValues = p.TiltValues();
    _panValues = p.PanValues();
}

void SelectionTattooAreaCameraController::StartSelectingArea() {
    _currentCameraPositionIndex = 0;
    if (_cameraPositions.empty()) {
        // Without camera data the camera stays where it is and the first area is the one confirmed.
        engine::Log::Warning("SelectionTattooAreaCameraController: no camera data for the body areas; area 1 is used");
        _currentTattooAreaNumber = 1;
        // Set here because MoveToPosition returns early without data and would leave the number
        // and the flag untouched.
        _isTattooAreaNumberConverted = false;
    }
    FindRecomposer();
    MoveToPosition(0);
    if (_cameraRecomposer) _cameraRecomposer->SetEnabled(true);
    EventBus::OnCameraSetted.Raise(CameraSelectorType::Tattoo_Area_Selection);
    Ref<SelectionTattooAreaCameraController> self = this;
    // The widgets appear a little after the camera has started to move; an area confirmed in the
    // meantime is caught by the check in ShowButtons.
    Tweens::DelayedCall(0.75f, [self] {
        if (self) self->ShowButtons();
    }).SetTarget(this);
    // Kept for GetTattooAreaNumber, which converts by the skin type known at this moment.
    _visitorSkinTypeNumber = EventBus::OnVisitorSkinTypeNumberGetted.Ask();
}

void SelectionTattooAreaCameraController::MoveToPosition(int index) {
    // The index has to fit all three arrays, as FrameArea reads them unchecked. An index that does
    // not fit leaves the camera and the current area as they are.
    if (index < 0 || index >= static_cast<int>(_cameraPositions.size()) ||
        index >= static_cast<int>(_tiltValues.size()) || index >= static_cast<int>(_panValues.size()))
        return;
    FrameArea(static_cast<size_t>(index), true, [](SelectionTattooAreaCameraController& c) { c.ShowFrame(); });
    _currentCameraPositionIndex = index;
    // Area numbers count from 1, indices from 0.
    _currentTattooAreaNumber = index + 1;
    // A number asked for earlier belonged to another area: convert this one afresh when asked.
    _isTattooAreaNumberConverted = false;
    UpdateArrowButtons();
    if (_counterText) _counterText->SetText(fmt::format("{}/{}", index + 1, _cameraPositions.size()));
}

// Moves the camera to area i's place and tweens tilt and pan there; `afterTilt` runs once the
// tilt has arrived. With `zeroPanKeeps`, an area whose pan is 0 keeps the pan it was reached with.
void SelectionTattooAreaCameraController::FrameArea(size_t i, bool zeroPanKeeps,
                                                    void (*afterTilt)(SelectionTattooAreaCameraController&)) {
    FindRecomposer();
    if (_virtualCamera) {
        Transform* camera = _virtualCamera->transform();
        // A move still under way to the previous area would pull the camera against the new one.
        Tweens::Kill(camera);
        TransformTweens::LocalMove(camera, _cameraPositions[i], _cameraMovementSpeed);
    }
    _cameraTiltTween.Kill();
    _cameraPanTween.Kill();
    _targetTiltValue = _tiltValues[i];
    _targetPanValue = _panValues[i];
    Ref<SelectionTattooAreaCameraController> self = this;
    Ref<engine::CameraRecomposer> recomposer = _cameraRecomposer;
    // The callbacks capture these copies, so a later call that changes the members does not alter
    // what this tween reports on arrival.
    const float tilt = _targetTiltValue, pan = _targetPanValue;
    // The start value is the tilt of the last completed tween, which is recorded only on arrival
    // below.
    _cameraTiltTween = Tweens::To([self] { return self ? self->_previousTiltValue : 0.0f; },
                                  [recomposer](float v) {
                                      if (recomposer) recomposer->tilt = v;
                                  },
                                  tilt, _cameraMovementSpeed)
                           .SetTarget(this)
                           .OnComplete([self, tilt, afterTilt] {
                               if (!self) return;
                               self->_previousTiltValue = tilt;
                               afterTilt(*self.get());
                           });
    // Returns with _previousPanValue unchanged. With pans 10, 0 and -5, the second area stays at
    // 10 and the third then goes from 10 to -5.
    if (zeroPanKeeps && pan == 0) return;
    _cameraPanTween = Tweens::To([self] { return self ? self->_previousPanValue : 0.0f; },
                                 [recomposer](float v) {
                                     if (recomposer) recomposer->pan = v;
                                 },
                                 pan, _cameraMovementSpeed)
                          .SetTarget(this)
                          .OnComplete([self, pan] {
                              if (self) self->_previousPanValue = pan;
                          });
}

void SelectionTattooAreaCameraController::ShowFrame() {
    if (!_areaBordersRect) return;
    Transform* frame = _areaBordersRect.get();
    Tweens::Kill(frame);
    // The tilt may arrive after the player has confirmed; the frame must then shrink rather than
    // pop up over the starting level.
    if (m_areaSelected) {
        TransformTweens::Scale(frame, 0.0f, 0.1f);
        return;
    }
    Ref<SelectionTattooAreaCameraController> self = this;
    Ref<Transform> ref = frame;
    TransformTweens::Scale(frame, 1.1f, 0.15f).OnComplete([self, ref] {
        // Asked again here, since the area can be confirmed during the 0.15 s of growing.
        if (ref) TransformTweens::Scale(ref.get(), self && self->m_areaSelected ? 0.0f : 1.0f, 0.1f);
    });
}

void SelectionTattooAreaCameraController::HideFrame() {
    if (!_areaBordersRect) return;
    Tweens::Kill(_areaBordersRect.get());
    TransformTweens::Scale(_areaBordersRect.get(), 0.0f, 0.1f);
}

void SelectionTattooAreaCameraController::UpdateArrowButtons() {
    // The size is cast to int before the subtraction, as an unsigned 0 - 1 would wrap. With four
    // areas last is 3, so index 0 hides the previous arrow and index 3 the next one; a single area
    // hides both.
    const int last = static_cast<int>(_cameraPositions.size()) - 1;
    auto update = [](Transform* t, bool hide) {
        if (!t) return;
        if (hide) {
            // The pulse loops without end and would go on changing the scale, so it is stopped
            // before the scale is set to 0.
            Tweens::Kill(t);
            // An arrow that is already visible falls through both branches and keeps its running
            // pulse.
            SetScale(t, 0);
        } else if (IsHidden(t)) {
            SetScale(t, 1);
            Pulse(t, 0.1f);
        }
    };
    update(_previousAreaButtonRect.get(), _currentCameraPositionIndex == 0);
    update(_nextAreaButtonRect.get(), _currentCameraPositionIndex >= last);
}

void SelectionTattooAreaCameraController::ShowButtons() {
    if (m_areaSelected) return;
    // The previous arrow has no part here: UpdateArrowButtons reveals it once the index leaves 0.
    // Without camera data the test reads 0 < -1, so the next arrow stays hidden too.
    if (Transform* next = _nextAreaButtonRect.get();
        next && _currentCameraPositionIndex < static_cast<int>(_cameraPositions.size()) - 1) {
        Tweens::Kill(next);
        PopIn(next, 0.4f);
    }
    if (Transform* counter = _counterRect.get()) {
        Tweens::Kill(counter);
        // A negative delay means no pulse: the counter is not a button.
        PopIn(counter, -1);
    }
    if (Transform* confirm = _letsTattooButtonRect.get()) {
        Ref<Transform> ref = confirm;
        Tweens::DelayedCall(0.5f, [ref] {
            if (ref) PopIn(ref.get(), 1.0f);
        }).SetTarget(confirm);
    }
}

void SelectionTattooAreaCameraController::HideButtons() {
    for (Transform* t : {static_cast<Transform*>(_nextAreaButtonRect.get()),
                         static_cast<Transform*>(_previousAreaButtonRect.get()),
                         static_cast<Transform*>(_letsTattooButtonRect.get()), static_cast<Transform*>(_counterRect.get())}) {
        if (!t) continue;
        // Ends pulses and unfinished pop-ins, which would otherwise work against the shrinking.
        Tweens::Kill(t);
        TransformTweens::Scale(t, 0.0f, 0.1f);
    }
}

void SelectionTattooAreaCameraController::NextArea() {
    // Once the area is confirmed the browsing is over.
    if (m_areaSelected) return;
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    // The frame is hidden for the journey; MoveToPosition brings it back through ShowFrame once
    // the tilt has arrived.
    HideFrame();
    if (_currentCameraPositionIndex + 1 < static_cast<int>(_cameraPositions.size()))
        MoveToPosition(_currentCameraPositionIndex + 1);
}

void SelectionTattooAreaCameraController::PreviousArea() {
    if (m_areaSelected) return;
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    HideFrame();
    if (_currentCameraPositionIndex - 1 >= 0) MoveToPosition(_currentCameraPositionIndex - 1);
}

void SelectionTattooAreaCameraController::SelectArea() {
    // A second tap while the buttons shrink away must not start the level twice.
    if (m_areaSelected) return;
    // Set before anything else, because the frame and button callbacks read it to decide whether
    // to show or hide.
    m_areaSelected = true;
    FindRecomposer();
    EventBus::OnSingleHapticCalled.Raise(HapticType::Selection);
    HideFrame();
    HideButtons();
    Ref<SelectionTattooAreaCameraController> self = this;
    Ref<engine::CameraRecomposer> recomposer = _cameraRecomposer;
    // Zooms from 1 to 0.65 in half the time of a camera move; the level starts only when the zoom
    // is complete.
    Tweens::To([] { return 1.0f; },
               [recomposer](float v) {
                   if (recomposer) recomposer->zoomScale = v;
               },
               0.65f, _cameraMovementSpeed / 2)
        .SetTarget(this)
        .OnComplete([self, recomposer] {
            if (!self) return;
            // Stays off from here until EnableCameraForFinalPresentation turns it on again, with
            // the zoom set below still in place.
            if (recomposer) recomposer->SetEnabled(false);
            EventBus::OnStartLevelDataSended.Raise();
            EventBus::OnFirstStageStarted.Raise();
            // The final presentation's framing zooms in a little.
            if (recomposer) recomposer->zoomScale = CameraAreaData::kFinalZoomScale;
        });
}

int SelectionTattooAreaCameraController::GetTattooAreaNumber() {
    // The girl of skin type 2 has her own areas, numbered from 15.
    if (_visitorSkinTypeNumber == 2 && !_isTattooAreaNumberConverted) {
        // Area 1 becomes 15. The flag makes a second request return 15 again instead of 29, and
        // moving to area 2 clears it, so the next request gives 16.
        _currentTattooAreaNumber += 14;
        _isTattooAreaNumberConverted = true;
    }
    return _currentTattooAreaNumber;
}

void SelectionTattooAreaCameraController::EnableCameraForFinalPresentation() {
    if (!_finalCameraProperties) {
        engine::Log::Warning(
            "SelectionTattooAreaCameraController: no final-presentation camera data; the area keeps its browsing framing");
    } else {
        UseArrays(*_finalCameraProperties);
    }
    const int index = _currentCameraPositionIndex;
    // Checked afresh because the arrays have just been replaced and the second set may be shorter
    // than the one the index came from.
    if (_finalCameraProperties && index >= 0 && index < static_cast<int>(_cameraPositions.size()) &&
        index < static_cast<int>(_tiltValues.size()) && index < static_cast<int>(_panValues.size())) {
        // Passes false so that a pan of 0 is really driven to 0. ShowFrame cannot serve here:
        // m_areaSelected is still set and would make it shrink the frame, so this callback grows
        // it to 1.1 itself.
        FrameArea(static_cast<size_t>(index), false, [](SelectionTattooAreaCameraController& c) {
            if (Transform* frame = c._areaBordersRect.get()) {
                Tweens::Kill(frame);
                TransformTweens::Scale(frame, 1.1f, 0.15f);
            }
        });
    }
    // Repeated because FrameArea, which also does it, is skipped when there is no data for the
    // area.
    FindRecomposer();
    if (_cameraRecomposer) _cameraRecomposer->SetEnabled(true);
    EventBus::OnCameraSetted.Raise(CameraSelectorType::Tattoo_Area_Selection);
}
