#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

// Slides the painting machine over the skin with the finger while dragging is allowed, within
// fixed world borders: finger right moves it towards +X, finger up towards +Z.
class PaintingTattooMachineMovement : public engine::Component {
public:
    PaintingTattooMachineMovement() = default;
    PaintingTattooMachineMovement(const PaintingTattooMachineMovement&) = default;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override { SwerveMove(); }

    void AllowMovement(bool allow) { _canMove = allow; }
    void SwerveMove();

    bool canMove() const { return _canMove; }
    bool click() const { return _click; }

    // Scene settings. The sensitivity is per pixel of the 1080 x 1920 reference screen, so a
    // drag covers the same stretch of skin in any window size.
    float _moveSensivity = 0.00066f;
    float _minBorderX = 0.446f, _maxBorderX = 1.05f;
    float _minBorderZ = 1.85f, _maxBorderZ = 2.525f;

private:
    engine::Vector3 _lastMousePosition;
    engine::Vector3 _differencePositions;
    float _xMousePosition = 0, _zMousePosition = 0;
    bool _canMove = false;
    bool _click = false;
};
