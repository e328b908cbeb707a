#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace engine {

class Texture2D;

// A shader name and named properties: floats, colours and textures. The main texture is
// "_MainTex" and the main colour "_Color"; both read defaults (none, white) until set.
// Materials are shared by the renderers that use them; a renderer's `material()` makes its own
// copy on first use so changes through it stay on that renderer.
class Material {
public:
    explicit Material(std::string shader = "Standard", std::string name = {});
    std::shared_ptr<Material> Clone() const;

    std::string name;
    std::string shader;
    int renderQueue = 2000;  // opaque 2000, transparent 3000: the draw order between materials

    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureOffset;
    Vector2 mainTextureScale{1, 1};

    void SetColor(const std::string& property, Color c);
    // White when never set (the usual default of a colour property).
    Color GetColor(const std::string& property) const;
    void SetFloat(const std::string& property, float v);
    float GetFloat(const std::string& property, float fallback = 0) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture2D> t);
    std::shared_ptr<Texture2D> GetTexture(const std::string& property) const;
    bool HasProperty(const std::string& property) const;

    const std::map<std::string, Color>& colors() const { return _colors; }
    const std::map<std::string, float>& floats() const { return _floats; }
    const std::map<std::string, std::shared_ptr<Texture2D>>& textures() const { return _textures; }
    uint64_t version() const { return _version; }  // grows with every change

private:
    std::map<std::string, Color> _colors;
    std::map<std::string, float> _floats;
    std::map<std::string, std::shared_ptr<Texture2D>> _textures;
    uint64_t _version = 1;
};

}  // namespace engine
