#pragma once
#include <cstdint>

namespace engine {

// How a path tween joins its waypoints: straight lines, or a Catmull-Rom curve through them.
enum class PathType : uint8_t { Linear, CatmullRom };

}  // namespace engine
