/*
 * Moves the machine each frame by the finger's travel since the last frame, while the button is
 * held and dragging is allowed. The release after a drag withdraws the permission and hides the
 * painting control, which stops the painting.
 */
#include "game/stages/colour/PaintingTattooMachineMovement.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/core/EventBus.h"

void PaintingTattooMachineMovement::OnEnable() {
    EventBus::OnToolsMovementAllowed.Subscribe<&PaintingTattooMachineMovement::AllowMovement>(this);
}

void PaintingTattooMachineMovement::OnDisable() {
    EventBus::OnToolsMovementAllowed.Unsubscribe<&PaintingTattooMachineMovement::AllowMovement>(this);
    _canMove = false;
    _click = false;
}

void PaintingTattooMachineMovement::SwerveMove() {
    if (engine::Input::GetMouseButton(0) && _canMove) {
        // Finger positions in reference pixels (1920 high), whatever the window's size.
        const float toReference = engine::Screen::height() > 0 ? 1920.0f / static_cast<float>(engine::Screen::height()) : 1.0f;
        // In a window 960 high the factor is 2, so 50 window pixels count as 100.
        const engine::Vector2 m = engine::Input::mousePosition();
        const engine::Vector3 finger{m.x * toReference, m.y * toReference, 0};
        // The first frame of a drag takes the finger's place as the previous one, so the
        // difference is zero and the machine does not jump.
        if (!_click) {
            _click = true;
            _lastMousePosition = finger;
        }
        _differencePositions = _lastMousePosition - finger;
        _lastMousePosition = finger;
        engine::Vector3 p = transform()->position();
        // A finger 100 reference pixels further right gives a difference of -100, and so a step of
        // +0.066 in X.
        _xMousePosition = std::clamp(p.x - _differencePositions.x * _moveSensivity, _minBorderX, _maxBorderX);
        _zMousePosition = std::clamp(p.z - _differencePositions.y * _moveSensivity, _minBorderZ, _maxBorderZ);
        transform()->SetPosition({_xMousePosition, p.y, _zMousePosition});
        return;
    }
    // The click flag limits this to a release that ends a real drag, and clearing it makes it run
    // once.
    if (_click && !engine::Input::GetMouseButton(0)) {
        _canMove = false;
        _click = false;
        EventBus::OnToolsMovementAllowed.Raise(false);
        EventBus::OnPaintingToolCanvasHided.Raise();
    }
}
