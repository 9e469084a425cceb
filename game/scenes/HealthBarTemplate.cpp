#include "game/scenes/HealthBarTemplate.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/BillboardUI.h"
#include "game/hud/ProgressBar.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace game {

namespace {
const glm::vec2 HEALTH_BAR_SIZE(180.0f, 30.0f); // canvas units
constexpr float HEALTH_BAR_RIM = 5.0f;          // the dark frame round the fill, canvas units
constexpr float HEALTH_BAR_SCALE = 0.01f;       // world units per canvas unit
// Where the battle camera looks (see the battle's builder); world-space bars face that way.
const glm::vec3 BATTLE_VIEW_DIRECTION = glm::normalize(glm::vec3(0.0f, -11.5f, 6.5f));
} // namespace

ProgressBar& BuildHealthBar(engine::GameObject& owner, glm::vec3 localOffset) {
    engine::Scene& scene = owner.GetEngine().GetScene();
    auto& canvas = engine::RectTransform::Create(scene, "HealthBar", &owner.GetTransform());
    canvas.Object().AddComponent<engine::Canvas>().SetRenderMode(engine::CanvasRenderMode::WorldSpace);
    canvas.SetSizeDelta(HEALTH_BAR_SIZE);
    canvas.GetTransform().SetLocalPosition(localOffset);
    canvas.GetTransform().SetLocalScale(glm::vec3(HEALTH_BAR_SCALE));
    canvas.GetTransform().SetRotation(engine::Transform::LookRotation(BATTLE_VIEW_DIRECTION));

    auto& frame = engine::RectTransform::Create(scene, "Bar", canvas);
    frame.SetSizeDelta(HEALTH_BAR_SIZE);
    auto& back = frame.Object().AddComponent<engine::Image>();
    back.SetSprite("white");
    back.SetColor(glm::vec4(0.06f, 0.06f, 0.08f, 0.9f));
    auto& fillRect = engine::RectTransform::Create(scene, "Fill", frame);
    fillRect.SetSizeDelta(HEALTH_BAR_SIZE - glm::vec2(2.0f * HEALTH_BAR_RIM));
    auto& fill = fillRect.Object().AddComponent<engine::Image>();
    fill.SetSprite("white");
    fill.SetColor(glm::vec4(0.95f, 0.22f, 0.18f, 1.0f));
    fill.SetType(engine::ImageType::Filled);
    auto& progress = frame.Object().AddComponent<ProgressBar>();
    progress.progressImage = &fill;
    // Faces the camera whatever it looks from; on the bar, not the canvas, so that the bars of
    // unhurt blocks and wagons cost nothing.
    frame.Object().AddComponent<BillboardUI>();
    frame.Object().SetActive(false); // shown once the owner is hurt
    return progress;
}

} // namespace game
