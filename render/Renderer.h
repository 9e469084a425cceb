#pragma once
// Draws a RenderList with OpenGL 3.3 (WebGL 2 in the browser): meshes instanced by shape (so
// a field of blocks and a horde of enemies are a handful of draw calls), lit by one
// directional light and ambient, textured from one array of world textures with an optional
// overlay blended over the base; particles as instanced billboards; then the world-space and
// screen-space interface in one batched pass each. Needs a current GL context for its whole
// life.
#include "render/RenderList.h"
#include "render/gl/GlApi.h"
#include "render/RenderAssets.h"
#include "render/art/Image.h"

#include <array>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace render {

class GlProgram;

struct FrameStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int particles = 0;
    int uiTriangles = 0;
};

/// A rectangle of the framebuffer in pixels, origin at the lower left.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};

class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Uploads the art and the font and builds the shaders; returns what failed, or "".
    /// The assets must outlive the renderer.
    std::string Init(const RenderAssets& assets);

    /// The context was lost, and every GL object with it: drops their names without deleting
    /// them (nothing of the old context may be touched). Init, on the context once it is
    /// back, builds everything again.
    void Forget();

    /// Renders into an offscreen target of this size from now on (screenshots); 0×0 returns
    /// to the window's framebuffer.
    std::string SetOffscreenTarget(int width, int height);
    /// Draws the frame into the viewport; the rest of a window framebuffer of the given size
    /// becomes black bars.
    void Draw(const RenderList& list, Viewport viewport, int framebufferWidth, int framebufferHeight);
    /// Reads the viewport back as an opaque image, row 0 at the top.
    Image ReadPixels(Viewport viewport) const;
    const FrameStats& LastFrame() const { return _stats; }
    /// Waits until the GPU has finished every command (benchmarks time whole frames).
    void Finish() const { glFinish(); }

  private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
    };
    void DrawMeshes(const RenderList& list);
    void DrawParticles(const RenderList& list);
    void DrawUi(const UiDrawList& ui);
    void BindInstanceAttributes(size_t firstInstance);

    std::unique_ptr<GlProgram> _meshProgram, _particleProgram, _uiProgram;
    std::array<GpuMesh, MESH_SHAPE_COUNT> _meshes{};
    GLuint _instanceBuffer = 0;
    GLuint _particleVao = 0, _particleCorners = 0, _particleBuffer = 0;
    GLuint _uiVao = 0, _uiBuffer = 0;
    GLuint _worldTextures = 0, _atlasTexture = 0, _fontTexture = 0;
    GLuint _fbo = 0, _fboColor = 0, _fboDepth = 0;
    FrameStats _stats;
    bool _initialised = false; ///< Init ran, so the GL functions are loaded
};

} // namespace render
