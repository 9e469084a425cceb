#pragma once
// Reads the engine's scene and UI model into a RenderList each frame: the main camera's view,
// every visible mesh renderer (primitives and composites, with their resolved base and
// overlay textures and colours; "_BaseTexture" or else the main texture, "_DestroyTexture" as
// the overlay, the float "_TextureTiling" for world-space repeats), every particle, the UI draw list of every
// canvas (screen canvases in pixels, world-space canvases through the camera), and the debug GUI labels.
//
// It also publishes the procedural art to the engine's asset registry: world textures get
// their texture-array layer + 1 as id, atlas sprites their index + 1; unknown names resolve
// to the "missing" checkerboard.
#include "engine/ui/UiSystem.h"
#include "render/RenderList.h"

#include <glm/vec2.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class AssetRegistry;
class Engine;
class GameObject;
class MeshRenderer;
class ParticleEmitter;
} // namespace engine

namespace render {

class RenderAssets;

class FrameBuilder {
  public:
    /// Texture id under which the sprite atlas is registered (sprites name it as their texture).
    static constexpr uint32_t ATLAS_TEXTURE_ID = 0x10000;

    explicit FrameBuilder(const RenderAssets& assets) : _assets(assets) {}

    /// Registers every texture and sprite of the procedural art under its name.
    void RegisterAssets(engine::AssetRegistry& assets);
    /// Fills the list for a picture of `screen` pixels.
    void Build(engine::Engine& engine, glm::vec2 screen, RenderList& out);
    /// Sizes the immediate-mode labels (the frame-time label), whose rectangles and fonts are
    /// in pixels: a host whose pixels are smaller keeps them the size they are elsewhere.
    void SetGuiScale(float scale) { _guiScale = scale > 0.0f ? scale : 1.0f; }

  private:
    float _guiScale = 1.0f;
    void AddMeshes(engine::Engine& engine, RenderList& out);
    void AddParticles(engine::Engine& engine, RenderList& out);
    void AddUi(engine::Engine& engine, glm::vec2 screen, RenderList& out);
    void AddUiItem(const engine::UiDrawItem& item, const engine::AssetRegistry& assets, UiDrawList& list,
                   const glm::mat4& toClip);
    void AddGuiLabels(engine::Engine& engine, glm::vec2 screen, RenderList& out);
    int Layer(const engine::AssetRegistry& assets, std::string_view textureName) const;

    const RenderAssets& _assets;
    std::vector<AtlasSprite> _sprites; // by sprite id − 1
    int _whiteLayer = 0;
    int _missingSprite = -1;
    std::vector<engine::UiDrawItem> _items; // reused each frame
    // The scene's mesh renderers and particle emitters, active or not, in creation order:
    // found again only when the scene's components changed, not searched for every frame.
    void RefreshDrawables(engine::Engine& engine);
    std::vector<const engine::MeshRenderer*> _renderers;
    std::vector<const engine::ParticleEmitter*> _emitters;
    const engine::Engine* _drawablesOf = nullptr;
    uint64_t _drawablesVersion = 0;

    // Each text's layout as last drawn, with everything it was made from: a text whose string,
    // style and place did not change since the last frame is not laid out again. Entries of
    // texts not drawn in a frame are dropped at its end.
    struct LaidOutText {
        std::string text;
        TextStyle style;
        glm::vec2 min{0.0f}, max{0.0f};
        TextLayoutResult layout;
        uint64_t frame = 0;
    };
    const TextLayoutResult& LayOut(const engine::Graphic* graphic, const std::string& text, UiRect rect,
                                   const TextStyle& style);
    std::unordered_map<const engine::Graphic*, LaidOutText> _texts;
    const engine::GameObject* _pressedObject = nullptr; // this frame's held button, drawn pressed
    uint64_t _frame = 0;
};

} // namespace render
