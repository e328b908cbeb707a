/*
 * Keeps a log of audio calls in place of playing sound. Play hands out an id and stores the
 * voice's details in _voices, so that later events on that id can be logged with the same source
 * and clip. Nothing here ends a voice by itself: it counts as playing until Stop or Ended is
 * called. Calls for an unknown voice leave no record.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace engine {

// A null v marks a master event, whose source and clip stay empty and whose voice is 0.
void RecordingAudioBackend::Add(AudioEvent e, int voice, const Voice* v, float volume) {
    AudioRecord r;
    r.event = e;
    r.voice = voice;
    if (v) {
        r.source = v->source;
        r.clip = v->clip;
        r.loop = v->loop;
    }
    r.volume = volume;
    r.time = Time::time();
    r.frame = Time::frameCount();
    // Only the recent past is kept, so a long headless run's memory stays flat: past the limit
    // the older half goes at once (cheap per record, unlike dropping one at a time).
    if (_records.size() >= kRecordLimit) _records.erase(_records.begin(), _records.begin() + kRecordLimit / 2);
    // With 8192 records held, the erase above leaves 4096 and this makes 4097.
    _records.push_back(std::move(r));
}

int RecordingAudioBackend::Play(const AudioPlayRequest& q) {
    int id = ++_next;
    // A request without a clip still gets a voice, with an empty clip name. The name is copied, so
    // the clip itself is not kept alive.
    Voice v{q.source, q.clip ? q.clip->name() : std::string(), q.volume, q.loop};
    Add(q.oneShot ? AudioEvent::OneShot : AudioEvent::Play, id, &v, q.volume);
    // Moved only after Add has read v through its pointer.
    _voices.emplace(id, std::move(v));
    return id;
}

void RecordingAudioBackend::Stop(int voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    // Logged before the erase, which would destroy the voice the record is copied from.
    Add(AudioEvent::Stop, voice, &it->second, it->second.volume);
    _voices.erase(it);
}

void RecordingAudioBackend::Ended(int voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    Add(AudioEvent::End, voice, &it->second, it->second.volume);
    _voices.erase(it);
}

void RecordingAudioBackend::SetPaused(int voice, bool paused) {
    auto it = _voices.find(voice);
    // Repeated pauses are logged again, as no paused state is kept.
    if (it != _voices.end()) Add(paused ? AudioEvent::Pause : AudioEvent::Resume, voice, &it->second, it->second.volume);
}

void RecordingAudioBackend::SetVolume(int voice, float volume) {
    auto it = _voices.find(voice);
    // Setting the same volume leaves no record, so per-frame calls with a steady value do not
    // flood the log.
    if (it == _voices.end() || it->second.volume == volume) return;
    it->second.volume = volume;
    Add(AudioEvent::Volume, voice, &it->second, volume);
}

void RecordingAudioBackend::SetMasterVolume(float volume) {
    if (volume == _master) return;
    _master = volume;
    Add(AudioEvent::MasterVolume, 0, nullptr, volume);
}

void RecordingAudioBackend::SetMasterPaused(bool paused) {
    // Carries the master volume, and is logged even when the state does not change.
    Add(paused ? AudioEvent::MasterPause : AudioEvent::MasterResume, 0, nullptr, _master);
}

size_t RecordingAudioBackend::Count(AudioEvent e, const std::string& clip) const {
    size_t n = 0;
    // The comparison adds 0 or 1. Records already dropped by the limit, or by Clear, are not
    // counted.
    for (auto& r : _records) n += r.event == e && (clip.empty() || r.clip == clip);
    return n;
}

std::vector<AudioRecord> RecordingAudioBackend::Find(AudioEvent e, const std::string& clip) const {
    std::vector<AudioRecord> out;
    for (auto& r : _records)
        if (r.event == e && (clip.empty() || r.clip == clip)) out.push_back(r);
    return out;
}

// Looks at current voices, not at records, so Clear does not affect it and a paused voice still
// counts.
bool RecordingAudioBackend::IsPlaying(const std::string& clip) const {
    for (auto& [id, v] : _voices)
        if (v.clip == clip) return true;
    return false;
}

}  // namespace engine
