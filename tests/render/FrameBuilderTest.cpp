/*
 * Builds small scenes in an engine and checks the render list made from them: mesh instances,
 * particles, and the vertices of screen and world UI. A shared fixture holds the engine, one
 * builder and one list, and its Build runs an engine frame before it fills the list. Expected
 * places are worked out in pixels or taken from the engine's own camera. The closing group changes
 * a text between two builds and compares the result with that of a new builder, to show that
 * layouts kept from earlier frames never leak into the picture.
 */
#include "render/FrameBuilder.h"

#include "engine/core/Engine.h"
#include "engine/render/AssetRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "render/RenderAssets.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace render;

namespace {

// Loaded once on first use and shared by the tests in this process, so nothing may alter it. The
// error is checked on every call, so a failed load shows up in each test that needs the assets.
const RenderAssets& Assets() {
    static RenderAssets assets;
    static const std::string error = assets.Load();
    EXPECT_EQ(error, "");
    return assets;
}

// An engine with the art registered, a 540×960 screen and a main camera behind the origin.
struct FrameFixture : testing::Test {
    engine::Engine engine;
    // The same builder serves all builds of a test, so whatever it keeps between frames is put to
    // use.
    FrameBuilder builder{Assets()};
    // Reused from build to build; each build replaces the contents instead of adding to them.
    RenderList list;
    glm::vec2 screen{540.0f, 960.0f};
    engine::Camera* camera = nullptr;

    FrameFixture() {
        builder.RegisterAssets(engine.Assets());
        // Connects the registry to the engine's log, where the test for unknown textures looks for
        // its warning.
        engine.Assets().SetLog(&engine.GetLog());
        engine.GetInput().SetScreenSize(screen);
        engine::GameObject& c = engine.GetScene().CreateObject("camera");
        c.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = &c.AddComponent<engine::Camera>();
        camera->isMain = true;
    }

    engine::MeshRenderer& AddRenderer(const std::string& name, glm::vec3 position, std::string base = "",
                                      std::string overlay = "") {
        engine::GameObject& o = engine.GetScene().CreateObject(name);
        o.GetTransform().SetPosition(position);
        auto material = std::make_shared<engine::Material>(name);
        // An empty name leaves the property unset, which is the case of a material without a
        // texture.
        if (!base.empty()) material->SetTexture("_BaseTexture", base);
        if (!overlay.empty()) material->SetTexture("_DestroyTexture", overlay);
        return o.AddComponent<engine::MeshRenderer>(engine::PrimitiveShape::Cube, material);
    }

    // The engine frame has to come first, so that the list shows the scene after its update. It
    // also moves time on by 1/60 s.
    void Build() {
        engine.Frame(1.0f / 60.0f);
        builder.Build(engine, screen, list);
    }
};

// The screen pixel a clip-space vertex lands on.
glm::vec2 ToScreen(const UiVertex& v, glm::vec2 screen) {
    // Dividing by w gives -1 to 1, which is mapped to 0 to the screen size with the origin at the
    // lower left. A clip position of (0, 0) lands on (270, 480).
    return (glm::vec2(v.clip) / v.clip.w * 0.5f + 0.5f) * screen;
}

} // namespace

// Five renderers are added, but the inactive one and the one on a masked layer drop out. The other
// three keep the order in which they were added, which the indexes below rely on.
TEST_F(FrameFixture, VisibleRenderersBecomeInstancesWithTheirTexturesResolved) {
    AddRenderer("block", {0, 0, 0}, "lapis", "crack_2");
    AddRenderer("plain", {1, 0, 0});
    AddRenderer("hidden", {2, 0, 0}, "stone").Object().SetActive(false);
    AddRenderer("culled", {3, 0, 0}, "stone").Object().SetLayer(5);
    // Clears bit 5 and leaves the other layers visible.
    camera->cullingMask = ~(1u << 5);
    engine::MeshRenderer& tinted = AddRenderer("tinted", {4, 0, 0}, "stone");
    tinted.PropertyBlock().color = glm::vec4(1, 0, 0, 1);
    tinted.PropertyBlock().SetTexture("_BaseTexture", "gold"); // the block beats the material
    Build();
    ASSERT_EQ(list.meshes.size(), 3u);
    EXPECT_EQ(list.meshes[0].baseLayer, Assets().TextureLayer("lapis"));
    EXPECT_EQ(list.meshes[0].overlayLayer, Assets().TextureLayer("crack_2"));
    EXPECT_EQ(list.meshes[1].baseLayer, Assets().TextureLayer("white")) << "untextured draws in its colour";
    // Without an overlay the layer is -1, while a missing base texture falls back to the white
    // layer.
    EXPECT_EQ(list.meshes[1].overlayLayer, -1);
    EXPECT_EQ(list.meshes[2].baseLayer, Assets().TextureLayer("gold"));
    EXPECT_EQ(list.meshes[2].color, glm::vec4(1, 0, 0, 1));
    // The fourth column of the model matrix holds the translation.
    EXPECT_EQ(glm::vec3(list.meshes[2].model[3]), glm::vec3(4, 0, 0));
    EXPECT_EQ(list.view.view, camera->ViewMatrix());
}

// Covers the four ways to a tiling value: a unit cube gets 0, a very long object gets 1 by itself,
// and a value set on the material wins in both directions.
TEST_F(FrameFixture, LongObjectsRepeatTheirTextureInWorldSpaceUnlessTheirMaterialSays) {
    AddRenderer("block", {0, 0, 0}, "stone");
    AddRenderer("floor", {0, 0, 0}, "ground_dirt").Object().GetTransform().SetLocalScale({7, 0.1f, 2000});
    AddRenderer("wall", {0, 0, 0}, "stone").GetMaterial().SetFloat("_TextureTiling", 0.5f);
    AddRenderer("banner", {0, 0, 0}, "stone").GetMaterial().SetFloat("_TextureTiling", 0.0f);
    // Stretched to 20 units, so that the explicit 0 has to hold against the object's length.
    engine.GetScene().Find("banner")->GetTransform().SetLocalScale({20, 1, 1});
    Build();
    ASSERT_EQ(list.meshes.size(), 4u);
    EXPECT_EQ(list.meshes[0].worldTiling, 0.0f);
    EXPECT_EQ(list.meshes[1].worldTiling, 1.0f);
    EXPECT_EQ(list.meshes[2].worldTiling, 0.5f);
    EXPECT_EQ(list.meshes[3].worldTiling, 0.0f) << "an explicit 0 keeps the mesh's uvs";
}

TEST_F(FrameFixture, UnknownTextureShowsThePlaceholderAndIsLoggedOnce) {
    // Has to be listening before the first build, as the warning comes only once.
    engine::LogCapture capture(engine.GetLog());
    AddRenderer("a", {0, 0, 0}, "no_such_texture");
    AddRenderer("b", {1, 0, 0}, "no_such_texture");
    Build();
    // Two renderers in two builds ask for the texture four times, and one warning must be all that
    // is logged.
    Build();
    ASSERT_EQ(list.meshes.size(), 2u);
    EXPECT_EQ(list.meshes[0].baseLayer, Assets().TextureLayer("missing"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "no_such_texture"), 1);
}

// A mesh made of parts gives one instance per part, each placed by the part's own offset and size
// and then by the object's transform.
TEST_F(FrameFixture, CompositePartsFollowTheirObjectAndSkipTexturesWhenAsked) {
    engine::MeshRenderer& r = AddRenderer("wagon", {0, 1, 5}, "wagon_2");
    auto mesh = std::make_shared<engine::Mesh>();
    // The flag before the name says whether the part takes the material's texture. The body does;
    // the wheel below does not and is drawn with the white layer.
    mesh->parts.push_back(
        {engine::PrimitiveShape::Cube, {0, 0, 0}, {1, 0, 0, 0}, {2, 1, 3}, {1, 1, 1, 1}, true, "Body"});
    mesh->parts.push_back({engine::PrimitiveShape::Cylinder,
                           {1, -0.5f, 0},
                           {1, 0, 0, 0},
                           {0.5f, 0.1f, 0.5f},
                           {0.2f, 0.2f, 0.2f, 1},
                           false,
                           "Wheel"});
    // The parts take the place of the cube the renderer was created with, so two instances are
    // expected and not three.
    r.SetMesh(mesh);
    r.GetMaterial().color = glm::vec4(0.5f, 1, 1, 1);
    r.Object().GetTransform().SetLocalScale(glm::vec3(2.0f));
    Build();
    ASSERT_EQ(list.meshes.size(), 2u);
    EXPECT_EQ(list.meshes[0].baseLayer, Assets().TextureLayer("wagon_2"));
    EXPECT_EQ(list.meshes[1].shape, MeshShape::Cylinder);
    EXPECT_EQ(list.meshes[1].baseLayer, Assets().TextureLayer("white"));
    EXPECT_EQ(glm::vec3(list.meshes[1].model[3]), glm::vec3(2, 0, 5)); // (1, −0.5, 0) × 2 + (0, 1, 5)
    // The part's colour is multiplied by the material's: 0.2 * 0.5 = 0.1 in red, while the other
    // channels are multiplied by 1.
    EXPECT_EQ(list.meshes[1].color, glm::vec4(0.1f, 0.2f, 0.2f, 1));
}

TEST_F(FrameFixture, LiveParticlesAreDrawnAndDeadEmittersCostNothing) {
    engine::GameObject& o = engine.GetScene().CreateObject("burst");
    auto& e = o.AddComponent<engine::ParticleEmitter>();
    e.count = 12;
    e.additive = true;
    e.Clear(); // it played once on creation
    Build();
    EXPECT_TRUE(list.particles.empty());
    e.Play();
    // All 12 particles must still be alive after the one frame of 1/60 s that Build runs.
    Build();
    ASSERT_EQ(list.particles.size(), 12u);
    EXPECT_TRUE(list.particles[0].additive);
}

TEST_F(FrameFixture, ScreenCanvasElementsLandWhereTheLayoutPutsThem) {
    auto& canvas = engine::RectTransform::Create(engine.GetScene(), "canvas");
    canvas.Object().AddComponent<engine::Canvas>();
    // A coin icon 100 canvas units square, 200 units left of the centre: the canvas is 1080
    // wide on a 540-pixel screen, so it shows 50 pixels square centred 100 pixels left of 270.
    auto& icon = engine::RectTransform::Create(engine.GetScene(), "icon", canvas);
    icon.SetSizeDelta({100, 100});
    icon.SetAnchoredPosition({-200, 0});
    icon.Object().AddComponent<engine::Image>().SetSprite("coin");
    auto& label = engine::RectTransform::Create(engine.GetScene(), "label", canvas);
    label.SetSizeDelta({400, 100});
    label.SetAnchoredPosition({200, 0});
    label.Object().AddComponent<engine::Text>().SetText("12");
    Build();
    const auto& v = list.screenUi.Vertices();
    ASSERT_GE(v.size(), 6u + 12u); // the icon's quad and two glyphs
    glm::vec2 lo(1e9f), hi(-1e9f);
    // The icon was created before the label, so its quad fills the first six vertices.
    for (size_t i = 0; i < 6; ++i) {
        lo = glm::min(lo, ToScreen(v[i], screen));
        hi = glm::max(hi, ToScreen(v[i], screen));
        EXPECT_EQ(v[i].source, static_cast<float>(UiSource::Atlas));
    }
    // 270 - 200 * 0.5 = 170 is the icon's centre and 25 pixels lie on either side. Vertically the
    // centre is 480, which gives 455 to 505.
    EXPECT_NEAR(lo.x, 145.0f, 0.01f);
    EXPECT_NEAR(hi.x, 195.0f, 0.01f);
    EXPECT_NEAR(lo.y, 455.0f, 0.01f);
    EXPECT_NEAR(hi.y, 505.0f, 0.01f);
    const auto coin = Assets().Sprite("coin");
    // Ties the quad to the coin's region of the atlas; its place alone would not show which sprite
    // was drawn.
    EXPECT_FLOAT_EQ(v[0].uv.x, coin->uv.x);
    // Text glyphs sit centred in the label's rect (pixels 270..470 across, 455..505 up).
    for (size_t i = 6; i < v.size(); ++i) {
        EXPECT_EQ(v[i].source, static_cast<float>(UiSource::Text));
        const glm::vec2 p = ToScreen(v[i], screen);
        // 320 to 420 is the middle half of the label. Text set against the left or right edge
        // would fall outside it.
        EXPECT_GT(p.x, 320.0f);
        EXPECT_LT(p.x, 420.0f);
        EXPECT_GT(p.y, 455.0f);
        EXPECT_LT(p.y, 505.0f);
    }
}

TEST_F(FrameFixture, WorldCanvasIsPlacedThroughTheCamera) {
    auto& canvas = engine::RectTransform::Create(engine.GetScene(), "bar canvas");
    canvas.Object().AddComponent<engine::Canvas>().SetRenderMode(engine::CanvasRenderMode::WorldSpace);
    canvas.SetSizeDelta({2, 0.5f});
    canvas.Object().GetTransform().SetPosition({1, 2, 0});
    auto& bar = engine::RectTransform::Create(engine.GetScene(), "bar", canvas);
    // Anchors at opposite corners with a size delta of zero make the bar fill the canvas, so its
    // corners are the canvas corners.
    bar.SetAnchors({0, 0}, {1, 1});
    bar.SetSizeDelta({0, 0});
    bar.Object().AddComponent<engine::Image>().SetSprite("white");
    Build();
    EXPECT_TRUE(list.screenUi.Empty());
    // One image makes one quad of six vertices, and it must appear in the world list alone.
    ASSERT_EQ(list.worldUi.Vertices().size(), 6u);
    // The lower-left corner (0, 1.75, 0) seen by the camera, as the engine itself maps it.
    const glm::vec3 expected = camera->WorldToScreenPoint({0.0f, 1.75f, 0.0f});
    glm::vec2 lo(1e9f);
    for (const UiVertex& v : list.worldUi.Vertices())
        lo = glm::min(lo, ToScreen(v, screen));
    EXPECT_NEAR(lo.x, expected.x, 0.05f);
    EXPECT_NEAR(lo.y, expected.y, 0.05f);
}

TEST_F(FrameFixture, DebugLabelsAreMeasuredFromTheUpperLeft) {
    // Debug labels are drawn from the OnGui hook of a component, so the test needs one of its own.
    struct Label : engine::Component {
        void OnGui(engine::GuiLayer& gui) override {
            gui.AddLabel({10, 10, 200, 30}, "60 FPS", engine::GuiStyle{});
        }
    };
    engine.GetScene().CreateObject("fps").AddComponent<Label>();
    // Switched on before Build, so that the label is part of the frame being drawn.
    engine.SetGuiEnabled(true);
    Build();
    ASSERT_FALSE(list.screenUi.Empty());
    // The label spans 10 to 40 pixels down from the top. With the origin at the bottom, that puts
    // each vertex above 960 - 40 = 920.
    for (const UiVertex& v : list.screenUi.Vertices())
        EXPECT_GT(ToScreen(v, screen).y, 960.0f - 40.0f);
}

namespace {

struct TextChange {
    const char* name;
    // Gets the text and its rectangle, so a case can alter the content, the style, the place or
    // the visibility.
    std::function<void(engine::Text&, engine::RectTransform&)> change;
};

class FrameTextChange : public FrameFixture, public testing::WithParamInterface<TextChange> {};

// Compares exactly, without a tolerance: a kept layout must give the very same numbers as a new
// one.
void ExpectSameVertices(const std::vector<UiVertex>& a, const std::vector<UiVertex>& b) {
    // The loop indexes both lists, so it may run only when their sizes match. A failure here
    // leaves this helper, not the test that called it.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].clip, b[i].clip) << "vertex " << i;
        EXPECT_EQ(a[i].uv, b[i].uv) << "vertex " << i;
        EXPECT_EQ(a[i].color, b[i].color) << "vertex " << i;
        EXPECT_EQ(a[i].source, b[i].source) << "vertex " << i;
    }
}

} // namespace

// Text keeps its layout from one frame to the next; whatever changes in between, the frame
// draws exactly what a builder that never saw the earlier frame draws.
TEST_P(FrameTextChange, DrawsWhatAFreshBuilderDraws) {
    auto& canvas = engine::RectTransform::Create(engine.GetScene(), "canvas");
    canvas.Object().AddComponent<engine::Canvas>();
    auto& rect = engine::RectTransform::Create(engine.GetScene(), "label", canvas);
    rect.SetSizeDelta({400, 100});
    auto& text = rect.Object().AddComponent<engine::Text>();
    text.SetText("12 m");
    auto& other = engine::RectTransform::Create(engine.GetScene(), "other", canvas);
    other.SetSizeDelta({300, 80});
    other.SetAnchoredPosition({0, -300});
    // This second label stays untouched, so a change to the first that disturbs its neighbour's
    // layout also shows.
    other.Object().AddComponent<engine::Text>().SetText("kept");
    // Gives the builder a frame to remember; without it there would be no kept layout to go stale.
    Build();
    GetParam().change(text, rect);
    Build();
    FrameBuilder fresh{Assets()};
    RenderList freshList;
    // No engine frame runs in between, so both builders read the same state and any difference
    // comes from what the first one kept.
    fresh.Build(engine, screen, freshList);
    ExpectSameVertices(list.screenUi.Vertices(), freshList.screenUi.Vertices());
}

// The cases cover changes to the glyphs, to their look and to their rectangle. Unchanged checks
// plain reuse of the layout, while Emptied and Hidden check that nothing of the old text stays on
// screen.
INSTANTIATE_TEST_SUITE_P(
    FrameBuilder, FrameTextChange,
    testing::Values(
        TextChange{"Unchanged", [](engine::Text&, engine::RectTransform&) {}},
        TextChange{"NewString", [](engine::Text& t, engine::RectTransform&) { t.SetText("345 m"); }},
        TextChange{"Emptied", [](engine::Text& t, engine::RectTransform&) { t.SetText(""); }},
        TextChange{"FontSize", [](engine::Text& t, engine::RectTransform&) { t.SetFontSize(60); }},
        TextChange{"Colour",
                   [](engine::Text& t, engine::RectTransform&) {
                       t.SetColor({1, 0, 0, 1});
                   }},
        TextChange{
            "Alignment",
            [](engine::Text& t, engine::RectTransform&) { t.SetAlignment(engine::TextAnchor::UpperLeft); }},
        TextChange{"Bold", [](engine::Text& t, engine::RectTransform&) { t.SetBold(true); }},
        TextChange{"Moved",
                   [](engine::Text&, engine::RectTransform& r) {
                       r.SetAnchoredPosition({30, 200});
                   }},
        TextChange{"Resized",
                   [](engine::Text&, engine::RectTransform& r) {
                       r.SetSizeDelta({120, 300});
                   }},
        TextChange{"Hidden", [](engine::Text&, engine::RectTransform& r) { r.Object().SetActive(false); }}),
    [](const auto& info) { return std::string(info.param.name); });
