/*
 * Holds the state of a camera that steps through a list of body areas, together with the widgets
 * that drive it. The widgets, text and virtual camera are public references that the installer
 * fills in before it switches the object on. Browsing data and final framing data have a load
 * handle and a pointer each, so either can be present without the other. Outside code can follow
 * progress through the small const accessors, which change nothing.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/assets/AssetHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene3d/CameraRecomposer.h"
#include "engine/scene3d/VirtualCamera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/stages/TattooAreaCameraProperties.h"

// The area-selection camera and its buttons: loads the camera data of the visitor kind, moves the
// camera from body area to area on the arrow buttons, confirms the area on the let's-tattoo button,
// answers the chosen area's number for the rest of the level and frames the final presentation.
class SelectionTattooAreaCameraController : public engine::Component {
public:
    static constexpr const char* RESOURCE_PATH =
        "Assets/AddressableAssetsResources/Game/Scriptable_Objects/Tattoo_Area_Selection_Camera/";

    // Has to be spelled out, because declaring the copy constructor below suppresses the implicit
    // default constructor.
    SelectionTattooAreaCameraController() = default;
    SelectionTattooAreaCameraController(const SelectionTattooAreaCameraController& o);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Handlers.
    void SetCameraPositions(bool isGirlVisitor);
    void StartSelectingArea();
    int GetTattooAreaNumber();
    void EnableCameraForFinalPresentation();

    // Buttons.
    void NextArea();
    void PreviousArea();
    void SelectArea();

    void MoveToPosition(int index);

    int currentCameraPositionIndex() const { return _currentCameraPositionIndex; }
    // Gives 0 while the position list is empty; the cast keeps the count comparable with the
    // signed area index.
    int areaCount() const { return static_cast<int>(_cameraPositions.size()); }
    bool areaSelected() const { return m_areaSelected; }
    // Tests the stored data object and not the load handle, so it stays false until that object
    // has been assigned.
    bool cameraDataLoaded() const { return _cameraProperties != nullptr; }
    bool finalCameraDataLoaded() const { return _finalCameraProperties != nullptr; }
    engine::CameraRecomposer* recomposer() const { return _cameraRecomposer.get(); }

    // Scene settings.
    engine::Ref<engine::ui::RectTransform> _nextAreaButtonRect, _previousAreaButtonRect, _letsTattooButtonRect,
        _counterRect, _areaBordersRect;
    engine::Ref<engine::ui::Text> _counterText;
    engine::Ref<engine::VirtualCamera> _virtualCamera;
    float _cameraMovementSpeed = 0.5f;

private:
    // The keys are taken by value because a coroutine outlives the call that starts it; references
    // to the caller's strings could dangle after the first suspension.
    engine::Routine LoadCameraProperties(std::string browsingKey, std::string finalKey);
    void FindRecomposer();
    // The callback is a plain function pointer and cannot capture anything, which is why it
    // receives the controller as its argument.
    void FrameArea(size_t i, bool zeroPanKeeps, void (*afterTilt)(SelectionTattooAreaCameraController&));
    void UpdateArrowButtons();
    void ShowButtons();
    void HideButtons();
    void ShowFrame();
    void HideFrame();
    void UseArrays(const TattooAreaCameraProperties& p);
    void ReleaseLoads();

    engine::AssetHandle<TattooAreaCameraProperties> _cameraPosAsyncLoadOperation, _cameraFinalPosAsyncLoadOperation;
    std::shared_ptr<TattooAreaCameraProperties> _cameraProperties, _finalCameraProperties;
    engine::Ref<engine::CameraRecomposer> _cameraRecomposer;
    float _previousTiltValue = 0, _targetTiltValue = 0, _previousPanValue = 0, _targetPanValue = 0;
    engine::Tween _cameraTiltTween, _cameraPanTween;
    std::vector<engine::Vector3> _cameraPositions;
    std::vector<float> _tiltValues, _panValues;
    int _currentTattooAreaNumber = 0;
    int _visitorSkinTypeNumber = 0;
    engine::Ref<engine::ui::Button> _nextAreaButton, _previousAreaButton, _letsTattooButton;
    int _currentCameraPositionIndex = 0;
    bool _isTattooAreaNumberConverted = false;
    bool m_areaSelected = false;
};
