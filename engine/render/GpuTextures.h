#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class Texture2D;

// GPU copies of textures. A texture is uploaded whole the first time, then only the rectangle
// its writers marked as changed. Copies of textures that died are freed by Collect().
class GpuTextures {
public:
    GpuTextures();
    ~GpuTextures();
    GpuTextures(const GpuTextures&) = delete;
    GpuTextures& operator=(const GpuTextures&) = delete;

    // The texture id to bind; null or unknown textures get white, broken ones magenta.
    unsigned Get(const std::shared_ptr<Texture2D>& texture);
    // As Get, and tells whether every texel of the texture is fully opaque (a surface drawn
    // with it needs no blending). Null textures (white) are opaque, broken ones (magenta) too.
    unsigned Get(const std::shared_ptr<Texture2D>& texture, bool& opaque);
    unsigned white() const { return _white; }
    unsigned magenta() const { return _magenta; }
    void Collect();
    size_t uploadedBytesLastFrame() const { return _uploaded; }
    void BeginFrame() { _uploaded = 0; }

private:
    struct Entry {
        std::weak_ptr<Texture2D> owner;  // tells a live texture from a later one at the same address
        unsigned id = 0;
        int width = 0, height = 0;
        uint64_t version = 0;
        bool opaque = true;  // no texel below full alpha (kept up to date with each upload)
    };
    std::unordered_map<Texture2D*, Entry> _entries;
    unsigned _white = 0, _magenta = 0;
    size_t _uploaded = 0;
    int _rowLength = 0;  // the unpack row length last set (GL state this cache owns)
};

}  // namespace engine
