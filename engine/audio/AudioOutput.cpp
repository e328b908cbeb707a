/*
 * Keeps the backend in use, the master volume and the pause flag in one State owned by the current
 * engine context. Each call reaches it through S(), which fills in a recording backend when none
 * is set. UseMixer and UseBackend replace the backend and hand the stored volume to the new one.
 */
#include "engine/audio/AudioOutput.h"

#include <algorithm>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct State {
    std::unique_ptr<AudioBackend> backend;
    float master = 1;
    bool paused = false;
    bool closesWithRun = false;
};

State& S() {
    State& s = EngineContext::Current().Get<State>();
    // Also true after the shutdown hook has reset the backend, so volume and pause return to their
    // defaults together with it.
    if (!s.backend) {
        s.backend = std::make_unique<RecordingAudioBackend>();
        s.master = 1;
        s.paused = false;
    }
    // The device closes with the engine run, before the context goes.
    if (!s.closesWithRun && Engine::IsInitialized()) {
        // Set once per State so the hook is added a single time; calls made before the engine is
        // initialized leave it unset for a later call.
        s.closesWithRun = true;
        Engine::OnShutdown([] { S().backend.reset(); });
    }
    return s;
}

}  // namespace

AudioBackend& AudioOutput::backend() { return *S().backend; }

RecordingAudioBackend* AudioOutput::recorder() { return dynamic_cast<RecordingAudioBackend*>(S().backend.get()); }

bool AudioOutput::UseMixer() {
    auto& s = S();
    // Already on the mixer: reopening would replace the backend and lose its voices.
    if (dynamic_cast<MixerAudioBackend*>(s.backend.get())) return true;
    std::string error;
    auto mixer = MixerAudioBackend::Open(error);
    if (!mixer) {
        Log::Warning("No sound device ({}): sounds are recorded, not played", error);
        return false;
    }
    mixer->SetMasterVolume(s.master);
    s.backend = std::move(mixer);
    Log::Info("Sound device open at {} Hz", static_cast<MixerAudioBackend*>(s.backend.get())->deviceFrequency());
    return true;
}

void AudioOutput::UseBackend(std::unique_ptr<AudioBackend> b) {
    auto& s = S();
    // Null becomes a recorder, so backend() can dereference without a check.
    s.backend = b ? std::move(b) : std::make_unique<RecordingAudioBackend>();
    s.backend->SetMasterVolume(s.master);
}

float AudioOutput::masterVolume() { return S().master; }

void AudioOutput::SetMasterVolume(float v) {
    auto& s = S();
    s.master = std::clamp(v, 0.0f, 1.0f);
    s.backend->SetMasterVolume(s.master);
}

bool AudioOutput::paused() { return S().paused; }

void AudioOutput::SetPaused(bool p) {
    auto& s = S();
    // The backend hears of changes only, not of repeated calls.
    if (s.paused == p) return;
    s.paused = p;
    s.backend->SetMasterPaused(p);
}

}  // namespace engine
