#pragma once
// Shaders as the software renderer knows them: a name, whether this device can
// run it, and how it colours a surface. The built-in ones are found by name:
//
//   Shader::find("Diffuse")          // the plain lit-diffuse shader, also
//                                    // "Legacy Shaders/Diffuse"
//   Shader::find("Sprites/Default")  // what sprite renderers use
//   Shader::find("no such")          // null
//
// A material whose shader is not supported draws in plain magenta, so a missing
// fallback shows on screen instead of going unnoticed.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bc {

enum class ShaderColoring {
    TextureTimesColor,  // main texture tinted by the material colour
    TextureOnly,        // main texture; the colour is ignored
    ColorOnly,          // the material colour; no texture
};

struct ShaderTraits {
    ShaderColoring coloring = ShaderColoring::TextureTimesColor;
    // Opaque shaders ignore alpha: the surface covers what is behind it.
    bool transparent = false;
    bool supported = true;
};

class Shader {
  public:
    // A built-in shader by name (aliases included), or null.
    static std::shared_ptr<const Shader> find(std::string_view name);
    // The names find() knows, for diagnostics.
    static std::vector<std::string> builtInNames();
    // A shader that is not built in: one a scene brings with it, possibly one
    // the device cannot run. find() does not know it.
    static std::shared_ptr<const Shader> create(std::string name, ShaderTraits traits);

    const std::string& name() const { return name_; }
    bool isSupported() const { return traits_.supported; }
    bool isTransparent() const { return traits_.transparent; }
    ShaderColoring coloring() const { return traits_.coloring; }

    Shader(std::string name, ShaderTraits traits) : name_(std::move(name)), traits_(traits) {}

  private:
    std::string name_;
    ShaderTraits traits_;
};

}  // namespace bc
