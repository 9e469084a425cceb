#pragma once
// Everything one frame draws, gathered before any GL call: the camera and light, mesh
// instances, particles, and the world-space and screen-space interface. The front-end fills
// it from the engine's scene and UI model; tests and benchmarks fill it directly.
#include "render/Mesh.h"
#include "render/UiDrawList.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace render {

struct MeshInstance {
    MeshShape shape = MeshShape::Cube;
    int baseLayer = 0;     ///< world texture layer (the white layer for untextured meshes)
    int overlayLayer = -1; ///< blended over the base by its alpha; −1 for none
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};                         ///< multiplies the texture
    glm::vec4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f}; ///< scale xy, offset zw
    bool blended = false;                          ///< drawn after the opaque meshes, over them by its alpha
    /// Texture repeats per world unit, mapped in world space (floors); 0 uses the mesh's uvs.
    float worldTiling = 0.0f;
};

struct ParticleInstance {
    glm::vec3 position{0.0f};
    float size = 0.1f; ///< world units across
    glm::vec4 color{1.0f};
    bool additive = false; ///< adds its light instead of covering (sparks, flashes)
};

struct FrameView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 lightDirection{-0.3f, -1.0f, 0.45f}; ///< the way the light travels
    glm::vec3 lightColor{0.8f, 0.78f, 0.74f};
    glm::vec3 ambient{0.36f, 0.38f, 0.44f}; ///< with the light, a lit top face just reaches full brightness
    glm::vec4 clearColor{0.45f, 0.62f, 0.82f, 1.0f}; ///< also the colour of the fog
    float fogStart = 0.0f;                           ///< metres from the eye; start ≥ end: no fog
    float fogEnd = 0.0f;
};

struct RenderList {
    FrameView view;
    std::vector<MeshInstance> meshes;
    std::vector<ParticleInstance> particles;
    UiDrawList worldUi;  ///< drawn after the scene, without depth test
    UiDrawList screenUi; ///< drawn last

    void Clear() {
        meshes.clear();
        particles.clear();
        worldUi.Clear();
        screenUi.Clear();
    }
};

} // namespace render
