#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Decoded sound: interleaved float samples in -1..1. `samples` counts frames (one value per
// channel each), as the usual engines do, so length = samples / frequency.
class AudioClip {
public:
    AudioClip(std::string name, int frequency, int channels, std::vector<float> data);

    const std::string& name() const { return _name; }
    int frequency() const { return _frequency; }
    int channels() const { return _channels; }
    int samples() const { return static_cast<int>(_data.size() / static_cast<size_t>(_channels)); }
    float length() const { return static_cast<float>(samples()) / static_cast<float>(_frequency); }
    const std::vector<float>& data() const { return _data; }

    // Reads WAV (or any format libsndfile knows); null with one log line when it cannot.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& path, std::string name = {});
    // A sine tone, for tests and placeholders.
    static std::shared_ptr<AudioClip> Tone(std::string name, float seconds, float hz = 440, int frequency = 44100,
                                           int channels = 1);
    // Writes 16-bit PCM WAV; false with one log line on failure.
    bool SaveWav(const std::filesystem::path& path) const;

private:
    std::string _name;
    int _frequency;
    int _channels;
    std::vector<float> _data;
};

// Lets Assets::LoadAssetAsync<AudioClip>(key) read sound files under the content folder. The
// engine forgets loaders when it stops: call this after each Engine::Init (the app does;
// tests that load clips by key do too). Calling it again in the same run changes nothing.
void RegisterAudioLoaders();

}  // namespace engine
