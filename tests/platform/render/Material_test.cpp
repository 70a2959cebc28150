/*
 * Checks shader lookup, what a copied Material shares with its source, and how renderers hold
 * materials. A renderer can point at a material it shares with others or ask for its own through
 * material(), which copies on the first request and then stays with that copy. The tests tell the
 * two apart mostly by comparing pointers, since a copy starts with equal contents.
 */
#include "platform/render/Material.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace bc {
namespace {

TEST(Shader, FindKnowsTheBuiltInsByNameAndAliasAndNothingElse) {
    struct Case {
        const char* name;
        const char* canonical;  // null: not found
    };
    const Case cases[] = {
        {"Diffuse", "Legacy Shaders/Diffuse"},
        {"Legacy Shaders/Diffuse", "Legacy Shaders/Diffuse"},
        {"Sprites/Default", "Sprites/Default"},
        {"Unlit/Texture", "Unlit/Texture"},
        {"UI/Default", "UI/Default"},
        {"Standard", "Standard"},
        {"diffuse", nullptr},
        {"Custom/FaceMask", nullptr},
        {"", nullptr},
    };
    // Lookup is exact and case-sensitive: "diffuse" finds nothing, while "Diffuse" finds the
    // shader whose name() is the longer form. No Engine is needed for it.
    for (const Case& c : cases) {
        auto s = Shader::find(c.name);
        if (!c.canonical) {
            EXPECT_EQ(s, nullptr) << c.name;
            // Skips the checks below, which would dereference the null result.
            continue;
        }
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(s->name(), c.canonical);
        EXPECT_TRUE(s->isSupported()) << c.name;
    }
    EXPECT_EQ(Shader::find("Diffuse"), Shader::find("Legacy Shaders/Diffuse"))
        << "an alias is the same shader";
}

TEST(Material, CopyIsIndependentButSharesTheTextureObjects) {
    auto photo = std::make_shared<Texture>(4, 4);
    Material original(Shader::find("Diffuse"));
    original.setMainTexture(photo);
    original.setColor(Color(1, 0, 0));

    Material copy(original);
    EXPECT_EQ(copy.mainTexture(), photo) << "the texture object itself is shared";
    // The setters replace what the copy refers to and do not write into the photo, so the original
    // still holds its own texture, colour and set of names.
    copy.setMainTexture(std::make_shared<Texture>(2, 2));
    copy.setColor(Color(0, 1, 0));
    copy.setTexture("_Mask", photo);

    EXPECT_EQ(original.mainTexture(), photo);
    EXPECT_EQ(original.color(), Color(1, 0, 0));
    EXPECT_FALSE(original.hasTexture("_Mask"));
    EXPECT_EQ(original.getTexture("_Mask"), nullptr);
}

TEST(Material, UnknownShaderNameIsLoggedAndLeavesNoShader) {
    // The engine has to exist before the call, because its log is where the message is looked for.
    Engine engine;
    auto m = Material::create("Nope/Nothing");
    // A failed lookup still yields a material, so callers must check shader() and not just the
    // pointer.
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader(), nullptr);
    EXPECT_TRUE(engine.log().contains("no shader named 'Nope/Nothing'"));
}

TEST(Renderer, OneMaterialObjectGivenToManyRenderersIsShared) {
    Engine engine;
    auto face = Material::create("Diffuse");
    // The engine's objects own these renderers; the plain pointers are used only while the engine
    // lives.
    std::vector<MeshRenderer*> dancers;
    for (const char* name : {"a", "b", "c"}) {
        auto& r = engine.createObject(name).addComponent<MeshRenderer>();
        r.setSharedMaterial(face);
        dancers.push_back(&r);
    }
    auto snapshot = std::make_shared<Texture>(8, 8);
    // The texture is set after the material was handed out, which proves that the renderers hold
    // the object itself and not a copy made at assignment.
    face->setMainTexture(snapshot);
    for (MeshRenderer* r : dancers) {
        EXPECT_EQ(r->sharedMaterial(), face);
        EXPECT_EQ(r->sharedMaterial()->mainTexture(), snapshot)
            << "a change shows on every renderer";
    }
}

TEST(Renderer, MaterialMakesOneOwnCopyOnFirstRequestAndKeepsIt) {
    Engine engine;
    auto shared = Material::create("Diffuse");
    auto& a = engine.createObject("a").addComponent<MeshRenderer>();
    auto& b = engine.createObject("b").addComponent<MeshRenderer>();
    a.setSharedMaterial(shared);
    b.setSharedMaterial(shared);

    // The request also changes the renderer: from here on a.sharedMaterial() is the copy, and
    // edits to shared no longer reach a.
    std::shared_ptr<Material> own = a.material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a.material(), own) << "later requests return the same instance";
    EXPECT_EQ(a.sharedMaterial(), own) << "the renderer now draws with its instance";
    EXPECT_EQ(own->shader(), shared->shader());
    own->setColor(Color(0, 0, 1));
    // A new material is white, so white here means the blue set on the copy did not leak back.
    EXPECT_EQ(shared->color(), Color::white()) << "the instance is a copy";
    EXPECT_EQ(b.sharedMaterial(), shared);

    // A material handed to another renderer as its own is not copied again.
    b.setMaterial(own);
    EXPECT_EQ(b.material(), own);
    // Assigning a shared material again means the next request copies it.
    a.setSharedMaterial(shared);
    EXPECT_NE(a.material(), shared);
}

TEST(Renderer, WithNoMaterialTheFirstRequestMakesOneOfTheDefaultShader) {
    Engine engine;
    auto& quad = engine.createObject("quad").addComponent<MeshRenderer>();
    ASSERT_NE(quad.material(), nullptr);
    EXPECT_EQ(quad.material()->shader(), Shader::find("Standard"));
    auto& sprite = engine.createObject("sprite").addComponent<SpriteRenderer>();
    // Asked through sharedMaterial(), so a sprite has its default material even when material()
    // was never called.
    EXPECT_EQ(sprite.sharedMaterial()->shader(), Shader::find("Sprites/Default"));
}

}  // namespace
}  // namespace bc
