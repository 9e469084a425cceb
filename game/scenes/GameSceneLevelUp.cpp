// The run's experience and cards in "GameScene": the gem model, the collector the gems fly to
// (in front of the battle camera, under the experience bar), the experience bar and gem
// counter on the battle screen, the card offers with every weapon kind, and the card window
// with its three card slots, drawn over the dimmed run.
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ConfigsManager.h"
#include "game/core/G.h"
#include "game/hud/CollectableItem.h"
#include "game/hud/ProgressBar.h"
#include "game/progression/LevelExpManager.h"
#include "game/progression/LevelUpgradeManager.h"
#include "game/progression/StarBar.h"
#include "game/progression/UpgradeButton.h"
#include "game/progression/UpgradesWindow.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneContext.h"
#include "game/scenes/UiLayout.h"
#include "game/train/PlayerWagons.h"

#include <fmt/format.h>
#include <memory>
#include <string>

namespace game {

namespace {

constexpr int CARDS_SORT_ORDER = 15; // above the battle screen, below the end menu
const glm::vec4 TRACK_COLOR(0.15f, 0.15f, 0.18f, 0.85f);
const glm::vec4 EXP_COLOR(0.3f, 0.75f, 1.0f, 1.0f);
const glm::vec4 GEM_COLOR(0.25f, 1.0f, 0.45f, 1.0f);
const glm::vec4 CARD_TEXT(0.1f, 0.1f, 0.12f, 1.0f);
const glm::vec3 COLLECTOR_IN_FRAME(0.0f, 1.39f, 4.0f); // above and behind the train, out of the view's top
// The cards are 340 wide, so 20 units stay free between two of them. BuildCard places the cards by
// this step, and the window is given the same value.
constexpr float CARD_SPACING = 360.0f; // a card and a grid step between two cards

engine::Prefab<CollectableItem> GemTemplate() {
    // The mesh and the material are made once and captured, so all gems share them. This suits
    // gems because nothing here changes one gem's look; an effect on a single gem would need a
    // material of its own, as the enemies have.
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "ExpGem";
    engine::MeshPart body;
    body.shape = engine::PrimitiveShape::Sphere;
    body.scale = glm::vec3(0.17f, 0.25f, 0.17f); // a pickup: smaller than a zombie's head
    body.color = GEM_COLOR;
    // The green comes from the part's colour alone.
    body.textured = false;
    mesh->parts.push_back(body);
    auto material = std::make_shared<engine::Material>("ExpGem");
    return {"ExpGem", [mesh, material](engine::GameObject& root) -> CollectableItem& {
                auto& renderer =
                    root.AddComponent<engine::MeshRenderer>(engine::PrimitiveShape::Sphere, material);
                renderer.SetMesh(mesh);
                renderer.castShadows = false;
                auto& item = root.AddComponent<CollectableItem>();
                item.speed = 18.0f;
                return item;
            }};
}

/// The experience bar across the top of the battle screen, with "current/need".
ProgressBar& BuildExpBar(engine::Scene& scene, engine::RectTransform& canvas) {
    engine::RectTransform& rect =
        Element(scene, "ExpBar", canvas, {{0.5f, 1.0f}, {0.0f, -290.0f}, {620.0f, 54.0f}});
    AddImage(rect, "white", TRACK_COLOR, false);
    auto& bar = rect.Object().AddComponent<ProgressBar>();
    // 12 units smaller than the track both ways, which leaves a dark border of 6 on every side of
    // the fill.
    engine::RectTransform& fillRect =
        Element(scene, "Fill", rect, {{0.5f, 0.5f}, {0.0f, 0.0f}, {608.0f, 42.0f}});
    engine::Image& fill = AddImage(fillRect, "white", EXP_COLOR, false);
    // The bar grows by the share of the image that is drawn, from 0 to 1, and not by resizing its
    // rect, so the border stays even at every value.
    fill.SetType(engine::ImageType::Filled);
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    // The same start value as the bar's startFillAmount, so the picture and the component agree
    // before any experience comes in.
    fill.SetFillAmount(0.0f);
    bar.progressImage = &fill;
    bar.startFillAmount = 0.0f;
    bar.progressText = &AddText(FullScreen(scene, "Value", rect), "0/50", 38);
    return bar;
}

engine::Text& BuildGemCounter(engine::Scene& scene, engine::RectTransform& canvas) {
    engine::RectTransform& counter =
        Element(scene, "Gems", canvas, {{0.0f, 1.0f}, {40.0f, -170.0f}, {300.0f, 80.0f}});
    AddImage(counter, "white", glm::vec4(0.0f, 0.0f, 0.0f, 0.55f), false);
    AddImage(Element(scene, "GemIcon", counter, {{0.0f, 0.5f}, {8.0f, 0.0f}, {64.0f, 64.0f}}), "gem", WHITE,
             false);
    engine::Text& value =
        AddText(Element(scene, "Value", counter, {{0.0f, 0.5f}, {88.0f, 0.0f}, {200.0f, 76.0f}}), "0", 52);
    // Keeps the first digit in place beside the gem icon as the number grows longer.
    value.SetAlignment(engine::TextAnchor::MiddleLeft);
    return value;
}

StarBar& BuildStars(engine::Scene& scene, engine::RectTransform& card) {
    engine::RectTransform& rect =
        Element(scene, "StarBar", card, {{0.5f, 0.0f}, {0.0f, 28.0f}, {240.0f, 72.0f}});
    auto& bar = rect.Object().AddComponent<StarBar>();
    // Places the stars at -76, 0 and 76 from the middle; at 68 wide they leave gaps of 8 and span
    // 220 of the bar's 240.
    for (int i = 0; i < 3; ++i)
        bar.stars.push_back(
            &AddImage(Element(scene, fmt::format("Star{}", i), rect,
                              {{0.5f, 0.5f}, {(static_cast<float>(i) - 1.0f) * 76.0f, 0.0f}, {68.0f, 68.0f}}),
                      "star_0", WHITE, false));
    // The names run from "star_0" to "star_5" in order, so the list index is the number in the
    // name. The stars above start on the first of them.
    for (int i = 0; i < 6; ++i)
        bar.starTiers.push_back(fmt::format("star_{}", i));
    return bar;
}

UpgradeButton& BuildCard(engine::Scene& scene, engine::RectTransform& window, int slot) {
    // Slot 1 is the middle one, so slots 0, 1 and 2 stand at -360, 0 and 360. The row is centred
    // for three cards only: a fourth would land at 720 with nothing to balance it on the left.
    const float x = (static_cast<float>(slot) - 1.0f) * CARD_SPACING;
    engine::RectTransform& card =
        Element(scene, fmt::format("Card{}", slot), window, {{0.5f, 0.5f}, {x, -20.0f}, {340.0f, 620.0f}});
    auto& upgrade = card.Object().AddComponent<UpgradeButton>();
    // The frame is the image that takes the pointer for the whole card. The cover, icon, tag,
    // stars and key circle are made with false, so a tap on them still reaches the button.
    upgrade.upgradeHolder = &AddImage(card, "frame_0", WHITE, true);
    upgrade.upgradeHolder->SetType(engine::ImageType::Sliced);
    upgrade.button = &card.Object().AddComponent<engine::Button>();
    upgrade.titleText = &AddText(
        Element(scene, "Title", card, {{0.5f, 1.0f}, {0.0f, -20.0f}, {310.0f, 100.0f}}), "", 40, CARD_TEXT);
    upgrade.titleText->SetBold(true);
    // Until the card is given an offer it shows the "missing" sprite here and in the icon, and its
    // title and value are empty.
    upgrade.coverImage =
        &AddImage(Element(scene, "Cover", card, {{0.5f, 1.0f}, {0.0f, -200.0f}, {170.0f, 170.0f}}), "missing",
                  WHITE, false);
    upgrade.coverImage->SetPreserveAspect(true);
    upgrade.iconImage =
        &AddImage(Element(scene, "Icon", card, {{1.0f, 1.0f}, {-20.0f, -128.0f}, {64.0f, 64.0f}}), "missing",
                  WHITE, false);
    engine::RectTransform& tag =
        Element(scene, "NewTag", card, {{0.0f, 1.0f}, {20.0f, -132.0f}, {110.0f, 54.0f}});
    AddImage(tag, "white", glm::vec4(0.8f, 0.12f, 0.12f, 1.0f), false); // dark enough for its white label
    AddText(FullScreen(scene, "Label", tag), "NEW", 34).SetBold(true);
    // The whole object is handed over and not just its image, so the red patch and its label show
    // and hide together.
    upgrade.newTag = &tag.Object();
    upgrade.valueText = &AddText(
        Element(scene, "Value", card, {{0.5f, 0.0f}, {0.0f, 118.0f}, {310.0f, 124.0f}}), "", 34, CARD_TEXT);
    upgrade.starBar = &BuildStars(scene, card);
    // "frame_0" to "frame_4" in order, with the list index as the number in the name; the holder
    // above starts on the first.
    for (int i = 0; i < 5; ++i)
        upgrade.rarityHolderSprites.push_back(fmt::format("frame_{}", i));
    // The key that picks the card.
    engine::RectTransform& key = Element(scene, "Key", card, {{0.5f, 0.0f}, {0.0f, -80.0f}, {72.0f, 72.0f}});
    AddImage(key, "circle", glm::vec4(0.15f, 0.15f, 0.2f, 0.9f), false);
    // Slots count from 0 but the labels from 1, so the cards read 1, 2 and 3 from left to right.
    AddText(FullScreen(scene, "Label", key), std::to_string(slot + 1), 44);
    return upgrade;
}

UpgradesWindow& BuildWindow(engine::Scene& scene) {
    // The window has a canvas of its own and not a place on the battle canvas, so that its sort
    // order can lift all the cards over the battle screen at once.
    auto& canvasRect = engine::RectTransform::Create(scene, "UpgradesWindow");
    auto& canvas = canvasRect.Object().AddComponent<engine::Canvas>();
    canvas.SetSortOrder(CARDS_SORT_ORDER);
    canvas.SetMatchByAspect(true);
    // The backdrop given to the window next starts with an alpha of 0, so the run is not dimmed
    // until that colour is changed.
    auto& window = canvasRect.Object().AddComponent<UpgradesWindow>();
    // Catches the taps that miss the cards, so they do not reach the battle screen.
    window.backgroundImage = &AddImage(FullScreen(scene, "Background", canvasRect), "white",
                                       glm::vec4(0.02f, 0.02f, 0.05f, 0.0f), true);
    AddText(Element(scene, "Title", canvasRect, {{0.5f, 0.5f}, {0.0f, 420.0f}, {1000.0f, 110.0f}}),
            "Level up! Choose a card", 64)
        .SetBold(true);
    // The cards are added in slot order, so the list index, the place from left to right and the
    // key label minus one all agree.
    for (int slot = 0; slot < LevelUpgradeManager::OFFER_SIZE; ++slot)
        window.upgradeButtons.push_back(&BuildCard(scene, canvasRect, slot));
    window.cardSpacing = CARD_SPACING;
    // The window component is on the object that is switched off here, so it has to be reached
    // through the pointer the upgrade manager gets.
    canvasRect.Object().SetActive(false);
    return window;
}

} // namespace

void BuildLevelUp(GameSceneContext& ctx) {
    PlayerWagons* playerWagons = ctx.g.playerWagons;
    // Both the battle screen and the train must be built before this; if either is absent, nothing
    // of the level-up part is created.
    if (!ctx.battleCanvas || !playerWagons) return;
    engine::Scene& scene = ctx.engine.GetScene();

    // On an object of its own, apart from the window it opens, so it stays active while the window
    // is hidden.
    auto& upgrades = scene.CreateObject("LevelUpgradeManager").AddComponent<LevelUpgradeManager>();
    upgrades.player = playerWagons;
    // The lists keep the addresses of the configs and not copies. The weapon kinds must therefore
    // be complete by now: one added later would not be offered, and a list that moves its elements
    // would leave these pointers dangling. Without configs nothing is added.
    if (ctx.configs)
        for (const WeaponConfig& config : ctx.configs->weaponConfigs)
            (IsTurret(config.type) ? upgrades.turretConfigs : upgrades.otherWeaponConfigs).push_back(&config);
    upgrades.gemsCountText = &BuildGemCounter(scene, *ctx.battleCanvas);
    upgrades.upgradesWindow = &BuildWindow(scene);

    // On the battle screen: it starts with the run, when the screen shows.
    engine::RectTransform& expRect = Element(scene, "LevelExp", *ctx.battleCanvas, {});
    // The object only carries the manager and draws nothing, so its layout is left at the
    // defaults.
    auto& experience = expRect.Object().AddComponent<LevelExpManager>();
    experience.levelUpgradeManager = &upgrades;
    experience.expItemPrefab = GemTemplate();
    experience.levelProgressBar = &BuildExpBar(scene, *ctx.battleCanvas);
    // Read once here, so the train's boost button must already be in place when this builder runs.
    experience.boostDrillButton = playerWagons->boostButton;
    // Without the frame no collector is made and characterTransform is not set here.
    if (ctx.gemCollectorFrame) {
        engine::GameObject& collector = scene.CreateObject("ExpCollector", ctx.gemCollectorFrame);
        // A local position, so the point keeps its place in the frame while the frame rides along,
        // and the gems head for a target that moves with the train.
        collector.GetTransform().SetLocalPosition(COLLECTOR_IN_FRAME);
        experience.characterTransform = &collector.GetTransform();
    }
}

} // namespace game
