#pragma once
// A material: a shader, a colour and named texture properties ("_MainTex" is
// the main texture). Materials are shared by std::shared_ptr: every renderer
// given the same material object draws with it and sees its changes. Copying a
// material makes an independent one (what a renderer's own instance is).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/Texture.h"
#include "platform/render/Color.h"
#include "platform/render/Shader.h"

namespace bc {

class Material {
  public:
    static constexpr std::string_view kMainTex = "_MainTex";
    static constexpr std::string_view kColor = "_Color";

    // A material of `shader` (null draws as an unsupported shader would).
    explicit Material(std::shared_ptr<const Shader> shader);
    // A material of the built-in shader `shaderName`; an unknown name logs an
    // error and leaves the shader null.
    static std::shared_ptr<Material> create(std::string_view shaderName);
    // An independent copy: same shader, colours and textures (the texture
    // objects themselves are shared, as materials share textures).
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    std::string name;

    const std::shared_ptr<const Shader>& shader() const { return shader_; }
    void setShader(std::shared_ptr<const Shader> shader) { shader_ = std::move(shader); }

    std::shared_ptr<Texture> mainTexture() const { return getTexture(kMainTex); }
    void setMainTexture(std::shared_ptr<Texture> texture) {
        setTexture(kMainTex, std::move(texture));
    }
    // Null when the property was never set.
    std::shared_ptr<Texture> getTexture(std::string_view property) const;
    void setTexture(std::string_view property, std::shared_ptr<Texture> texture);
    bool hasTexture(std::string_view property) const;
    std::vector<std::string> texturePropertyNames() const;

    // "_Color", white until set.
    Color color() const { return getColor(kColor); }
    void setColor(const Color& c) { setColor(kColor, c); }
    // White for a colour never set.
    Color getColor(std::string_view property) const;
    void setColor(std::string_view property, const Color& c);

    float getFloat(std::string_view property) const;  // 0 when never set
    void setFloat(std::string_view property, float value);

  private:
    std::shared_ptr<const Shader> shader_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace bc
