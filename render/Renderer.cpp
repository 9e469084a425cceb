/*
 * Turns a RenderList into GL calls, using shaders, textures and vertex arrays that one setup pass
 * creates and later frames reuse. Init must succeed before Draw, and Forget must be followed by
 * Init before the next Draw. Each Draw clears the target, then runs meshes, particles and the two
 * interface lists in that order, so later passes can rely on the depth and colour left by earlier
 * ones. Per-frame data is packed on the CPU into structs whose byte layout matches the shader
 * attribute locations, then streamed into one buffer per kind. The passes share the frame
 * statistics and the GL state that Draw sets up.
 */
#include "render/Renderer.h"

#include "render/Font.h"
#include "render/gl/GlProgram.h"

#include <algorithm>
#include <cstddef>
#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace render {

namespace {

// iModel is a mat4 and so takes four locations, 3 to 6, which is why iColor starts at 7. These
// numbers must agree with Init and BindInstanceAttributes. With tiling above zero the mesh's own
// UVs are ignored: a floor point at world x = 6 with tiling 0.5 gets u = 3 plus the offset iUv.z.
// On equal normal components y wins over x, and x over z.
const char* MESH_VS = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUv;
layout(location = 9) in vec4 iLayers;
layout(location = 10) in vec3 iNormal0;
layout(location = 11) in vec3 iNormal1;
layout(location = 12) in vec3 iNormal2;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec2 vLayers;
out float vDepth;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vec4 eye = uView * world;
    gl_Position = uProjection * eye;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal; // inverse transpose, made on the CPU
    vUv = aUv * iUv.xy + iUv.zw;
    if (iLayers.z > 0.0) {
        // World-space tiling: project on the plane the face mostly lies in, so a floor
        // hundreds of units long repeats its texture instead of stretching it.
        vec3 n = abs(vNormal);
        vec2 plane = n.y >= n.x && n.y >= n.z ? world.xz : (n.x >= n.z ? world.zy : world.xy);
        vUv = plane * iLayers.z * vec2(1.0, -1.0) + iUv.zw;
    }
    vColor = iColor;
    vLayers = iLayers.xy;
    vDepth = -eye.z;
}
)";

// A negative overlay layer means no overlay. The overlay is mixed in before the multiplication by
// vColor, so the tint colours both layers. uLightDirection points the way the light travels, hence
// the minus sign. Fog runs linearly from uFog.x to uFog.y: with 10 and 30, a fragment at depth 20
// is half fog. An end not beyond the start turns fog off and avoids a division by zero.
const char* MESH_FS = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec2 vLayers;
in float vDepth;
uniform sampler2DArray uTextures;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTextures, vec3(vUv, vLayers.x));
    if (vLayers.y >= 0.0) {
        vec4 overlay = texture(uTextures, vec3(vUv, vLayers.y));
        base.rgb = mix(base.rgb, overlay.rgb, overlay.a);
    }
    vec4 c = base * vColor;
    float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    vec3 lit = c.rgb * (uAmbient + uLightColor * diffuse);
    float fog = uFog.y > uFog.x ? clamp((vDepth - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) : 0.0;
    fragColor = vec4(mix(lit, uFogColor, fog), c.a);
}
)";

// The first two rows of the view matrix's rotation are the camera's right and up axes in world
// space, so the quad faces the camera without a matrix per particle. Corners lie at ±0.5, which
// makes iPositionSize.w the full edge length. vCorner is scaled to ±1 for the circle test in the
// fragment shader.
const char* PARTICLE_VS = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 right = vec3(uView[0][0], uView[1][0], uView[2][0]);
    vec3 up = vec3(uView[0][1], uView[1][1], uView[2][1]);
    vec3 world = iPositionSize.xyz + (right * aCorner.x + up * aCorner.y) * iPositionSize.w;
    gl_Position = uProjection * uView * vec4(world, 1.0);
    vCorner = aCorner * 2.0;
    vColor = iColor;
}
)";

// Cuts the quad to a disc touching its edges: the corners, at r of about 1.41, are discarded.
// Alpha is full up to r = 0.6 and fades smoothly to zero at r = 1.
const char* PARTICLE_FS = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    if (r > 1.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.6, 1.0, r)));
}
)";

// Vertices arrive already in clip space, so this pass needs no matrices and the same shader serves
// both interface lists.
const char* UI_VS = R"(
layout(location = 0) in vec4 aClip;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aSource;
out vec2 vUv;
out vec4 vColor;
out vec2 vSource;
void main() {
    gl_Position = aClip;
    vUv = aUv;
    vColor = aColor;
    vSource = aSource;
}
)";

// vSource.x selects the source: 0 the atlas, 1 the font, 2 a world texture whose layer is
// vSource.y. The tests sit halfway between these values to tolerate interpolation error. The font
// texture holds distances with the glyph edge at 0.5, and fwidth keeps the soft edge about a pixel
// wide at any scale. The 0.001 floor keeps the two smoothstep edges apart, as equal edges give an
// undefined result.
const char* UI_FS = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vSource;
uniform sampler2D uAtlas;
uniform sampler2D uFont;
uniform sampler2DArray uTextures;
out vec4 fragColor;
void main() {
    // Sample every source outside the branches: derivatives need uniform control flow.
    vec4 atlas = texture(uAtlas, vUv);
    float distance = texture(uFont, vUv).r;
    float width = max(fwidth(distance), 0.001) * 0.7;
    float coverage = smoothstep(0.5 - width, 0.5 + width, distance);
    vec4 world = texture(uTextures, vec3(vUv, vSource.y));
    if (vSource.x < 0.5) fragColor = atlas * vColor;
    else if (vSource.x < 1.5) fragColor = vec4(vColor.rgb, vColor.a * coverage);
    else fragColor = world * vColor;
}
)";

// Layout of one particle in _particleBuffer. DrawParticles finds the colour one vec4 after the
// start, so the order of the fields matters.
struct GpuParticle {
    glm::vec4 positionSize;
    glm::vec4 color;
};

// Layout of one element of _instanceBuffer, 160 bytes with tightly packed floats.
// BindInstanceAttributes takes its offsets from here, so a new field also needs an attribute
// there, a divisor in Init and an input in MESH_VS.
struct GpuInstance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 uv;
    glm::vec4 layers;
    // Stored as vec4 so that columns are 16 bytes apart like those of the model; the attributes
    // read just three floats of each.
    glm::vec4 normal[3]; ///< columns of the model's inverse transpose (xyz)
};

// Packs the layer numbers and the tiling factor into one vec4, as floats, to save attribute
// locations.
GpuInstance ToGpu(const MeshInstance& m) {
    GpuInstance g{
        m.model, m.color, m.uvTransform, glm::vec4(m.baseLayer, m.overlayLayer, m.worldTiling, 0), {}};
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling: a
    // scale of (2, 1, 1) gives (0.5, 1, 1) here. The upper 3×3 of the model must be invertible.
    // The result is not unit length, so the fragment shader normalizes it.
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m.model)));
    for (int c = 0; c < 3; ++c)
        g.normal[c] = glm::vec4(n[c], 0.0f);
    return g;
}

} // namespace

Renderer::Renderer() = default;

// The context must still be current here. Names that are still zero, after a partial Init or after
// Forget, are ignored by the glDelete calls. The shader programs are released afterwards by their
// unique_ptr members.
Renderer::~Renderer() {
    // A window that failed to open never loaded the GL functions: there is nothing to free,
    // and the function pointers are still null.
    if (!_initialised) return;
    for (GpuMesh& m : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    const GLuint buffers[] = {_instanceBuffer, _particleCorners, _particleBuffer, _uiBuffer};
    glDeleteBuffers(4, buffers);
    const GLuint vaos[] = {_particleVao, _uiVao};
    glDeleteVertexArrays(2, vaos);
    const GLuint textures[] = {_worldTextures, _atlasTexture, _fontTexture, _fboColor};
    glDeleteTextures(4, textures);
    glDeleteRenderbuffers(1, &_fboDepth);
    glDeleteFramebuffers(1, &_fbo);
}

// The program objects themselves stay until Init replaces them. Zeroing the names means that a
// later destructor or SetOffscreenTarget deletes none of these objects in the new context. An
// offscreen target is forgotten too and must be requested again.
void Renderer::Forget() {
    for (GlProgram* program : {_meshProgram.get(), _particleProgram.get(), _uiProgram.get()})
        if (program) program->Forget();
    _meshes = {};
    _instanceBuffer = _particleVao = _particleCorners = _particleBuffer = _uiVao = _uiBuffer = 0;
    _worldTextures = _atlasTexture = _fontTexture = 0;
    _fbo = _fboColor = _fboDepth = 0;
}

std::string Renderer::Init(const RenderAssets& assets) {
    _initialised = true; // from here on a failure may leave GL objects to free
    const ArtLibrary& art = assets.Art();
    const Font& font = assets.GetFont();
    _meshProgram = std::make_unique<GlProgram>();
    _particleProgram = std::make_unique<GlProgram>();
    _uiProgram = std::make_unique<GlProgram>();
    // All three programs are built before the first error is looked at, because the list is
    // evaluated in full; the first non-empty message in list order is returned.
    for (std::string error : {_meshProgram->Build("mesh", MESH_VS, MESH_FS),
                              _particleProgram->Build("particle", PARTICLE_VS, PARTICLE_FS),
                              _uiProgram->Build("ui", UI_VS, UI_FS)})
        if (!error.empty()) return error;

    // World textures: one array of 16×16 layers, nearest-filtered so texels stay square.
    constexpr int WORLD_TEXELS = RenderAssets::WORLD_TEXELS;
    std::vector<Image> layers;
    for (const ArtLibrary::NamedImage& t : art.Textures()) {
        Image img = t.image;
        // Every layer of an array texture has the same size, so other sizes are resampled by
        // picking the nearest source texel. For x = 5, a 32-wide image reads column 10 and an
        // 8-wide one column 2.
        if (img.Width() != WORLD_TEXELS || img.Height() != WORLD_TEXELS) {
            Image resized(WORLD_TEXELS, WORLD_TEXELS);
            for (int y = 0; y < WORLD_TEXELS; ++y)
                for (int x = 0; x < WORLD_TEXELS; ++x)
                    resized.Set(x, y,
                                img.At(x * img.Width() / WORLD_TEXELS, y * img.Height() / WORLD_TEXELS));
            img = resized;
        }
        layers.push_back(std::move(img)); // in the order RenderAssets numbers the layers
    }
    // Rows are tightly packed. The default alignment of 4 would misread the one-byte-per-pixel
    // font atlas whenever its width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &_worldTextures);
    glBindTexture(GL_TEXTURE_2D_ARRAY, _worldTextures);
    // A null pointer only allocates the storage; the loop below fills it one layer at a time.
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, WORLD_TEXELS, WORLD_TEXELS,
                 static_cast<GLsizei>(layers.size()), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    for (size_t i = 0; i < layers.size(); ++i)
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, static_cast<GLint>(i), WORLD_TEXELS, WORLD_TEXELS, 1,
                        GL_RGBA, GL_UNSIGNED_BYTE, layers[i].Bytes());
    // Mip levels are computed from level 0, so this has to come after all layers are uploaded.
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Picks the nearest texel within a mip level but blends between two levels, which softens the
    // change of level with distance.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_LINEAR);
    // World-space tiling produces coordinates far outside 0 to 1, which depend on repeat wrapping.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);

    const Image& atlas = assets.Atlas().Pixels();
    glGenTextures(1, &_atlasTexture);
    glBindTexture(GL_TEXTURE_2D, _atlasTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.Width(), atlas.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 atlas.Bytes());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL's default minification filter expects mipmaps. This texture has none, so without a plain
    // filter it would count as incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenTextures(1, &_fontTexture);
    glBindTexture(GL_TEXTURE_2D, _fontTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.AtlasSize(), font.AtlasSize(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.AtlasPixels().data());
    // Linear filtering interpolates the stored distances, which is what lets the shader find a
    // smooth glyph edge between texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // One instance buffer serves every shape. It is created before the loop because each vertex
    // array below records it.
    glGenBuffers(1, &_instanceBuffer);
    for (int s = 0; s < MESH_SHAPE_COUNT; ++s) {
        const Mesh mesh = Mesh::Make(static_cast<MeshShape>(s));
        GpuMesh& g = _meshes[static_cast<size_t>(s)];
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &g.ebo);
        // The element buffer binding is part of the vertex array's state, so drawing later needs
        // only the vertex array bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        g.indexCount = static_cast<GLsizei>(mesh.indices.size());
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        // glVertexAttribPointer records whichever array buffer is bound at the time of the call.
        // Switching here makes attributes 0 to 2 read the mesh and those from 3 on read the
        // instances.
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        for (GLuint a = 3; a <= 12; ++a) {
            glEnableVertexAttribArray(a);
            // A divisor of 1 advances the attribute once per instance instead of once per vertex.
            glVertexAttribDivisor(a, 1);
        }
        BindInstanceAttributes(0);
    }

    // Ordered lower left, lower right, upper left, upper right, so that four vertices form the
    // quad as a triangle strip.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &_particleVao);
    glBindVertexArray(_particleVao);
    glGenBuffers(1, &_particleCorners);
    glBindBuffer(GL_ARRAY_BUFFER, _particleCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Attributes 1 and 2 are enabled here without pointers; DrawParticles sets those for each
    // pass, since the offset depends on how many particles are blended.
    glGenBuffers(1, &_particleBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
    glEnableVertexAttribArray(1);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &_uiVao);
    glBindVertexArray(_uiVao);
    glGenBuffers(1, &_uiBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _uiBuffer);
    const auto ustride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, ustride,
                          reinterpret_cast<void*>(offsetof(UiVertex, clip)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ustride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ustride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, ustride,
                          reinterpret_cast<void*>(offsetof(UiVertex, source)));
    glBindVertexArray(0);

    // glUniform1i acts on the program in use, hence each Use before it. The units must match those
    // Draw binds: 0 atlas, 1 font, 2 world textures. They are program state, so setting them once
    // is enough.
    _uiProgram->Use();
    glUniform1i(_uiProgram->Uniform("uAtlas"), 0);
    glUniform1i(_uiProgram->Uniform("uFont"), 1);
    glUniform1i(_uiProgram->Uniform("uTextures"), 2);
    _meshProgram->Use();
    glUniform1i(_meshProgram->Uniform("uTextures"), 2);
    glUseProgram(0);
    // GL keeps an error flag until it is read, so one check at the end catches a failure in any of
    // the uploads above.
    if (const GLenum e = glGetError(); e != GL_NO_ERROR)
        return fmt::format("OpenGL error {:#x} while uploading", e);
    return {};
}

// Points the per-instance attributes at a given element of the instance buffer, standing in for a
// base-instance draw parameter, which OpenGL 3.3 and WebGL 2 do not have. The shape's vertex array
// and _instanceBuffer must both be bound. With 160-byte elements, firstInstance 3 starts reading
// at byte 480.
void Renderer::BindInstanceAttributes(size_t firstInstance) {
    const auto stride = static_cast<GLsizei>(sizeof(GpuInstance));
    const size_t base = firstInstance * sizeof(GpuInstance);
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(
            3 + column, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(base + offsetof(GpuInstance, model) + column * sizeof(glm::vec4)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(GpuInstance, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(GpuInstance, uv)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(GpuInstance, layers)));
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttribPointer(
            10 + column, 3, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(base + offsetof(GpuInstance, normal) + column * sizeof(glm::vec4)));
}

// The old target is always deleted first, so repeated calls replace it rather than pile up;
// deleting the zero names of a first call does nothing. Draw and ReadPixels pick the target
// through _fbo, where zero means the window.
std::string Renderer::SetOffscreenTarget(int width, int height) {
    glDeleteTextures(1, &_fboColor);
    glDeleteRenderbuffers(1, &_fboDepth);
    glDeleteFramebuffers(1, &_fbo);
    _fbo = _fboColor = _fboDepth = 0;
    if (width <= 0 || height <= 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return {};
    }
    glGenTextures(1, &_fboColor);
    glBindTexture(GL_TEXTURE_2D, _fboColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &_fboDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, _fboDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _fboColor, 0);
    // Depth and stencil share one renderbuffer and are attached together. The mesh and particle
    // passes need the depth part.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _fboDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return fmt::format("cannot make an offscreen target of {}x{}", width, height);
    return {};
}

void Renderer::Draw(const RenderList& list, Viewport vp, int framebufferWidth, int framebufferHeight) {
    // Counters start afresh here, so LastFrame describes a single Draw; the passes below add to
    // them.
    _stats = FrameStats{};
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glDisable(GL_SCISSOR_TEST);
    // The bars are cleared only for the window, and only when the viewport's size differs from it.
    // A 1440×1080 viewport in a 1920×1080 window leaves 480 columns to blacken. This runs with the
    // scissor test off so that it reaches the whole framebuffer.
    if (!_fbo && (vp.width != framebufferWidth || vp.height != framebufferHeight)) {
        glViewport(0, 0, framebufferWidth, framebufferHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glViewport(vp.x, vp.y, vp.width, vp.height);
    // glClear ignores the viewport but obeys the scissor, so this confines the coloured clear to
    // the viewport and leaves the bars black.
    glScissor(vp.x, vp.y, vp.width, vp.height);
    glEnable(GL_SCISSOR_TEST);
    const glm::vec4 clear = list.view.clearColor;
    glClearColor(clear.x, clear.y, clear.z, 1.0f);
    // glClear respects the depth mask: with writes disabled the old depth values would survive
    // into this frame.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    // Rebound every frame because Init and SetOffscreenTarget bind textures of their own on
    // whichever unit is active.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _atlasTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _fontTexture);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D_ARRAY, _worldTextures);

    // Meshes fill the depth buffer that particles are then tested against. The interface follows
    // without a depth test, so it covers both, with screen elements over world ones.
    DrawMeshes(list);
    DrawParticles(list);
    glDisable(GL_DEPTH_TEST);
    DrawUi(list.worldUi);
    DrawUi(list.screenUi);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Packs all instances into one array, opaque groups first, uploads it once and issues one draw per
// group.
void Renderer::DrawMeshes(const RenderList& list) {
    if (list.meshes.empty()) return;
    // Opaque instances grouped by shape; blended ones after them, far to near.
    std::array<std::vector<GpuInstance>, MESH_SHAPE_COUNT> opaque;
    std::vector<std::pair<float, const MeshInstance*>> blended;
    for (const MeshInstance& m : list.meshes) {
        // An alpha below 1 sends an instance to the sorted path even if its blended flag is not
        // set.
        if (m.blended || m.color.w < 1.0f) {
            // Column 3 of the model is its translation, so instances are ordered by their origin
            // and not by their nearest surface.
            const glm::vec4 eye = list.view.view * m.model[3];
            blended.emplace_back(eye.z, &m);
            continue;
        }
        opaque[static_cast<size_t>(m.shape)].push_back(ToGpu(m));
    }
    // The camera looks along negative z, so ascending order puts the farthest first: -20 comes
    // before -5. The stable sort keeps list order for equal depths, so such instances do not swap
    // between frames.
    std::stable_sort(blended.begin(), blended.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    // A run of neighbouring elements in the uploaded array that one instanced draw can cover.
    struct Group {
        MeshShape shape;
        size_t first, count;
        bool blend;
    };
    std::vector<GpuInstance> all;
    all.reserve(list.meshes.size());
    std::vector<Group> groups;
    for (int s = 0; s < MESH_SHAPE_COUNT; ++s) {
        const auto& v = opaque[static_cast<size_t>(s)];
        if (v.empty()) continue;
        groups.push_back({static_cast<MeshShape>(s), all.size(), v.size(), false});
        all.insert(all.end(), v.begin(), v.end());
    }
    // Only neighbours of the same shape are merged, because regrouping would break the far-to-near
    // order. Shapes A, A, B, A become three draws of 2, 1 and 1 instances. The check on blend
    // stops the first one from joining the last opaque group.
    for (const auto& [depth, m] : blended) {
        if (groups.empty() || !groups.back().blend || groups.back().shape != m->shape)
            groups.push_back({m->shape, all.size(), 0, true});
        all.push_back(ToGpu(*m));
        ++groups.back().count;
    }

    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // Replaces the whole store, so the buffer takes on whatever size this frame needs.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(GpuInstance)), all.data(),
                 GL_STREAM_DRAW);
    _meshProgram->Use();
    const FrameView& v = list.view;
    glUniformMatrix4fv(_meshProgram->Uniform("uView"), 1, GL_FALSE, glm::value_ptr(v.view));
    glUniformMatrix4fv(_meshProgram->Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(v.projection));
    // Normalizing a zero vector would give NaN and spoil all lighting, so a missing direction
    // falls back to straight down.
    const glm::vec3 light =
        glm::length(v.lightDirection) > 0.0f ? glm::normalize(v.lightDirection) : glm::vec3(0, -1, 0);
    glUniform3fv(_meshProgram->Uniform("uLightDirection"), 1, glm::value_ptr(light));
    glUniform3fv(_meshProgram->Uniform("uLightColor"), 1, glm::value_ptr(v.lightColor));
    glUniform3fv(_meshProgram->Uniform("uAmbient"), 1, glm::value_ptr(v.ambient));
    // Fog takes the clear colour, so distant meshes fade into the background.
    glUniform3fv(_meshProgram->Uniform("uFogColor"), 1, glm::value_ptr(glm::vec3(v.clearColor)));
    glUniform2f(_meshProgram->Uniform("uFog"), v.fogStart, v.fogEnd);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    for (const Group& g : groups) {
        const GpuMesh& mesh = _meshes[static_cast<size_t>(g.shape)];
        glBindVertexArray(mesh.vao);
        BindInstanceAttributes(g.first);
        if (g.blend) {
            glEnable(GL_BLEND);
            // Alpha has its own factors so that the target stays opaque: 0.5 drawn over 1 gives
            // 0.5 + 1 × 0.5 = 1, where the colour factors would give 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Blended surfaces are tested against depth but do not write it, so they cannot hide
            // something drawn after them.
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(g.count));
        ++_stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
    _stats.meshInstances = static_cast<int>(all.size());
}

// Particles keep their list order within each kind and are not sorted by depth.
void Renderer::DrawParticles(const RenderList& list) {
    if (list.particles.empty()) return;
    // Blended particles first, then the additive ones: two draws at most.
    std::vector<GpuParticle> all;
    all.reserve(list.particles.size());
    for (int pass = 0; pass < 2; ++pass)
        for (const ParticleInstance& p : list.particles)
            if (p.additive == (pass == 1)) all.push_back({glm::vec4(p.position, p.size), p.color});
    // Marks where the additive particles begin in the array. With 5 particles, 2 of them additive,
    // the passes cover elements 0 to 2 and 3 to 4.
    const size_t blendedCount = static_cast<size_t>(std::count_if(
        list.particles.begin(), list.particles.end(), [](const ParticleInstance& p) { return !p.additive; }));
    glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(GpuParticle)), all.data(),
                 GL_STREAM_DRAW);
    _particleProgram->Use();
    glUniformMatrix4fv(_particleProgram->Uniform("uView"), 1, GL_FALSE, glm::value_ptr(list.view.view));
    glUniformMatrix4fv(_particleProgram->Uniform("uProjection"), 1, GL_FALSE,
                       glm::value_ptr(list.view.projection));
    glEnable(GL_DEPTH_TEST);
    // Particles are hidden by nearer opaque meshes but leave depth alone, so overlapping ones do
    // not cut each other out.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBindVertexArray(_particleVao);
    const auto stride = static_cast<GLsizei>(sizeof(GpuParticle));
    const std::pair<size_t, size_t> passes[2] = {{0, blendedCount},
                                                 {blendedCount, all.size() - blendedCount}};
    for (int pass = 0; pass < 2; ++pass) {
        const auto [first, count] = passes[pass];
        if (count == 0) continue;
        // The additive mode adds colour weighted by alpha and keeps the target's alpha unchanged.
        if (pass == 0)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        // As with the meshes, the pointers are moved to the first element of the pass; this relies
        // on _particleBuffer still being bound from the upload.
        const size_t base = first * sizeof(GpuParticle);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + sizeof(glm::vec4)));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
        ++_stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
    _stats.particles = static_cast<int>(all.size());
}

// Runs twice per frame on the same buffer, each upload replacing the previous contents. Triangles
// appear in list order, later ones on top, which relies on Draw having switched the depth test
// off.
void Renderer::DrawUi(const UiDrawList& ui) {
    if (ui.Empty()) return;
    const auto& vertices = ui.Vertices();
    glBindBuffer(GL_ARRAY_BUFFER, _uiBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    _uiProgram->Use();
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_uiVao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++_stats.drawCalls;
    // Adds instead of assigning, so that the world and screen lists are both counted.
    _stats.uiTriangles += static_cast<int>(vertices.size() / 3);
}

// Reads from the offscreen target if one is set, otherwise from the window. An empty viewport
// returns the empty image without touching GL.
Image Renderer::ReadPixels(Viewport vp) const {
    Image out(vp.width, vp.height);
    if (out.Empty()) return out;
    // glReadPixels writes four bytes per pixel straight into this vector, so Rgba must be exactly
    // r, g, b, a in bytes.
    std::vector<Rgba> rows(static_cast<size_t>(vp.width) * static_cast<size_t>(vp.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(vp.x, vp.y, vp.width, vp.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < vp.height; ++y)
        for (int x = 0; x < vp.width; ++x) {
            // GL delivers the bottom row first, so rows are flipped: at height 4, output row 0
            // comes from row 3.
            Rgba p = rows[static_cast<size_t>(vp.height - 1 - y) * static_cast<size_t>(vp.width) +
                          static_cast<size_t>(x)];
            // Blending can leave other alpha values in the target, which would show up as
            // transparency in a saved image.
            p.a = 255;
            out.Set(x, y, p);
        }
    return out;
}

} // namespace render
