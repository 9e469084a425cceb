// The battle part of "GameScene": the battle and level managers, the menu screen with its
// start button, the battle screen (coin counter, level progress bar, boost button, pause
// button and menu), the end menu, the floating messages, both cameras, and the run's hooks
// into the terrain's templates (blocks pay the run, chests and markers meet the train).
#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleMenu.h"
#include "game/battle/Chest.h"
#include "game/battle/EndMenu.h"
#include "game/battle/LevelCheckpoint.h"
#include "game/battle/LevelManager.h"
#include "game/battle/PauseMenu.h"
#include "game/battle/WorldManager.h"
#include "game/core/G.h"
#include "game/core/GameResourcesManager.h"
#include "game/core/SaveLoadSystem.h"
#include "game/hud/CameraShake.h"
#include "game/hud/CheckpointUI.h"
#include "game/hud/FloatingMessage.h"
#include "game/hud/FloatingMessageManager.h"
#include "game/hud/LevelProgressBar.h"
#include "game/hud/Rays.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneContext.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/UiLayout.h"
#include "game/terrain/ChunkGenerator.h"
#include "game/train/BoostDrillButton.h"
#include "game/train/PlayerWagons.h"

#include <string>

namespace game {

namespace {

const glm::vec4 SHADE(0.0f, 0.0f, 0.0f, 0.55f);
const glm::vec4 TRACK_COLOR(0.15f, 0.15f, 0.18f, 0.85f);
const glm::vec4 PROGRESS_COLOR(0.35f, 0.85f, 0.35f, 1.0f);
const glm::vec4 BOOST_COLOR(1.0f, 0.55f, 0.1f, 1.0f);
const glm::vec4 LOGO_COLOR(1.0f, 0.8f, 0.22f, 1.0f);
const glm::vec4 SUBTITLE_COLOR(0.78f, 0.84f, 0.95f, 1.0f);
const glm::vec4 REWARD_COLOR(1.0f, 0.86f, 0.3f, 1.0f);
const glm::vec4 RAYS_COLOR(1.0f, 0.85f, 0.4f, 0.55f);
const glm::vec2 END_REWARD_POSITION(0.0f, 80.0f);
constexpr int MENU_SORT_ORDER = 0;
constexpr int BATTLE_SORT_ORDER = 10;
constexpr int END_MENU_SORT_ORDER = 20;
constexpr int SAVE_STATUS_SORT_ORDER = 30; // above everything: the player must see it
const glm::vec4 WARNING_COLOR(1.0f, 0.45f, 0.35f, 1.0f);
const glm::vec3 PARKED_MARKER(0.0f, -100.0f, -100.0f);
constexpr float MESSAGE_CANVAS_SCALE = 0.01f;
// The battle camera, in the train's frame: close and steep, so that on a phone held upright the
// train sits large just below the middle with the blocks ahead above it and the crowd that
// follows it coming up from the bottom edge.
const glm::vec3 BATTLE_CAMERA_POSITION(0.0f, 11.5f, -5.5f);
const glm::vec3 BATTLE_CAMERA_LOOK_AT(0.0f, 0.0f, 1.0f);
constexpr float BATTLE_FIELD_OF_VIEW = 50.0f;
constexpr float MENU_FIELD_OF_VIEW = 55.0f;
// The frame the gems' collector sits in (where the battle camera was first put).
const glm::vec3 GEM_FRAME_POSITION(0.0f, 13.0f, -13.5f);
const glm::vec3 GEM_FRAME_LOOK_AT(0.0f, 0.0f, -2.5f); // world units per canvas unit of the floating messages

engine::RectTransform& ScreenCanvas(engine::Scene& scene, const std::string& name, int sortOrder) {
    auto& rect = engine::RectTransform::Create(scene, name);
    auto& canvas = rect.Object().AddComponent<engine::Canvas>();
    canvas.SetSortOrder(sortOrder);
    // Laid out for 1080x1920; any other screen shape keeps that whole area and widens or
    // heightens the canvas, so edge-anchored elements move apart instead of overlapping.
    canvas.SetMatchByAspect(true);
    return rect;
}

/// Puts the object at a local position, looking at a local point.
void PlaceLookingAt(engine::Transform& transform, glm::vec3 position, glm::vec3 lookAt) {
    transform.SetLocalPosition(position);
    transform.LookAt(transform.Position() + (lookAt - position));
}

engine::GameObject& MakeCamera(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                               glm::vec3 position, glm::vec3 lookAt, float fieldOfView) {
    engine::GameObject& object = scene.CreateObject(name, parent);
    PlaceLookingAt(object.GetTransform(), position, lookAt);
    auto& camera = object.AddComponent<engine::Camera>();
    camera.isMain = true; // only one of the two is active at a time
    camera.fieldOfView = fieldOfView;
    return object;
}

engine::Prefab<CheckpointUI> CheckpointIconTemplate() {
    return {"CheckpointIcon", [](engine::GameObject& root) -> CheckpointUI& {
                auto& rect = root.AddComponent<engine::RectTransform>();
                rect.SetSizeDelta({64.0f, 64.0f});
                auto& icon = root.AddComponent<CheckpointUI>();
                icon.iconImage = &root.AddComponent<engine::Image>();
                icon.emptySprite = "star_0";
                icon.filledSprite = "star_1";
                icon.selectedSprite = "star_2";
                icon.Empty();
                return icon;
            }};
}

/// The game's name on a riveted plate between two drill bits, high on the menu screen.
void BuildLogo(engine::Scene& scene, engine::RectTransform& canvas) {
    engine::RectTransform& logo =
        Element(scene, "Title", canvas, {{0.5f, 1.0f}, {0.0f, -250.0f}, {860.0f, 220.0f}});
    AddImage(logo, "banner", WHITE, false).SetType(engine::ImageType::Sliced);
    AddText(Element(scene, "Name", logo, {{0.5f, 0.5f}, {0.0f, 4.0f}, {560.0f, 160.0f}}), "IRONBORE", 116,
            LOGO_COLOR);
    for (const float side : {-1.0f, 1.0f}) {
        engine::RectTransform& bit = Element(scene, side < 0.0f ? "LeftDrill" : "RightDrill", logo,
                                             {{0.5f, 0.5f}, {side * 350.0f, 0.0f}, {120.0f, 120.0f}});
        AddImage(bit, "drill_6", WHITE, false);
    }
}

/// A coin icon and its count in the upper left corner of a screen.
engine::Text& CoinCounter(engine::Scene& scene, engine::RectTransform& canvas) {
    engine::RectTransform& counter =
        Element(scene, "Coins", canvas, {{0.0f, 1.0f}, {40.0f, -60.0f}, {380.0f, 96.0f}});
    AddImage(counter, "white", SHADE);
    AddImage(Element(scene, "CoinIcon", counter, {{0.0f, 0.5f}, {8.0f, 0.0f}, {80.0f, 80.0f}}), "coin");
    return AddText(Element(scene, "Value", counter, {{0.0f, 0.5f}, {104.0f, 0.0f}, {260.0f, 90.0f}}), "0", 60,
                   WHITE, engine::TextAnchor::MiddleLeft);
}

LevelProgressBar& BuildProgressBar(engine::Scene& scene, engine::RectTransform& canvas) {
    engine::RectTransform& barRect =
        Element(scene, "LevelProgressBar", canvas, {{0.0f, 0.5f}, {70.0f, 80.0f}, {36.0f, 900.0f}});
    AddImage(barRect, "white", TRACK_COLOR);
    auto& bar = barRect.Object().AddComponent<LevelProgressBar>();
    engine::Image& fill = AddImage(FullScreen(scene, "Fill", barRect), "white", PROGRESS_COLOR);
    fill.SetType(engine::ImageType::Filled);
    fill.SetFillMethod(engine::FillMethod::Vertical);
    fill.SetFillOrigin(engine::FillOrigin::Bottom); // the start is at the bottom, as the train climbs
    fill.SetFillAmount(0.0f);
    bar.fillerImage = &fill;
    bar.finishIcon = &Element(scene, "FinishIcon", barRect, {{0.5f, 0.5f}, {0.0f, 450.0f}, {80.0f, 80.0f}});
    AddImage(*bar.finishIcon, "frame_3");
    bar.playerIcon = &Element(scene, "TrainIcon", barRect, {{0.5f, 0.5f}, {0.0f, -450.0f}, {84.0f, 84.0f}});
    AddImage(*bar.playerIcon, "drill_0");
    bar.checkPointIconPrefab = CheckpointIconTemplate();
    engine::RectTransform& meters =
        Element(scene, "Meters", canvas, {{0.0f, 0.5f}, {30.0f, -480.0f}, {260.0f, 60.0f}});
    bar.metersText = &AddText(meters, "0.0 m", 40, WHITE, engine::TextAnchor::MiddleLeft);
    return bar;
}

BoostDrillButton& BuildBoostButton(engine::Scene& scene, engine::RectTransform& canvas) {
    engine::RectTransform& rect =
        Element(scene, "BoostButton", canvas, {{1.0f, 0.0f}, {-50.0f, 160.0f}, {220.0f, 220.0f}});
    AddImage(rect, "circle", TRACK_COLOR);
    engine::Image& filler = AddImage(FullScreen(scene, "Charge", rect), "circle", BOOST_COLOR);
    filler.SetType(engine::ImageType::Filled);
    filler.SetFillMethod(engine::FillMethod::Radial360);
    filler.SetFillOrigin(engine::FillOrigin::Bottom);
    filler.SetRaycastTarget(false);
    AddImage(Element(scene, "Icon", rect, {{0.5f, 0.5f}, {0.0f, 0.0f}, {130.0f, 130.0f}}), "drill_4")
        .SetRaycastTarget(false);
    rect.Object().AddComponent<engine::Button>();
    auto& boost = rect.Object().AddComponent<BoostDrillButton>();
    boost.filler = &filler;
    for (int i = 0; i < 3; ++i) {
        const float x = (static_cast<float>(i) - 1.0f) * 64.0f;
        engine::RectTransform& segment =
            Element(scene, "Segment" + std::to_string(i), rect, {{0.5f, 0.0f}, {x, -48.0f}, {56.0f, 22.0f}});
        AddImage(segment, "white", BOOST_COLOR).SetRaycastTarget(false);
        boost.segments.push_back(&segment.Object());
    }
    return boost;
}

EndMenu& BuildEndMenu(engine::Scene& scene, const GameSceneContext& ctx) {
    engine::RectTransform& canvas = ScreenCanvas(scene, "EndMenu", END_MENU_SORT_ORDER);
    auto& menu = canvas.Object().AddComponent<EndMenu>();
    // The background fades in from clear when the menu shows; the rays turn on it, behind
    // the reward, on a win.
    engine::RectTransform& background = FullScreen(scene, "Background", canvas);
    menu.backgroundImage = &AddImage(background, "white", glm::vec4(0.05f, 0.05f, 0.08f, 0.0f));
    engine::RectTransform& rays =
        Element(scene, "Rays", background, {{0.5f, 0.5f}, END_REWARD_POSITION, {760.0f, 760.0f}});
    AddImage(rays, "rays", RAYS_COLOR, false);
    rays.Object().AddComponent<Rays>();
    menu.winEffect = &rays.Object();

    // How the run ended and where: a plate high on the screen.
    engine::RectTransform& plate =
        Element(scene, "Panel", canvas, {{0.5f, 0.5f}, {0.0f, 560.0f}, {900.0f, 320.0f}});
    AddImage(plate, "panel").SetType(engine::ImageType::Sliced);
    menu.titleText =
        &AddText(Element(scene, "Title", plate, {{0.5f, 1.0f}, {0.0f, -50.0f}, {780.0f, 110.0f}}), "", 84);
    menu.levelNameText = &AddText(
        Element(scene, "PlayedLevel", plate, {{0.5f, 0.0f}, {0.0f, MARGIN}, {780.0f, 70.0f}}), "", 44,
        SUBTITLE_COLOR);
    if (WorldManager* worlds = ctx.g.worldManager)
        menu.levelName = [worlds] {
            // The battle menu's names of the level this run played (a win moves the world
            // manager on before the menu shows, the names stay).
            const std::string world = worlds->worldNameText ? worlds->worldNameText->GetText() : "";
            const std::string level = worlds->levelNameText ? worlds->levelNameText->GetText() : "";
            return world.empty() || level.empty() ? world + level : world + "  •  " + level;
        };

    // The reward, big in the middle: the coin and what the run paid.
    engine::RectTransform& reward =
        Element(scene, "Reward", canvas, {{0.5f, 0.5f}, END_REWARD_POSITION, {620.0f, 440.0f}});
    engine::RectTransform& coin = Element(scene, "CoinIcon", reward, {{0.5f, 1.0f}, {0.0f, 0.0f}, {240.0f, 240.0f}});
    AddImage(coin, "coin", WHITE, false);
    menu.coinsFrom = &coin;
    menu.coinsRewardText =
        &AddText(Element(scene, "Value", reward, {{0.5f, 0.0f}, {0.0f, GRID}, {620.0f, 150.0f}}), "0", 120,
                 REWARD_COLOR);
    menu.continueButton = &AddButton(scene, "ContinueButton", canvas,
                                     {{0.5f, 0.5f}, {0.0f, -420.0f}, {520.0f, 160.0f}}, "Continue", 64)
                               .button;

    // The balance the coins fly to, where the menus show it.
    engine::RectTransform& balance =
        Element(scene, "Balance", canvas, {{0.0f, 1.0f}, {40.0f, -60.0f}, {380.0f, 96.0f}});
    AddImage(balance, "white", SHADE);
    menu.coinsTo = &Element(scene, "CoinIcon", balance, {{0.0f, 0.5f}, {8.0f, 0.0f}, {80.0f, 80.0f}});
    AddImage(*menu.coinsTo, "coin");
    menu.balanceText = &AddText(Element(scene, "Value", balance, {{0.0f, 0.5f}, {104.0f, 0.0f}, {260.0f, 90.0f}}),
                                "0", 60, WHITE, engine::TextAnchor::MiddleLeft);
    menu.resources = ctx.g.resources;
    // The coins in flight, over everything; a point in the corner, away from the rest.
    menu.flyingCoinsParent = &Element(scene, "FlyingCoins", canvas, {{0.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}});
    canvas.Object().SetActive(false);
    return menu;
}

/// Wraps a terrain template so that its copies also get what the run needs of them.
template <class T, class F> engine::Prefab<T> Extend(engine::Prefab<T> prefab, F extend) {
    if (!prefab) return prefab;
    auto build = prefab.build;
    prefab.build = [build, extend](engine::GameObject& root) -> T& {
        T& made = build(root);
        extend(root, made);
        return made;
    };
    return prefab;
}

void HookTerrain(ChunkGenerator& generator, BattleManager& battleManager,
                 const content::TerrainConfig& terrain) {
    generator.blockPrefab =
        Extend(generator.blockPrefab,
               [runCoins = &battleManager](engine::GameObject&, Block& block) { block.runCoins = runCoins; });
    const BigValue coins(terrain.chestCoinsReward);
    const BigValue gems(terrain.chestGemsReward);
    generator.chestPrefab =
        Extend(generator.chestPrefab, [coins, gems](engine::GameObject& root, engine::Transform&) {
            auto& chest = root.AddComponent<Chest>();
            chest.coinsReward = coins;
            chest.gemsReward = gems;
        });
    generator.checkpointPrefab =
        Extend(generator.checkpointPrefab,
               [](engine::GameObject& root, engine::Transform&) { root.AddComponent<LevelCheckpoint>(); });
    if (generator.finishPoint) {
        generator.finishPoint->Object().AddComponent<LevelCheckpoint>().finish = true;
        // Out of the train's reach until the level starts and puts it at the end of the track:
        // the menus show the train standing where the marker was made.
        generator.finishPoint->SetPosition(PARKED_MARKER);
    }
}

} // namespace

void BuildBattle(GameSceneContext& ctx) {
    const content::GameContent* gameContent = ctx.services.content;
    PlayerWagons* playerWagons = ctx.g.playerWagons;
    if (!gameContent || !playerWagons) return; // no run without a train
    engine::Scene& scene = ctx.engine.GetScene();

    // Floating messages rise in the world, on a canvas of their own.
    auto& messageCanvas = engine::RectTransform::Create(scene, "FloatingMessages");
    messageCanvas.Object().AddComponent<engine::Canvas>().SetRenderMode(engine::CanvasRenderMode::WorldSpace);
    messageCanvas.GetTransform().SetLocalScale(glm::vec3(MESSAGE_CANVAS_SCALE));
    auto& messages = scene.CreateObject("FloatingMessageManager").AddComponent<FloatingMessageManager>();
    messages.canvasTransform = &messageCanvas.GetTransform();
    messages.messageIcons = {{MessageIconType::Gem, "gem"}, {MessageIconType::Coin, "coin"}};
    messages.messagePrefab = {"FloatingMessage", [](engine::GameObject& root) -> FloatingMessage& {
                                  engine::Scene& s = root.GetEngine().GetScene();
                                  root.AddComponent<engine::RectTransform>().SetSizeDelta({220.0f, 80.0f});
                                  auto& message = root.AddComponent<FloatingMessage>();
                                  message.textComponent = &root.AddComponent<engine::Text>();
                                  message.textComponent->SetFontSize(56);
                                  message.textComponent->SetBold(true);
                                  message.textComponent->SetRaycastTarget(false);
                                  auto& icon = engine::RectTransform::Create(s, "Icon", &root.GetTransform());
                                  icon.SetSizeDelta({64.0f, 64.0f});
                                  icon.SetAnchoredPosition({-120.0f, 0.0f});
                                  message.iconImage = &icon.Object().AddComponent<engine::Image>();
                                  message.iconImage->SetRaycastTarget(false);
                                  return message;
                              }};

    // The battle screen; the battle manager hides it until a run starts.
    engine::RectTransform& battleCanvas = ScreenCanvas(scene, "BattleCanvas", BATTLE_SORT_ORDER);
    engine::Text& coinsText = CoinCounter(scene, battleCanvas);
    LevelProgressBar& progressBar = BuildProgressBar(scene, battleCanvas);
    playerWagons->boostButton = &BuildBoostButton(scene, battleCanvas);

    auto& pause = battleCanvas.Object().AddComponent<PauseMenu>();
    pause.pauseButton = &AddButton(scene, "PauseButton", battleCanvas,
                                   {{1.0f, 1.0f}, {-40.0f, -60.0f}, {TOUCH_TARGET, TOUCH_TARGET}}, "II")
                             .button;
    engine::RectTransform& pausePanel = FullScreen(scene, "PauseMenu", battleCanvas);
    AddImage(pausePanel, "white", SHADE);
    // The buttons sit on a panel of their own, as in the end menu, not straight on the game.
    // Top to bottom on the grid: the title, then the buttons with equal gaps between them.
    constexpr float PAUSE_TITLE_HEIGHT = 120.0f;
    constexpr float PAUSE_BUTTON_HEIGHT = 140.0f;
    const auto pauseRow = [&](int row) {
        return -(MARGIN + PAUSE_TITLE_HEIGHT + GAP + static_cast<float>(row) * (PAUSE_BUTTON_HEIGHT + GAP));
    };
    const float pauseHeight = -pauseRow(2) + PAUSE_BUTTON_HEIGHT + MARGIN;
    engine::RectTransform& pauseBox =
        Element(scene, "PausePanel", pausePanel, {{0.5f, 0.5f}, {0.0f, 0.0f}, {720.0f, pauseHeight}});
    AddImage(pauseBox, "panel").SetType(engine::ImageType::Sliced);
    AddText(Element(scene, "Title", pauseBox, {{0.5f, 1.0f}, {0.0f, -MARGIN}, {600.0f, PAUSE_TITLE_HEIGHT}}),
            "Paused", 80);
    const auto pauseButton = [&](const char* name, int row, const char* label) {
        return &AddButton(scene, name, pauseBox, {{0.5f, 1.0f}, {0.0f, pauseRow(row)}, {480.0f, PAUSE_BUTTON_HEIGHT}},
                          label)
                    .button;
    };
    pause.continueBtn = pauseButton("ContinueButton", 0, "Continue");
    // Opens the settings screen, which the main menu's builder makes and wires to it.
    pauseButton("PauseSettingsButton", 1, "Settings");
    pause.exitBtn = pauseButton("ExitButton", 2, "Exit");
    pause.menu = &pausePanel.Object();
    pausePanel.Object().SetActive(false);

    EndMenu& endMenu = BuildEndMenu(scene, ctx);

    auto& levelManager = scene.CreateObject("LevelManager").AddComponent<LevelManager>();
    levelManager.chunkGenerator = ctx.chunkGenerator;
    levelManager.bgTexture = ctx.background;
    levelManager.levelProgressBar = &progressBar;
    levelManager.enemySpawner = ctx.enemiesSpawner;
    ctx.g.levelManager = &levelManager;

    auto& battleManager = scene.CreateObject("BattleManager").AddComponent<BattleManager>();
    battleManager.battleCanvas = &battleCanvas.Object();
    battleManager.levelManager = &levelManager;
    battleManager.playerWagons = playerWagons;
    battleManager.endMenu = &endMenu;
    endMenu.battleManager = &battleManager;
    endMenu.playerWagons = playerWagons;
    battleManager.coinsText = &coinsText;
    ctx.g.battleManager = &battleManager;
    if (ctx.chunkGenerator) HookTerrain(*ctx.chunkGenerator, battleManager, gameContent->terrain);

    // The save's warning line across the top of the window, over menus, battle and end menu.
    if (SaveLoadSystem* save = ctx.g.saveSystem) {
        engine::RectTransform& statusCanvas = ScreenCanvas(scene, "SaveStatus", SAVE_STATUS_SORT_ORDER);
        engine::RectTransform& line =
            Element(scene, "Message", statusCanvas, {{0.5f, 1.0f}, {0.0f, -170.0f}, {1040.0f, 110.0f}});
        save->saveStatusText = &AddText(line, SaveLoadSystem::UNSAVED_MESSAGE, 40);
        save->saveStatusText->SetColor(WARNING_COLOR);
        save->saveStatusText->Object().SetActive(false);
    }

    // The battle camera rides behind and above the train; the menu camera looks at it from
    // the front while the menus are open.
    engine::Transform& train = playerWagons->GetTransform();
    engine::GameObject& battleCamera = MakeCamera(scene, "BattleCamera", &train, BATTLE_CAMERA_POSITION,
                                                  BATTLE_CAMERA_LOOK_AT, BATTLE_FIELD_OF_VIEW);
    battleCamera.AddComponent<CameraShake>();
    ctx.battleCanvas = &battleCanvas;
    ctx.battleCamera = &battleCamera.GetTransform();
    // The gems fly to a point fixed above and behind the train, not to the camera: how far
    // they travel, and so when their experience arrives, stays the same whatever the framing.
    engine::GameObject& gemFrame = scene.CreateObject("GemCollectorFrame", &train);
    PlaceLookingAt(gemFrame.GetTransform(), GEM_FRAME_POSITION, GEM_FRAME_LOOK_AT);
    ctx.gemCollectorFrame = &gemFrame.GetTransform();
    engine::GameObject& menuCamera = MakeCamera(scene, "MenuCamera", nullptr, glm::vec3(4.5f, 3.0f, -3.5f),
                                                glm::vec3(0.0f, 0.5f, 1.5f), MENU_FIELD_OF_VIEW);

    // The menu screen. The battle menu comes last: its first start may begin the run at once,
    // and everything it starts must be in place by then.
    engine::RectTransform& metaCanvas = ScreenCanvas(scene, "MetaCanvas", MENU_SORT_ORDER);
    BuildLogo(scene, metaCanvas);
    // The balance: its manager restores it when G restores the save, after this build.
    if (GameResourcesManager* resources = ctx.g.resources)
        resources->coinsCountText = &CoinCounter(scene, metaCanvas);
    if (WorldManager* worlds = ctx.g.worldManager) {
        worlds->worldNameText = &AddText(
            Element(scene, "WorldName", metaCanvas, {{0.5f, 0.0f}, {0.0f, 640.0f}, {900.0f, 100.0f}}), "",
            64);
        worlds->levelNameText = &AddText(
            Element(scene, "LevelName", metaCanvas, {{0.5f, 0.0f}, {0.0f, 540.0f}, {900.0f, 80.0f}}), "", 48);
    }
    auto& battleMenu = scene.CreateObject("BattleMenu").AddComponent<BattleMenu>();
    battleMenu.startButton = &AddButton(scene, "StartButton", metaCanvas,
                                        {{0.5f, 0.0f}, {0.0f, 320.0f}, {560.0f, 180.0f}}, "Start", 80)
                                  .button;
    battleMenu.battleManager = &battleManager;
    battleMenu.metaCanvas = &metaCanvas.Object();
    battleMenu.menuCamera = &menuCamera;
    battleMenu.battleCamera = &battleCamera;
}

} // namespace game
