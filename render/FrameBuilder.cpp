/*
 * Translates the engine's scene and interface into a RenderList, once per frame. RegisterAssets
 * has to run first: it gives the engine ids for textures and sprites, and Build turns those ids
 * back into texture layers and atlas entries. Build takes the view from the main camera, adds
 * meshes and particles, then the canvases and the immediate labels. Two things are kept between
 * frames, the lists of drawable components and the finished text layouts, and each is renewed when
 * what it was made from changes.
 */
#include "render/FrameBuilder.h"

#include "engine/core/Engine.h"
#include "engine/render/AssetRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "render/RenderAssets.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace render {

namespace {

// Material slot of the texture drawn over the base; a renderer that leaves it empty gets overlay
// layer -1.
constexpr std::string_view OVERLAY_TEXTURE = "_DestroyTexture";
// Blocks and wagons name their base texture so; plain materials use the main texture.
constexpr std::string_view BASE_TEXTURE = "_BaseTexture";
// Texture repeats per world unit, laid in world space; a material may set it explicitly.
constexpr std::string_view TILING = "_TextureTiling";
// Stretched over more than this many units, a pixel texture would show texels a metre wide,
// so such objects (the floor) repeat it once per unit unless their material says otherwise.
constexpr float AUTO_TILING_SIZE = 8.0f;
constexpr float PRESSED_SHADE = 0.8f; // colour factor of a held button's face
constexpr float PRESSED_SINK = 6.0f;  // canvas units a held button's face moves down

// Without a default case the compiler can point out a shape added to the engine but not here; the
// return after the switch covers values outside the enum.
MeshShape ShapeOf(engine::PrimitiveShape s) {
    switch (s) {
    case engine::PrimitiveShape::Cube:
        return MeshShape::Cube;
    case engine::PrimitiveShape::Sphere:
        return MeshShape::Sphere;
    case engine::PrimitiveShape::Capsule:
        return MeshShape::Capsule;
    case engine::PrimitiveShape::Cylinder:
        return MeshShape::Cylinder;
    case engine::PrimitiveShape::Quad:
        return MeshShape::Quad;
    }
    return MeshShape::Cube;
}

} // namespace

// Texture ids are the layer plus 1, so layer 0 is id 1, and Layer takes the 1 off again. The
// sprite atlas has an id of its own outside that scheme.
void FrameBuilder::RegisterAssets(engine::AssetRegistry& assets) {
    for (const auto& [name, layer] : _assets.TextureLayers())
        assets.RegisterTexture(name,
                               engine::TextureInfo{static_cast<engine::TextureId>(layer + 1), {16, 16}});
    const int missing = _assets.TextureLayer("missing");
    if (missing >= 0) assets.SetFallbackTexture({static_cast<engine::TextureId>(missing + 1), {16, 16}});
    _whiteLayer = std::max(0, _assets.TextureLayer("white"));

    const SpriteAtlas& atlas = _assets.Atlas();
    const int atlasHeight = atlas.Pixels().Height();
    assets.RegisterTexture("sprite_atlas", {ATLAS_TEXTURE_ID, {atlas.Pixels().Width(), atlasHeight}});
    // A sprite's id is its place in this list plus 1, so the list is emptied before ids are handed
    // out again.
    _sprites.clear();
    for (const auto& [name, s] : atlas.Sprites()) {
        _sprites.push_back(s);
        const auto b = static_cast<float>(s.border);
        engine::SpriteInfo info;
        // Taken after the push: the first sprite gets id 1 and sits at index 0.
        info.id = static_cast<engine::SpriteId>(_sprites.size());
        info.texture = ATLAS_TEXTURE_ID;
        // The atlas counts rows from the top, the engine's rectangle from the bottom. In an atlas
        // 512 high, a sprite at y = 100 with height 32 gets y = 380.
        info.rect = glm::vec4(s.x, atlasHeight - s.y - s.height, s.width, s.height);
        info.border = glm::vec4(b);
        assets.RegisterSprite(name, info);
        if (name == "missing") {
            _missingSprite = static_cast<int>(_sprites.size()) - 1;
            assets.SetFallbackSprite(info);
        }
    }
}

// Gives -1 for an empty name, for no texture and for the sprite atlas, which is not a layer.
// Callers decide what that means: a base or raw image turns white, an overlay is left out.
int FrameBuilder::Layer(const engine::AssetRegistry& assets, std::string_view name) const {
    if (name.empty()) return -1;
    const engine::TextureInfo t = assets.Texture(name);
    if (t.id == engine::NO_TEXTURE || t.id == ATLAS_TEXTURE_ID) return -1;
    return static_cast<int>(t.id) - 1;
}

void FrameBuilder::Build(engine::Engine& engine, glm::vec2 screen, RenderList& out) {
    out.Clear();
    // Without a camera there is no world to show, so only the interface is drawn, on a plain dark
    // background.
    if (engine::Camera* camera = engine::Camera::Main(engine)) {
        out.view.view = camera->ViewMatrix();
        out.view.projection = camera->ProjectionMatrix();
        out.view.clearColor = camera->backgroundColor;
        // Fog is complete before the far plane cuts objects off: a far clip of 100 gives fog from
        // 45 to 95.
        out.view.fogStart = camera->farClip * 0.45f;
        out.view.fogEnd = camera->farClip * 0.95f;
        AddMeshes(engine, out);
        AddParticles(engine, out);
    } else {
        out.view = FrameView{};
        out.view.clearColor = glm::vec4(0.08f, 0.08f, 0.1f, 1.0f);
    }
    AddUi(engine, screen, out);
    AddGuiLabels(engine, screen, out);
}

// Searching the scene is skipped while engine and component version are unchanged. The lists hold
// plain pointers, so the version has to change whenever a component comes or goes. Whether an
// object is active is not part of the check; the callers test that each frame.
void FrameBuilder::RefreshDrawables(engine::Engine& engine) {
    const engine::Scene& scene = engine.GetScene();
    if (_drawablesOf == &engine && _drawablesVersion == scene.ComponentsVersion()) return;
    _renderers.clear();
    for (const engine::MeshRenderer* r : scene.FindObjectsOfType<engine::MeshRenderer>(true))
        _renderers.push_back(r);
    _emitters.clear();
    for (const engine::ParticleEmitter* e : scene.FindObjectsOfType<engine::ParticleEmitter>(true))
        _emitters.push_back(e);
    _drawablesOf = &engine;
    _drawablesVersion = scene.ComponentsVersion();
}

// Uses the main camera without a null test, so call it only when there is one, as Build does.
void FrameBuilder::AddMeshes(engine::Engine& engine, RenderList& out) {
    const engine::Camera* camera = engine::Camera::Main(engine);
    const engine::AssetRegistry& assets = engine.Assets();
    RefreshDrawables(engine);
    for (const engine::MeshRenderer* r : _renderers) {
        if (!r->Object().ActiveInHierarchy()) continue;
        if (!r->IsVisible() || !camera->Sees(r->Object())) continue;
        // The block slot wins, then the main texture; if neither gives a layer, white is used and
        // the object shows its plain colour.
        std::string_view baseName = r->EffectiveTexture(BASE_TEXTURE);
        if (baseName.empty()) baseName = r->EffectiveMainTexture();
        const int base = Layer(assets, baseName);
        const int overlay = Layer(assets, r->EffectiveTexture(OVERLAY_TEXTURE));
        const glm::vec4 color = r->EffectiveColor();
        const engine::Material* material = r->ActiveMaterial();
        const bool blended = material && material->transparent;
        const glm::mat4& toWorld = r->LocalToWorld();
        MeshInstance m;
        // The length of each matrix column is the world scale along that axis, whatever the
        // rotation.
        const glm::vec3 scale(glm::length(glm::vec3(toWorld[0])), glm::length(glm::vec3(toWorld[1])),
                              glm::length(glm::vec3(toWorld[2])));
        // A floor scaled 10 × 1 × 40 has a longest side of 40, over the limit of 8, and repeats
        // once per unit. The material's own value replaces this default, and a negative one
        // becomes 0.
        const float autoTiling = std::max({scale.x, scale.y, scale.z}) > AUTO_TILING_SIZE ? 1.0f : 0.0f;
        m.worldTiling = std::max(0.0f, r->EffectiveFloat(TILING, autoTiling));
        m.baseLayer = base >= 0 ? base : _whiteLayer;
        m.overlayLayer = overlay;
        m.blended = blended;
        // Every part starts from the renderer's shared settings and adds its own shape, matrix and
        // colour. A part's matrix applies before the object's, so parts move with the object.
        if (const auto& mesh = r->GetMesh()) {
            for (const engine::MeshPart& part : mesh->parts) {
                MeshInstance p = m;
                p.shape = ShapeOf(part.shape);
                p.model = toWorld * part.LocalMatrix();
                p.color = part.color * color;
                // Plain parts drop the overlay as well, so it shows only on the textured ones.
                if (!part.textured) {
                    p.baseLayer = _whiteLayer;
                    p.overlayLayer = -1;
                }
                out.meshes.push_back(p);
            }
            // The mesh replaces the primitive shape, which would otherwise be drawn as well.
            continue;
        }
        m.shape = ShapeOf(r->Shape());
        m.model = toWorld;
        m.color = color;
        out.meshes.push_back(m);
    }
}

// Refreshes the lists itself, so it does not depend on AddMeshes having run; a second call in the
// same frame returns at once.
void FrameBuilder::AddParticles(engine::Engine& engine, RenderList& out) {
    RefreshDrawables(engine);
    for (const engine::ParticleEmitter* e : _emitters) {
        if (!e->Object().ActiveInHierarchy() || !e->IsAlive()) continue;
        for (const engine::Particle& p : e->Particles())
            out.particles.push_back({p.position, p.size, p.color, e->additive});
    }
}

// Keeps one layout per graphic and redoes it when text, style or rectangle differ. AddUiItem
// passes rectangles that start at the element's own corner, so moving or turning an element keeps
// its layout and only a new size renews it. The reference is into the cache, so use it before the
// frame's clean-up.
const TextLayoutResult& FrameBuilder::LayOut(const engine::Graphic* graphic, const std::string& text,
                                             UiRect rect, const TextStyle& style) {
    LaidOutText& entry = _texts[graphic];
    // Frame 0 marks an entry just created by the lookup above, which has no layout yet.
    if (entry.frame == 0 || entry.text != text || !(entry.style == style) || entry.min != rect.min ||
        entry.max != rect.max) {
        entry.layout = TextLayout::Layout(_assets.GetFont(), text, style, rect.min, rect.max - rect.min);
        entry.text = text;
        entry.style = style;
        entry.min = rect.min;
        entry.max = rect.max;
    }
    // Marks the layout as used, or AddUi would drop it at the end of the frame.
    entry.frame = _frame;
    return entry.layout;
}

void FrameBuilder::AddUi(engine::Engine& engine, glm::vec2 screen, RenderList& out) {
    // Counted up before any layout, so entries touched in this pass stand out from older ones.
    ++_frame;
    _items.clear();
    engine.Ui().CollectDrawList(_items);
    _pressedObject = engine.Ui().PressedObject();
    const glm::mat4 screenToClip = UiDrawList::ScreenTransform(screen);
    const engine::Camera* camera = engine::Camera::Main(engine);
    const glm::mat4 worldToClip = camera ? camera->ViewProjectionMatrix() : glm::mat4(1.0f);
    for (const engine::UiDrawItem& item : _items) {
        // World canvases need a camera to be placed; screen canvases are drawn without one.
        if (!item.canvas->IsScreenSpace() && !camera) continue;
        if (item.canvas->IsScreenSpace())
            AddUiItem(item, engine.Assets(), out.screenUi, screenToClip);
        else
            AddUiItem(item, engine.Assets(), out.worldUi, worldToClip);
    }
    // Drops layouts no item used this frame. The keys are pointers to graphics, so entries of
    // vanished elements must not stay behind for a later graphic at the same address.
    std::erase_if(_texts, [this](const auto& entry) { return entry.second.frame != _frame; });
}

void FrameBuilder::AddUiItem(const engine::UiDrawItem& item, const engine::AssetRegistry& assets,
                             UiDrawList& list, const glm::mat4& toClip) {
    // The element's own plane: x along its bottom edge, y along its left edge, in units of
    // its corners' space (pixels or world units), so rotated and scaled elements draw right.
    const glm::vec3 ll = item.corners[0], ul = item.corners[1], lr = item.corners[3];
    const float width = glm::length(lr - ll), height = glm::length(ul - ll);
    // Also protects the divisions by width and height that follow. Fully transparent items are
    // skipped here too.
    if (width <= 0.0f || height <= 0.0f || item.color.w <= 0.0f) return;
    const glm::vec3 xAxis = (lr - ll) / width, yAxis = (ul - ll) / height;
    // Maps (x, y) on the element to its lower left corner plus x and y along its edges. For an
    // upright element at (100, 50), the point (10, 5) lands on (110, 55).
    glm::mat4 plane(1.0f);
    plane[0] = glm::vec4(xAxis, 0.0f);
    plane[1] = glm::vec4(yAxis, 0.0f);
    plane[2] = glm::vec4(glm::cross(xAxis, yAxis), 0.0f);
    plane[3] = glm::vec4(ll, 1.0f);
    list.SetTransform(toClip * plane);
    const UiRect rect{{0.0f, 0.0f}, {width, height}};

    switch (item.kind) {
    case engine::GraphicKind::Image: {
        // The cast relies on the item's kind matching the class of its graphic, here and in the
        // cases below.
        const auto& image = static_cast<const engine::Image&>(*item.graphic);
        AtlasSprite sprite;
        // An image without a sprite name is a plain coloured box, drawn with the white sprite.
        if (image.Sprite().empty()) {
            if (auto white = _assets.Sprite("white")) sprite = *white;
        } else {
            const engine::SpriteInfo info = assets.Sprite(image.Sprite());
            // Ids outside the list handed out by RegisterAssets draw nothing, which keeps the
            // index below in range.
            if (info.id == engine::NO_SPRITE || info.id > _sprites.size()) return;
            sprite = _sprites[info.id - 1];
        }
        UiRect r = rect;
        // Fits the width first and falls back to the height if that is too tall, then centres the
        // result. A 64 × 32 sprite in a 100 × 100 box becomes 100 × 50 from y = 25; in a 100 × 20
        // box it becomes 40 × 20.
        if (image.PreserveAspect() && sprite.width > 0 && sprite.height > 0) {
            const float aspect = static_cast<float>(sprite.width) / static_cast<float>(sprite.height);
            glm::vec2 size(width, width / aspect);
            if (size.y > height) size = glm::vec2(height * aspect, height);
            const glm::vec2 centre(width * 0.5f, height * 0.5f);
            r = {centre - size * 0.5f, centre + size * 0.5f};
        }
        if (image.Type() == engine::ImageType::Filled) {
            Fill fill;
            fill.amount = image.FillAmount();
            switch (image.Method()) {
            case engine::FillMethod::Horizontal:
                fill.method = FillMethod::Horizontal;
                fill.reverse = image.Origin() == engine::FillOrigin::Right;
                break;
            case engine::FillMethod::Vertical:
                fill.method = FillMethod::Vertical;
                fill.reverse = image.Origin() == engine::FillOrigin::Top;
                break;
            case engine::FillMethod::Radial360:
                fill.method = FillMethod::Radial360;
                fill.reverse = !image.FillClockwise();
                // The start angle runs clockwise from the top: top 0, right 90, bottom 180, and
                // the remaining origin 270.
                fill.startDegrees = image.Origin() == engine::FillOrigin::Top      ? 0.0f
                                    : image.Origin() == engine::FillOrigin::Right  ? 90.0f
                                    : image.Origin() == engine::FillOrigin::Bottom ? 180.0f
                                                                                   : 270.0f;
                break;
            }
            list.FilledSprite(r, sprite, item.color, fill);
        } else {
            glm::vec4 color = item.color;
            // Compares the object itself, so images on a button's children stay put. Only unfilled
            // images react.
            if (_pressedObject && &image.Object() == _pressedObject) {
                // A held button sinks a little and darkens: it is pressed.
                color = glm::vec4(glm::vec3(color) * PRESSED_SHADE, color.w);
                // Both edges move by the same amount, so the size stays. At a unit scale of 2 the
                // face sinks by 12.
                r.min.y -= PRESSED_SINK * item.unitScale;
                r.max.y -= PRESSED_SINK * item.unitScale;
            }
            // Borders are in canvas units, like the layout.
            list.Sprite(r, sprite, color, image.Type() == engine::ImageType::Sliced, item.unitScale);
        }
        break;
    }
    case engine::GraphicKind::RawImage: {
        const auto& raw = static_cast<const engine::RawImage&>(*item.graphic);
        int layer = Layer(assets, raw.Texture());
        if (layer < 0) layer = _whiteLayer;
        // The model's window has v upwards; the textures are stored top row first.
        const glm::vec4 w = raw.UvRect();
        // The lowest quarter of a picture, v from 0 to 0.25 in the model, becomes rows 0.75 to 1
        // here.
        list.RawImage(rect, static_cast<float>(layer),
                      glm::vec4(w.x, 1.0f - (w.y + w.w), w.x + w.z, 1.0f - w.y), item.color);
        break;
    }
    case engine::GraphicKind::Text: {
        const auto& text = static_cast<const engine::Text&>(*item.graphic);
        if (text.GetText().empty()) break;
        TextStyle style;
        // Font sizes are in canvas units; the same scale goes to sizeTagUnit, so sizes given in
        // tags grow along with the rest.
        style.size = static_cast<float>(text.FontSize()) * item.unitScale;
        style.color = item.color;
        style.alignment = text.Alignment();
        style.bold = text.Bold();
        style.richText = text.RichText();
        style.sizeTagUnit = item.unitScale;
        list.Text(LayOut(item.graphic, text.GetText(), rect, style));
        break;
    }
    }
}

void FrameBuilder::AddGuiLabels(engine::Engine& engine, glm::vec2 screen, RenderList& out) {
    const auto& labels = engine.Gui().Labels();
    if (labels.empty()) return;
    // Needed because the list may still carry the transform of the last canvas element.
    out.screenUi.SetTransform(UiDrawList::ScreenTransform(screen));
    for (const engine::GuiLayer::Label& l : labels) {
        // GUI rectangles are measured from the upper left.
        const float k = _guiScale;
        // Scales by the GUI factor and flips y. On a screen 960 high with factor 2, a label at y =
        // 10 with height 20 spans 900 to 940.
        const UiRect r{{l.rect.x * k, screen.y - (l.rect.y + l.rect.height) * k},
                       {(l.rect.x + l.rect.width) * k, screen.y - l.rect.y * k}};
        TextStyle style;
        style.size = static_cast<float>(l.style.fontSize) * k;
        style.color = l.style.textColor;
        style.alignment = l.style.alignment;
        // Labels skip the layout cache, which is keyed by graphic, and go to the list as plain
        // text each frame.
        out.screenUi.Text(_assets.GetFont(), l.text, r, style);
    }
}

} // namespace render
