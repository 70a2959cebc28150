/*
 * Stores a material's values in separate maps for textures, colours and floats, keyed by property
 * name. Setters search by string_view and build a std::string key only for a new property, which
 * the maps' std::less<> makes possible. Names are not checked against the shader, so a misspelt
 * one is stored or read as unset without an error.
 */
#include "platform/render/Material.h"

#include "platform/core/Log.h"

namespace bc {

Material::Material(std::shared_ptr<const Shader> shader) : shader_(std::move(shader)) {
    // The name is taken once; a later setShader() leaves it as it is.
    if (shader_) name = shader_->name();
}

std::shared_ptr<Material> Material::create(std::string_view shaderName) {
    auto shader = Shader::find(shaderName);
    if (!shader) logError("Material: no shader named '" + std::string(shaderName) + "'");
    // The result is non-null even for an unknown name, so callers must test shader() to detect
    // that case.
    return std::make_shared<Material>(std::move(shader));
}

std::shared_ptr<Texture> Material::getTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::setTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    auto it = textures_.find(property);
    if (it == textures_.end()) {
        textures_.emplace(std::string(property), std::move(texture));
    } else {
        it->second = std::move(texture);
    }
}

bool Material::hasTexture(std::string_view property) const {
    auto it = textures_.find(property);
    // A property set to null counts as absent here, though texturePropertyNames() still lists its
    // key.
    return it != textures_.end() && it->second;
}

std::vector<std::string> Material::texturePropertyNames() const {
    std::vector<std::string> out;
    for (auto& [key, texture] : textures_) out.push_back(key);
    return out;
}

Color Material::getColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::white() : it->second;
}

void Material::setColor(std::string_view property, const Color& c) {
    auto it = colors_.find(property);
    if (it == colors_.end()) {
        colors_.emplace(std::string(property), c);
    } else {
        it->second = c;
    }
}

float Material::getFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::setFloat(std::string_view property, float value) {
    auto it = floats_.find(property);
    if (it == floats_.end()) {
        floats_.emplace(std::string(property), value);
    } else {
        it->second = value;
    }
}

}  // namespace bc
