/*
 * Grabs a frame on the calling thread and passes its pixels to a single background thread that
 * encodes and writes them. Jobs go in and results come out through two queues guarded by one
 * mutex, and an Update hook empties the results and runs their callbacks. The frame source, the
 * worker and the hook flag live in the engine context, reached through S(). The thread starts with
 * the first queued write or the first failed capture that has a callback. At shutdown the queue is
 * drained and the thread joined before the worker is freed.
 */
#include "engine/scene3d/ScreenCapture.h"

#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/platform/PlatformCallLog.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct Job {
    std::shared_ptr<const Image> image;
    std::filesystem::path file;
    ScreenCapture::Completion done;
};

struct Result {
    std::filesystem::path file;
    std::string error;
    ScreenCapture::Completion done;
};

// One worker thread per engine run, started on first use and joined at shutdown.
struct Worker {
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<Job> jobs;
    std::vector<Result> results;
    // Goes up when a job is queued and down only after its result is stored, so zero means that no
    // job is waiting or half written.
    size_t busy = 0;  // jobs queued or being written
    bool stop = false;
    std::thread thread;

    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }

    // The lock is held except while a picture is being written, so the frame thread can queue more
    // work meanwhile.
    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !jobs.empty(); });
            // An empty queue here means stop was set. Because stop alone does not end the loop,
            // jobs still queued at that point are written first.
            if (jobs.empty()) return;
            Job job = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            std::string error = ScreenCapture::WritePngNow(*job.image, job.file);
            // Drops the worker's hold on the pixels before taking the lock again, so freeing a
            // large image does not make the frame thread wait.
            job.image.reset();
            lock.lock();
            results.push_back({std::move(job.file), std::move(error), std::move(job.done)});
            // Lowered under the same lock that stored the result, so a waiter that sees zero also
            // finds every result in the list.
            --busy;
            idle.notify_all();
        }
    }
};

struct State {
    ScreenCapture::FrameSource source;
    std::unique_ptr<Worker> worker;
    bool hooked = false;
};

// Declared ahead because S() registers Deliver as a hook while Deliver itself calls S().
State& S();

void Deliver() {
    auto& s = S();
    if (!s.worker) return;
    std::vector<Result> done;
    {
        std::lock_guard lock(s.worker->mutex);
        // Takes the whole list out so the callbacks run without the lock. A callback may then
        // start another capture, which locks the same mutex, without deadlock.
        done.swap(s.worker->results);
    }
    for (auto& r : done) {
        if (r.error.empty()) Log::Info("Picture written to {}", r.file.string());
        else Log::Error("Cannot write the picture {}: {}", r.file.string(), r.error);
        if (r.done) r.done(r.error.empty());
    }
}

// The order matters: wait for the writes, set stop, wake and join the thread, and only then free
// the worker whose mutex and queues that thread uses. Without delivery, the remaining results are
// destroyed along with the worker.
void StopWorker(bool deliver) {
    auto& s = S();
    if (!s.worker) return;
    {
        std::unique_lock lock(s.worker->mutex);
        s.worker->idle.wait(lock, [&] { return s.worker->busy == 0; });
        s.worker->stop = true;
    }
    s.worker->wake.notify_all();
    if (s.worker->thread.joinable()) s.worker->thread.join();
    if (deliver) Deliver();
    s.worker.reset();
}

State& S() {
    State& s = EngineContext::Current().Get<State>();
    // Before the engine is initialized nothing is hooked; a later call tries again, and the flag
    // keeps the hooks from being added twice.
    if (!s.hooked && Engine::IsInitialized()) {
        s.hooked = true;
        Engine::AddHook(FramePhase::Update, Deliver);
        // Files queued before the end are still written; their callbacks are dropped.
        Engine::OnShutdown([] { StopWorker(false); });
    }
    return s;
}

Worker& EnsureWorker() {
    auto& s = S();
    if (!s.worker) {
        s.worker = std::make_unique<Worker>();
        s.worker->thread = std::thread([w = s.worker.get()] { w->Run(); });
    }
    return *s.worker;
}

}  // namespace

void ScreenCapture::SetFrameSource(FrameSource source) { S().source = std::move(source); }
bool ScreenCapture::hasFrameSource() { return static_cast<bool>(S().source); }

PngCodec::WriteOptions ScreenCapture::PhotoOptions() {
    PngCodec::WriteOptions o;
    o.compressionLevel = 1;
    o.fastFilters = true;
    o.bands = 4;
    return o;
}

// Returns an error text instead of throwing on the failures it checks, since the worker passes
// that text on as the result.
std::string ScreenCapture::WritePngNow(const Image& image, const std::filesystem::path& file) {
    // The cast makes the product a size_t, so large dimensions do not overflow int. A 1920 x 1080
    // picture must hold 8294400 bytes.
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4)
        return "the picture is empty or its size is wrong";
    auto bytes = PngCodec::Encode(image, PhotoOptions());
    if (!bytes) return "PNG encoding failed";
    std::error_code ec;
    // A failure here is not reported on its own; if the folder is missing, opening the file below
    // fails and gives the error.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // The temporary name is in the target's own folder, for example shot.png.tmp beside shot.png,
    // so the rename stays within one directory.
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        // The inner scope closes the stream before the rename, as Windows may refuse to move a
        // file that is still open.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot open " + tmp.string();
        out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
        // Flushing pushes buffered bytes out, so a full disk shows in the stream state before the
        // old file is replaced.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(tmp, ec);
            return "cannot write " + tmp.string();
        }
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return "cannot replace the file: " + ec.message();
    }
    return {};
}

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
    auto& s = S();
    if (!s.source) {
        Log::Warning("Screen capture: no frame source (no renderer), nothing captured");
        return nullptr;
    }
    std::optional<Image> frame = s.source();
    if (!frame || frame->empty() || frame->pixels.size() != static_cast<size_t>(frame->width) * frame->height * 4) {
        Log::Warning("Screen capture: the frame source gave no picture");
        return nullptr;
    }
    return std::make_shared<Texture2D>(std::move(*frame), "Screenshot");
}

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshot(const std::filesystem::path& file, Completion done) {
    auto tex = CaptureScreenshotAsTexture();
    PlatformCallLog::Record("screen_capture", "capture",
                            {{"file", file.filename().string()}, {"captured", tex != nullptr},
                             {"width", tex ? tex->image().width : 0}, {"height", tex ? tex->image().height : 0}});
    if (!tex) {
        if (done) {
            // Failure is reported the same way as success: later, on the main thread.
            auto& w = EnsureWorker();
            std::lock_guard lock(w.mutex);
            // Goes straight to the results without raising busy, so pendingWrites() does not count
            // it.
            w.results.push_back({file, "no frame to capture", std::move(done)});
        }
        return nullptr;
    }
    // The worker gets its own copy of the pixels, because the caller may draw into the returned
    // texture while the file is being encoded.
    WritePngAsync(std::make_shared<const Image>(tex->image()), file, std::move(done));
    return tex;
}

void ScreenCapture::WritePngAsync(std::shared_ptr<const Image> image, const std::filesystem::path& file, Completion done) {
    auto& w = EnsureWorker();
    {
        std::lock_guard lock(w.mutex);
        if (!image) {
            w.results.push_back({file, "no picture given", std::move(done)});
            return;
        }
        w.jobs.push_back({std::move(image), file, std::move(done)});
        ++w.busy;
    }
    w.wake.notify_one();
}

size_t ScreenCapture::pendingWrites() {
    auto& s = S();
    if (!s.worker) return 0;
    std::lock_guard lock(s.worker->mutex);
    return s.worker->busy;
}

void ScreenCapture::WaitForWrites() {
    auto& s = S();
    if (!s.worker) return;
    {
        std::unique_lock lock(s.worker->mutex);
        s.worker->idle.wait(lock, [&] { return s.worker->busy == 0; });
    }
    // Runs after the lock is released, since Deliver takes the same mutex. Callbacks run on the
    // calling thread, and writes they queue are not waited for.
    Deliver();
}

}  // namespace engine
