#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/scene3d/Sprite.h"

// The scene's screenshot component: captures the rendered frame as the current photo and writes
// it as the level's photo file ("Tattoo_" + "level_number" + ".png") off the frame thread.
class ScreenshotManager : public engine::Component {
public:
    ScreenshotManager() = default;
    ScreenshotManager(const ScreenshotManager&) = default;

    // Takes the photo. Without a frame to take (nothing is drawn) there is no current photo and
    // no file; one log line says so and the level goes on.
    void Capture();

    const std::shared_ptr<engine::Sprite>& currentPhoto() const { return _currentPhoto; }

    // Scene setting: the photo shows the salon only; the interface canvases are left out of it.
    bool _captureInterface = false;
    int capturedPhotoNumber() const { return _photoNumber; }

private:
    std::shared_ptr<engine::Sprite> _currentPhoto;
    int _photoNumber = 0;
};
