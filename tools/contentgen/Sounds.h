#pragma once
#include <filesystem>

// Synthesises the sound clips from the short recipes in content/sounds/sounds.json (tones with
// glides, noise, envelopes) and the background music loop, and writes them as 16-bit WAV.
class Sounds {
public:
    static void Generate(const std::filesystem::path& source, const std::filesystem::path& contentDir);
};
