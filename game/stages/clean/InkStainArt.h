#pragma once
#include <cstdint>
#include <memory>

namespace engine {
class Texture2D;
}

// Ink stains drawn at run time from a seed, so the same seed always gives the same stain: the
// smeared surplus ink on the skin (soft dark blotches and streaks) and the splat shapes a missed
// swipe spills (a blot with droplets; its alpha is the shape).
class InkStainArt {
public:
    static std::shared_ptr<engine::Texture2D> Dirt(uint32_t seed, int size = 256);
    static std::shared_ptr<engine::Texture2D> Splat(uint32_t seed, int size = 128);
};
