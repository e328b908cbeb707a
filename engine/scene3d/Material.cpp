/*
 * Keeps shader properties in one map per type, so the same name can hold a colour, a float and a
 * texture side by side. Setters raise the version even when the value is unchanged; getters leave
 * the maps as they are.
 */
#include "engine/scene3d/Material.h"

#include "engine/scene3d/Texture2D.h"

namespace engine {

Material::Material(std::string shader_, std::string name_) : name(std::move(name_)), shader(std::move(shader_)) {}

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    // Cloning a clone adds no second suffix: "Skin" becomes "Skin (Instance)", and a clone of that
    // keeps the name. Textures stay shared with the source, since only their pointers are copied.
    if (m->name.find(" (Instance)") == std::string::npos) m->name += " (Instance)";
    return m;
}

void Material::SetColor(const std::string& p, Color c) {
    _colors[p] = c;
    ++_version;
}

Color Material::GetColor(const std::string& p) const {
    auto it = _colors.find(p);
    return it == _colors.end() ? Color::white() : it->second;
}

void Material::SetFloat(const std::string& p, float v) {
    _floats[p] = v;
    ++_version;
}

float Material::GetFloat(const std::string& p, float fallback) const {
    auto it = _floats.find(p);
    return it == _floats.end() ? fallback : it->second;
}

void Material::SetTexture(const std::string& p, std::shared_ptr<Texture2D> t) {
    _textures[p] = std::move(t);
    ++_version;
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& p) const {
    auto it = _textures.find(p);
    return it == _textures.end() ? nullptr : it->second;
}

bool Material::HasProperty(const std::string& p) const {
    return _colors.count(p) || _floats.count(p) || _textures.count(p);
}

}  // namespace engine
