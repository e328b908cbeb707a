#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/Image.h"
#include "engine/assets/PngCodec.h"
#include "engine/scene3d/Texture2D.h"

namespace engine {

// Takes pictures of the rendered frame. The renderer (or a test) plugs in the frame source
// that hands over the current frame; without one a capture fails with one log line. PNG files
// are encoded and written on a worker thread; completions are handed back on the main thread,
// in the Update phase of a later frame. Writes are atomic (temporary file, then rename).
class ScreenCapture {
public:
    using FrameSource = std::function<std::optional<Image>()>;
    using Completion = std::function<void(bool ok)>;

    static void SetFrameSource(FrameSource source);
    static void ClearFrameSource() { SetFrameSource(nullptr); }
    static bool hasFrameSource();

    // The current frame as a texture, or null (one log line) when there is no frame to take.
    static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
    // Captures the frame, returns it as a texture at once and writes it as PNG to `file` off the
    // frame thread; `done` runs on the main thread once the file is written (or failed). Null
    // (and `done(false)` in a later frame) when there is no frame.
    static std::shared_ptr<Texture2D> CaptureScreenshot(const std::filesystem::path& file, Completion done = {});
    // Writes a picture as PNG off the frame thread.
    static void WritePngAsync(std::shared_ptr<const Image> image, const std::filesystem::path& file, Completion done = {});

    // Encoder settings for photos: quick to write (the rows deflated in bands at once), files a
    // little larger than the slowest setting.
    static PngCodec::WriteOptions PhotoOptions();
    // Encodes and writes on the calling thread; the error text is empty on success.
    static std::string WritePngNow(const Image& image, const std::filesystem::path& file);

    static size_t pendingWrites();
    // Blocks until every queued write is on disk, then runs the completions (tests, shutdown).
    static void WaitForWrites();
};

}  // namespace engine
