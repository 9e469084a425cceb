/*
 * Checks where a MeshRenderer takes its colour, textures and numbers from. Values in its property
 * block come before those of the material, and the shared material comes back into effect once the
 * block is cleared. A renderer that asks for its own material gets a copy, so changes to it reach
 * neither the shared material nor other renderers using that.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(MeshRenderer, PropertyBlockBeatsTheMaterialUntilCleared) {
    Engine engine;
    auto stone = std::make_shared<Material>("Stone", glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    stone->SetTexture("_BaseTexture", "stone");
    stone->SetTexture("_DestroyTexture", "crack0");
    stone->SetFloat("_Glossiness", 0.2f);
    auto& r = engine.GetScene().CreateObject("block").AddComponent<MeshRenderer>(PrimitiveShape::Cube, stone);

    r.PropertyBlock().color = glm::vec4(1, 0, 0, 1);
    r.PropertyBlock().SetTexture("_BaseTexture", "gold");
    r.PropertyBlock().SetTexture("_DestroyTexture", ""); // the overlay is hidden, not inherited
    r.PropertyBlock().SetFloat("_Glossiness", 0.9f);
    EXPECT_EQ(r.EffectiveColor(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(r.EffectiveTexture("_BaseTexture"), "gold");
    EXPECT_EQ(r.EffectiveTexture("_DestroyTexture"), "");
    // The default of 0 differs from both the block's 0.9 and the material's 0.2, so a lookup that
    // found neither would show.
    EXPECT_FLOAT_EQ(r.EffectiveFloat("_Glossiness", 0.0f), 0.9f);
    EXPECT_EQ(stone->GetTexture("_BaseTexture"), "stone"); // the shared material is untouched

    r.ClearPropertyBlock();
    EXPECT_EQ(r.EffectiveColor(), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(r.EffectiveTexture("_BaseTexture"), "stone");
    EXPECT_EQ(r.EffectiveTexture("_DestroyTexture"), "crack0");
    EXPECT_FLOAT_EQ(r.EffectiveFloat("_Glossiness", 0.0f), 0.2f);
    // A texture name set in neither place gives an empty string.
    EXPECT_EQ(r.EffectiveTexture("_Missing"), "");
}

TEST(MeshRenderer, OwnMaterialIsACopyThatTouchesNoOtherRenderer) {
    Engine engine;
    auto shared = std::make_shared<Material>("Wagon");
    shared->SetMainTexture("wagon_tier0");
    Scene& scene = engine.GetScene();
    auto& a = scene.CreateObject("a").AddComponent<MeshRenderer>(PrimitiveShape::Cube, shared);
    auto& b = scene.CreateObject("b").AddComponent<MeshRenderer>(PrimitiveShape::Cube, shared);
    a.GetMaterial().SetMainTexture("wagon_tier1");
    // The second call has to return the same copy as the first, or the texture set above would be
    // lost.
    a.GetMaterial().color = glm::vec4(2.0f);
    EXPECT_EQ(a.EffectiveMainTexture(), "wagon_tier1");
    EXPECT_EQ(a.EffectiveColor(), glm::vec4(2.0f));
    EXPECT_EQ(b.EffectiveMainTexture(), "wagon_tier0");
    EXPECT_EQ(shared->MainTexture(), "wagon_tier0");
    // Compares pointers: the two renderers now use different material objects.
    EXPECT_NE(a.ActiveMaterial(), b.ActiveMaterial());
    a.SetSharedMaterial(shared); // a new shared material drops the copy
    EXPECT_EQ(a.ActiveMaterial(), b.ActiveMaterial());
}

} // namespace
