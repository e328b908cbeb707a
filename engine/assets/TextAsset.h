#pragma once
#include <string>

namespace engine {

// A text resource: a language file, a configuration, a built-in text.
struct TextAsset {
    std::string name;
    std::string text;
};

}  // namespace engine
