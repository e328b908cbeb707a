/*
 * Builds clips from sound files or a generated sine, writes them back as WAV, and registers the
 * loader that lets Assets produce them by key. Both factories end in the constructor, which forces
 * frequency and channels to at least 1 and so keeps the divisions in samples() and length() valid.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"

namespace engine {

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> data)
    : _name(std::move(name)), _frequency(std::max(1, frequency)), _channels(std::max(1, channels)), _data(std::move(data)) {
    // Drops a trailing partial frame so the data always divides evenly by channel: 7 values in
    // stereo become 6, which is 3 frames.
    _data.resize(_data.size() - _data.size() % static_cast<size_t>(_channels));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& path, std::string name) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.string().c_str(), SFM_READ, &info);
    if (!f) {
        Log::Error("Cannot read the sound '{}': {}", path.string(), sf_strerror(nullptr));
        return nullptr;
    }
    // Checked before the allocation below, which is sized from these header values.
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0 || info.frames > (int64_t{1} << 31)) {
        sf_close(f);
        Log::Error("Cannot read the sound '{}': unsupported layout", path.string());
        return nullptr;
    }
    std::vector<float> data(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t got = sf_readf_float(f, data.data(), info.frames);
    sf_close(f);
    // The decoder may deliver fewer frames than the header announced, so the clip keeps just what
    // was read, and nothing if the count is negative.
    data.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0)) * static_cast<size_t>(info.channels));
    if (name.empty()) name = path.stem().string();
    return std::make_shared<AudioClip>(std::move(name), info.samplerate, info.channels, std::move(data));
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float seconds, float hz, int frequency, int channels) {
    // Negative durations give an empty clip; 0.5 s at 44100 Hz gives 22050 frames.
    auto frames = static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(frequency));
    std::vector<float> data(frames * static_cast<size_t>(std::max(1, channels)));
    for (size_t i = 0; i < frames; ++i) {
        float v = 0.25f * std::sin(2 * Mathf::PI * hz * static_cast<float>(i) / static_cast<float>(frequency));
        for (int c = 0; c < channels; ++c) data[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = v;
    }
    return std::make_shared<AudioClip>(std::move(name), frequency, channels, std::move(data));
}

bool AudioClip::SaveWav(const std::filesystem::path& path) const {
    SF_INFO info{};
    info.samplerate = _frequency;
    info.channels = _channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.string().c_str(), SFM_WRITE, &info);
    if (!f) {
        Log::Error("Cannot write the sound '{}': {}", path.string(), sf_strerror(nullptr));
        return false;
    }
    sf_count_t n = sf_writef_float(f, _data.data(), samples());
    sf_close(f);
    return n == samples();
}

void RegisterAudioLoaders() {
    static uint64_t registered = 0;
    // Loaders last one engine run, so the generation is remembered rather than a plain flag.
    // Generation 0 never counts as registered, because it equals the initial value.
    if (registered == Engine::generation() && registered != 0) return;
    registered = Engine::generation();
    Assets::RegisterLoader<AudioClip>([](const std::string& key, const std::filesystem::path& file) {
        auto clip = AudioClip::LoadFile(file);
        if (clip) Log::Debug("Sound '{}' loaded: {:.2f} s", key, clip->length());
        return clip;
    });
}

}  // namespace engine
