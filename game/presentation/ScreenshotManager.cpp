#include "game/presentation/ScreenshotManager.h"

#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene3d/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "game/core/LevelPrefs.h"
#include "game/presentation/PhotoFiles.h"

namespace {
// Switches the interface canvases off for the length of one capture (the frame is drawn inside
// the capture call) and back on after it.
class InterfaceHidden {
public:
    explicit InterfaceHidden(bool hide) {
        if (!hide) return;
        for (auto* canvas : engine::ui::Canvas::ActiveCanvases())
            if (canvas->isRootCanvas()) {
                canvas->SetEnabled(false);
                _hidden.push_back(canvas);
            }
    }
    ~InterfaceHidden() {
        for (auto& c : _hidden)
            if (auto* canvas = c.get()) canvas->SetEnabled(true);
    }
    InterfaceHidden(const InterfaceHidden&) = delete;
    InterfaceHidden& operator=(const InterfaceHidden&) = delete;

private:
    std::vector<engine::Ref<engine::ui::Canvas>> _hidden;
};
}  // namespace

void ScreenshotManager::Capture() {
    InterfaceHidden hidden(!_captureInterface);
    _photoNumber = engine::PlayerPrefs::GetInt(LevelPrefs::LEVEL_NUMBER_KEY, LevelPrefs::DEFAULT_LEVEL_NUMBER);
    const auto file = PhotoFiles::PathOf(_photoNumber);
    const std::string name = file.filename().string();
    // A directory squatting on the photo's name is left alone; the photo is then shown but not kept.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        engine::Log::Error("The photo {} cannot be written: a folder has that name; the photo is not kept", name);
        if (auto texture = engine::ScreenCapture::CaptureScreenshotAsTexture())
            _currentPhoto = engine::Sprite::Create(texture, name);
        return;
    }
    auto texture = engine::ScreenCapture::CaptureScreenshot(file, [name](bool ok) {
        if (ok) engine::Log::Info("Photo written: {}", name);
        else engine::Log::Error("Photo {} was not saved; the level goes on without it", name);
    });
    if (!texture) {
        engine::Log::Warning("No photo taken: there is no drawn frame to capture");
        return;
    }
    _currentPhoto = engine::Sprite::Create(texture, name);
}
