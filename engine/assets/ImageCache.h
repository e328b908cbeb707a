#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Image.h"

namespace engine {

// Decoded content pictures kept for the whole process, so a picture shown again (the next level,
// the next engine run) is not read and inflated again. An entry is keyed by its file and stays valid
// while the file keeps its size and modification time. Pictures drawn by code are kept the same way
// under a name. Once the pictures held pass the budget of pixel bytes, the least recently used ones
// are let go (holders keep theirs until they drop them).
class ImageCache {
public:
    static constexpr size_t kDefaultBudget = size_t(64) << 20;

    // The picture in `file`, decoded on first use; null when it cannot be read or decoded (the
    // decoder logs why; a failure is not remembered, so a file fixed later is read again).
    static std::shared_ptr<const Image> Get(const std::filesystem::path& file);
    // The picture `draw` makes, drawn on first use of `key` and shared after. The key must name
    // everything the drawing depends on. An empty picture is handed back but not kept.
    static std::shared_ptr<const Image> Drawn(const std::string& key, const std::function<Image()>& draw);

    static void SetBudget(size_t bytes);  // takes effect at once (evicts down to it)
    static size_t budget();
    static size_t bytes();   // pixel bytes held
    static size_t count();   // pictures held
    static size_t decodes(); // files decoded since the start (a miss or a changed file)
    static void Clear();
};

}  // namespace engine
