/*
 * Keeps one fixed table of built-in shaders and answers name lookups from it. find() and
 * builtInNames() walk the same table, so a row added there is both findable and listed. create()
 * builds a shader apart from the table and registers it nowhere, so its caller holds the only
 * reference.
 */
#include "platform/render/Shader.h"

namespace bc {
namespace {

struct BuiltIn {
    std::shared_ptr<const Shader> shader;
    // Views of string literals, which live as long as the program; a view of a temporary string
    // would dangle here.
    std::vector<std::string_view> aliases;
};

const std::vector<BuiltIn>& builtIns() {
    using C = ShaderColoring;
    // The last trait is `supported`, so no built-in shader falls back to magenta.
    auto make = [](const char* name, C coloring, bool transparent) {
        return std::make_shared<const Shader>(name, ShaderTraits{coloring, transparent, true});
    };
    // Built once, never changed: constant data, not engine state.
    static const std::vector<BuiltIn> table = {
        {make("Legacy Shaders/Diffuse", C::TextureTimesColor, false), {"Diffuse"}},
        {make("Legacy Shaders/Transparent/Diffuse", C::TextureTimesColor, true),
         {"Transparent/Diffuse"}},
        {make("Mobile/Diffuse", C::TextureTimesColor, false), {}},
        {make("Standard", C::TextureTimesColor, false), {}},
        {make("Sprites/Default", C::TextureTimesColor, true), {}},
        {make("UI/Default", C::TextureTimesColor, true), {}},
        {make("Unlit/Texture", C::TextureOnly, false), {}},
        {make("Unlit/Transparent", C::TextureOnly, true), {}},
        {make("Unlit/Color", C::ColorOnly, false), {}},
    };
    return table;
}

}  // namespace

std::shared_ptr<const Shader> Shader::find(std::string_view name) {
    // Names match exactly, case included. An alias returns the same object as the full name:
    // "Diffuse" and "Legacy Shaders/Diffuse" give equal pointers.
    for (const BuiltIn& b : builtIns()) {
        if (b.shader->name() == name) return b.shader;
        for (std::string_view alias : b.aliases) {
            if (alias == name) return b.shader;
        }
    }
    return nullptr;
}

std::vector<std::string> Shader::builtInNames() {
    std::vector<std::string> out;
    for (const BuiltIn& b : builtIns()) {
        out.push_back(b.shader->name());
        for (std::string_view alias : b.aliases) out.emplace_back(alias);
    }
    return out;
}

std::shared_ptr<const Shader> Shader::create(std::string name, ShaderTraits traits) {
    return std::make_shared<const Shader>(std::move(name), traits);
}

}  // namespace bc
