#include "engine/render/GpuTextures.h"

#include <epoxy/gl.h>

#include "engine/scene3d/Texture2D.h"

namespace engine {

namespace {
unsigned Solid(uint32_t rgba) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    GLuint id;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}
// True when no texel of the rectangle has an alpha below 255.
bool OpaqueRect(const Image& img, int x, int y, int w, int h) {
    for (int r = y; r < y + h; ++r) {
        const uint8_t* p = img.at(x, r);
        for (int i = 0; i < w; ++i)
            if (p[i * 4 + 3] != 255) return false;
    }
    return true;
}
}  // namespace

GpuTextures::GpuTextures() : _white(Solid(0xFFFFFFFFu)), _magenta(Solid(0xFFFF00FFu)) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // rows of RGBA8 images are tightly packed
}

GpuTextures::~GpuTextures() {
    for (auto& [t, e] : _entries) glDeleteTextures(1, &e.id);
    glDeleteTextures(1, &_white);
    glDeleteTextures(1, &_magenta);
}

unsigned GpuTextures::Get(const std::shared_ptr<Texture2D>& texture) {
    bool opaque;
    return Get(texture, opaque);
}

unsigned GpuTextures::Get(const std::shared_ptr<Texture2D>& texture, bool& opaque) {
    opaque = true;
    Texture2D* t = texture.get();
    if (!t) return _white;
    const Image& img = t->image();
    if (img.empty() || img.pixels.size() < static_cast<size_t>(img.width) * img.height * 4) return _magenta;
    Entry& e = _entries[t];
    // Same control block: the same texture (compared without touching the reference counts).
    bool stale = e.owner.owner_before(texture) || texture.owner_before(e.owner) || e.owner.expired();
    if (stale) e.owner = texture;
    if (e.id == 0 || stale || e.width != img.width || e.height != img.height) {
        if (!e.id) glGenTextures(1, &e.id);
        glBindTexture(GL_TEXTURE_2D, e.id);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        _rowLength = 0;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        e.width = img.width;
        e.height = img.height;
        e.version = t->version();
        e.opaque = OpaqueRect(img, 0, 0, img.width, img.height);
        opaque = e.opaque;
        t->TakeDirty();
        _uploaded += img.pixels.size();
        return e.id;
    }
    if (e.version != t->version()) {
        RectInt r = t->TakeDirty();
        glBindTexture(GL_TEXTURE_2D, e.id);
        if (!r.empty()) {
            // Only the changed rectangle: rows of the whole image, skipped to the rectangle.
            if (_rowLength != img.width) {
                glPixelStorei(GL_UNPACK_ROW_LENGTH, img.width);
                _rowLength = img.width;
            }
            glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE,
                            img.at(r.x, r.y));
            _uploaded += static_cast<size_t>(r.width) * r.height * 4;
            // A translucent texel written makes the texture translucent; opaque writes over a
            // translucent texture leave it so until it is uploaded whole again (drawn blended,
            // which still looks right).
            if (e.opaque) e.opaque = OpaqueRect(img, r.x, r.y, r.width, r.height);
        }
        e.version = t->version();
    }
    opaque = e.opaque;
    return e.id;
}

void GpuTextures::Collect() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
