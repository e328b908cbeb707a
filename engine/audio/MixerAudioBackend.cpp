/*
 * Maps engine voices onto SDL_mixer channels. Play converts the clip through ChunkFor, starts it
 * on a free channel and writes the new voice id into that channel's slot in g_channelVoice; the
 * finish callback zeroes the slot. Stop, pause and volume calls go through ChannelOf, which
 * answers a channel while its slot still holds the voice's id. Open must succeed before anything
 * else, since it reads the device format that the conversions target.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Which voice each mixer channel plays; cleared from the mixer's thread when a channel ends,
// so a late Stop of a finished voice never cuts a newer sound on the same channel.
constexpr int kMaxChannels = 256;
std::array<std::atomic<int>, kMaxChannels> g_channelVoice{};

// SDL_mixer forbids calling its functions from this callback, and _voices has no lock, so it
// touches the atomic slot alone. Stale _voices entries are swept later by Play.
void OnChannelFinished(int channel) {
    if (channel >= 0 && channel < kMaxChannels) g_channelVoice[static_cast<size_t>(channel)].store(0);
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error, int channels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        // The error text is copied before this call undoes the successful init above.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    // The device may open with other settings than those asked for, so the real ones are read
    // back.
    Mix_QuerySpec(&b->_frequency, &b->_format, &b->_deviceChannels);
    Mix_AllocateChannels(std::clamp(channels, 1, kMaxChannels));
    // The slots are global and may hold ids from an earlier backend, whose numbering also began at
    // 1.
    for (auto& v : g_channelVoice) v.store(0);
    Mix_ChannelFinished(OnChannelFinished);
    return b;
}

MixerAudioBackend::~MixerAudioBackend() {
    // Unhooked first, so the halt below no longer calls back.
    Mix_ChannelFinished(nullptr);
    // Channels read the sample buffers directly, so they must be silent before the chunks are
    // freed.
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : _chunks)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    if (auto it = _chunks.find(clip.get()); it != _chunks.end()) return it->second.chunk;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(std::min(clip->channels(), 8)), clip->frequency(),
                          _format, static_cast<Uint8>(_deviceChannels), _frequency) < 0) {
        Log::Warning("Sound '{}' cannot be converted for the device: {}", clip->name(), SDL_GetError());
        return nullptr;
    }
    Chunk c;
    c.clip = clip;
    size_t srcBytes = clip->data().size() * sizeof(float);
    cvt.len = static_cast<int>(srcBytes);
    // The conversion works in place and may grow the data by len_mult on the way, so the buffer is
    // sized for that peak and trimmed afterwards.
    c.bytes.resize(srcBytes * static_cast<size_t>(std::max(1, cvt.len_mult)) + 16);
    std::memcpy(c.bytes.data(), clip->data().data(), srcBytes);
    cvt.buf = c.bytes.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Warning("Sound '{}' cannot be converted for the device: {}", clip->name(), SDL_GetError());
        return nullptr;
    }
    c.bytes.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    // The mixer chunk points into c.bytes without copying, so the vector must not be resized from
    // here on and must outlive the chunk.
    c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), static_cast<Uint32>(c.bytes.size()));
    if (!c.chunk) {
        Log::Warning("Sound '{}' cannot be loaded into the mixer: {}", clip->name(), Mix_GetError());
        return nullptr;
    }
    // Moving the vector keeps its heap buffer, so the chunk's pointer into it stays valid. A
    // failed clip is not cached and is tried again on its next Play.
    return _chunks.emplace(clip.get(), std::move(c)).first->second.chunk;
}

int MixerAudioBackend::ChannelOf(int voice) const {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return -1;
    int ch = it->second.channel;
    return g_channelVoice[static_cast<size_t>(ch)].load() == voice ? ch : -1;
}

void MixerAudioBackend::ApplyVolume(int channel, float volume) {
    // The product is clamped, not its factors: volume 0.5 with master 0.5 gives 0.25 * 128 = 32.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume * _master, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

int MixerAudioBackend::Play(const AudioPlayRequest& q) {
    if (!q.clip || q.clip->samples() == 0) return 0;
    Mix_Chunk* chunk = ChunkFor(q.clip);
    if (!chunk) return 0;
    int ch = Mix_PlayChannel(-1, chunk, q.loop ? -1 : 0);
    if (ch < 0 || ch >= kMaxChannels) return 0;  // every channel busy: the sound is dropped
    // Ids start at 1, leaving 0 to mean both "not played" and "channel free".
    int id = ++_next;
    g_channelVoice[static_cast<size_t>(ch)].store(id);
    ApplyVolume(ch, q.volume);
    _voices[id] = {ch, q.volume};
    // Drops voices whose channel has ended or been reused; the new voice survives because its slot
    // was stored above.
    std::erase_if(_voices, [](const auto& kv) { return g_channelVoice[static_cast<size_t>(kv.second.channel)].load() != kv.first; });
    return id;
}

void MixerAudioBackend::Stop(int voice) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_HaltChannel(ch);
    _voices.erase(voice);
}

// Forgets the voice without halting its channel.
void MixerAudioBackend::Ended(int voice) { _voices.erase(voice); }

void MixerAudioBackend::SetPaused(int voice, bool paused) {
    if (int ch = ChannelOf(voice); ch >= 0) paused ? Mix_Pause(ch) : Mix_Resume(ch);
}

void MixerAudioBackend::SetVolume(int voice, float volume) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    // The unscaled volume is kept, so later master changes start from it and do not compound.
    it->second.volume = volume;
    if (int ch = ChannelOf(voice); ch >= 0) ApplyVolume(ch, volume);
}

void MixerAudioBackend::SetMasterVolume(float volume) {
    _master = volume;
    for (auto& [id, v] : _voices)
        if (ChannelOf(id) >= 0) ApplyVolume(v.channel, v.volume);
}

void MixerAudioBackend::SetMasterPaused(bool paused) { paused ? Mix_Pause(-1) : Mix_Resume(-1); }

}  // namespace engine
