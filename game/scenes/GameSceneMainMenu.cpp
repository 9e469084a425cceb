// The main menu of "GameScene": the tab bar at the bottom of the menus' canvas, the Battle
// tab's screen (the world map, the world's progress, the world and level names and the start
// button), the drill and weapon screens as tabs, and the settings screen, reached from the
// main menu and from the pause menu. Runs after the battle's builder and the screens'.
#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RawImage.h"
#include <fmt/format.h>
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/PauseMenu.h"
#include "game/battle/WorldManager.h"
#include "game/core/G.h"
#include "game/core/GameResourcesManager.h"
#include "game/hud/CheckpointUI.h"
#include "game/hud/RawImageMover.h"
#include "game/menu/BottomPanel.h"
#include "game/menu/MainMenu.h"
#include "game/meta/UpgradeManager.h"
#include "game/meta/WeaponUpgradesMenu.h"
#include "game/menu/MainMenuButton.h"
#include "game/menu/MapPreview.h"
#include "game/menu/MapSelectorUI.h"
#include "game/menu/SettingsMenu.h"
#include "game/menu/WorldProgressBar.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneContext.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/UiLayout.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

// Builds the menu interface in code and hands the finished widgets to the components that run it.
// BuildMainMenu drives the rest: it finds the menus' canvas, gathers the Battle tab's widgets
// under one panel, builds the tab bar over the three tab screens, then builds the settings screen
// and its two ways in. The helpers create objects in the scene and pass back references, which are
// stored as plain pointers in MainMenu, WorldManager, SettingsMenu and the like, so those objects
// must outlive whoever holds them. Objects made by other builders are looked up by name, so those
// builders must run first. Siblings created later are drawn over earlier ones, which makes the
// order of creation matter.
const glm::vec4 SHADE(0.0f, 0.0f, 0.0f, 0.55f);
const glm::vec4 BAR_COLOR(0.1f, 0.1f, 0.13f, 0.92f);
const glm::vec4 SELECTOR_COLOR(1.0f, 0.85f, 0.3f, 0.9f);
const glm::vec4 TRACK_COLOR(0.15f, 0.15f, 0.18f, 0.85f);
const glm::vec4 PROGRESS_COLOR(0.35f, 0.85f, 0.35f, 1.0f);
const glm::vec4 INDICATOR_COLOR(0.95f, 0.2f, 0.2f, 1.0f);
const glm::vec4 LOCKED_SHADE(0.0f, 0.0f, 0.0f, 0.5f);
constexpr int SETTINGS_SORT_ORDER = 15; // over the menus and the battle screen, under the end menu
// Pages are 800 wide and the view in BuildMap is 1080. With one page centred, the next starts at
// 900 - 400 = 500 while the view ends at 540, so 40 units of it show, after a gap of 100.
constexpr float MAP_PAGE_STEP = 900.0f; // the next world's page peeks in at the edge
const glm::vec2 MAP_PAGE_SIZE(800.0f, 520.0f);
constexpr int MAP_BLOCKS = 7;                 // blocks in a world's picture
constexpr float MAP_GROUND_REPEATS = 6.0f;    // the ground texture across a picture
const glm::vec4 MAP_GROUND_SHADE(0.6f, 0.6f, 0.62f, 1.0f);
const glm::vec2 CLOUD_DRIFT(0.03f, 0.0f); // texture widths per second
/// The panel of that name under the menus' canvas, or an empty hidden one in its place.
engine::GameObject& ScreenPanel(engine::Scene& scene, const char* name, engine::RectTransform& metaCanvas) {
    // A panel that already exists is returned as it is, with its parent and visibility untouched.
    // Either way the caller gets a real object, so a tab never points at a null screen.
    if (engine::GameObject* found = scene.Find(name)) return *found;
    engine::RectTransform& panel = FullScreen(scene, name, metaCanvas);
    panel.Object().SetActive(false);
    return panel.Object();
}

// The builder captures nothing and reaches the scene through the root it is given, so it does not
// depend on any local of the code that made the template. Every widget that differs from world to
// world is exposed through a MapPreview pointer.
engine::Prefab<MapPreview> MapPageTemplate() {
    return {"MapPage", [](engine::GameObject& root) -> MapPreview& {
                engine::Scene& scene = root.GetEngine().GetScene();
                auto& rect = root.AddComponent<engine::RectTransform>();
                rect.SetSizeDelta(MAP_PAGE_SIZE);
                auto& preview = root.AddComponent<MapPreview>();
                AddImage(rect, "panel").SetType(engine::ImageType::Sliced);
                engine::RectTransform& picture = Element(
                    scene, "Picture", rect, {{0.5f, 0.5f}, {0.0f, 0.0f}, MAP_PAGE_SIZE - glm::vec2(32.0f)});
                preview.previewImage = &AddImage(picture, "white");
                // The world's own picture over it: sky, ground and a row of its blocks.
                const glm::vec2 inner = MAP_PAGE_SIZE - glm::vec2(32.0f);
                preview.skyImage = &AddImage(FullScreen(scene, "Sky", picture), "map_sky", WHITE, false);
                // Clouds drift across every world's sky.
                engine::RectTransform& clouds = Element(scene, "Clouds", picture,
                                                        {{0.5f, 1.0f}, {0.0f, -20.0f}, {inner.x - 40.0f, inner.y * 0.3f}});
                auto& cloudsImage = clouds.Object().AddComponent<engine::RawImage>();
                cloudsImage.SetTexture("clouds");
                // Three copies of the texture lie across the strip, which is 728 wide and about
                // 146 high. The mover shifts this image sideways, so the texture has to repeat
                // without a seam.
                cloudsImage.SetUvRect({0.0f, 0.0f, 3.0f, 1.0f});
                cloudsImage.SetRaycastTarget(false);
                auto& drift = clouds.Object().AddComponent<RawImageMover>();
                drift.rawImage = &cloudsImage;
                drift.moveSpeed = CLOUD_DRIFT;
                engine::RectTransform& ground = Element(scene, "Ground", picture,
                                                        {{0.5f, 0.0f}, {0.0f, 0.0f}, {inner.x, inner.y * 0.36f}});
                auto& groundImage = ground.Object().AddComponent<engine::RawImage>();
                // The vertical repeat is scaled by the ground's height over its width, so the
                // texture keeps its proportions. The ground is 768 by 175.68: 6 repeats across are
                // 128 units each, and 6 * 0.36 * 488 / 768 = 1.3725 repeats down are 128 units
                // each too. Change the 0.36 here together with the ground's height above and the
                // blocks' height below.
                groundImage.SetUvRect({0.0f, 0.0f, MAP_GROUND_REPEATS, MAP_GROUND_REPEATS * 0.36f * inner.y / inner.x});
                groundImage.SetRaycastTarget(false);
                groundImage.SetColor(MAP_GROUND_SHADE); // darker than the blocks standing on it
                preview.groundImage = &groundImage;
                // Dividing by one more than the number of blocks leaves a margin at both ends. The
                // inner width of 768 gives a cell of 96.
                const float block = inner.x / static_cast<float>(MAP_BLOCKS + 1);
                for (int i = 0; i < MAP_BLOCKS; ++i) {
                    // Centres the row on the picture: seven blocks stand at -288, -192 and so on
                    // up to 288. Each is drawn 6 units smaller than its cell, which leaves the gap
                    // between neighbours.
                    const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(MAP_BLOCKS - 1)) * block;
                    // Pushed from left to right, so an index in blockImages is also the block's
                    // place in the row.
                    preview.blockImages.push_back(&AddImage(
                        Element(scene, fmt::format("Block{}", i), picture,
                                {{0.5f, 0.0f}, {x, inner.y * 0.36f - block * 0.5f}, {block - 6.0f, block - 6.0f}}),
                        "missing", WHITE, false));
                }
                // Lock hangs on the page and not on the picture, so its shade covers the frame as
                // well. It is created after the picture and before the check mark, which puts it
                // between them. Both Lock and Complete are left active here, so the code that
                // fills a page has to set the state of each.
                engine::RectTransform& lock = FullScreen(scene, "Lock", rect);
                AddImage(lock, "white", LOCKED_SHADE).SetRaycastTarget(false);
                AddImage(Element(scene, "Icon", lock, {{0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 200.0f}}), "lock")
                    .SetRaycastTarget(false);
                preview.lockImage = &lock.Object();
                engine::RectTransform& complete =
                    Element(scene, "Complete", rect, {{1.0f, 1.0f}, {-24.0f, -24.0f}, {150.0f, 150.0f}});
                AddImage(complete, "check").SetRaycastTarget(false);
                preview.completeImage = &complete.Object();
                return preview;
            }};
}

// One object carries both the pager, which scrolls, and the selector, which owns the choice of
// world. They share the Pages container, so pages placed in it by the selector move with the
// scroll.
MapSelectorUI& BuildMap(engine::Scene& scene, engine::RectTransform& screen) {
    engine::RectTransform& view =
        Element(scene, "WorldMap", screen, {{0.5f, 0.0f}, {0.0f, 870.0f}, {1080.0f, MAP_PAGE_SIZE.y}});
    auto& pager = view.Object().AddComponent<engine::PagedScrollView>();
    // Zero size at the centre of the view: positions inside it are measured from the middle, so a
    // page at x = 0 is centred.
    engine::RectTransform& pages = Element(scene, "Pages", view, {{0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}});
    pager.SetContent(&pages);
    pager.SetPageStep(MAP_PAGE_STEP);
    auto& map = view.Object().AddComponent<MapSelectorUI>();
    map.mapsContainer = &pages;
    map.mapPreviewPrefab = MapPageTemplate();
    map.scrollSnap = &pager;
    return map;
}

// Makes one bar for all worlds, with levelPositions markers spread evenly from end to end. It
// starts with no fill and every marker empty; the caller connects it to the code that updates it.
WorldProgressBar& BuildWorldProgress(engine::Scene& scene, engine::RectTransform& screen,
                                     int levelPositions) {
    constexpr float WIDTH = 760.0f;
    engine::RectTransform& track =
        Element(scene, "WorldProgressBar", screen, {{0.5f, 0.0f}, {0.0f, 790.0f}, {WIDTH, 24.0f}});
    AddImage(track, "white", TRACK_COLOR);
    auto& bar = track.Object().AddComponent<WorldProgressBar>();
    engine::Image& fill = AddImage(FullScreen(scene, "Fill", track), "white", PROGRESS_COLOR);
    fill.SetType(engine::ImageType::Filled);
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    fill.SetFillAmount(0.0f);
    bar.filler = &fill;
    // A count of zero or less still gives one marker. A single marker goes to the centre, which
    // also avoids dividing by count - 1 = 0 below. With five, the positions are -380, -190, 0, 190
    // and 380.
    const int count = std::max(levelPositions, 1);
    for (int i = 0; i < count; ++i) {
        const float x =
            count > 1 ? -WIDTH / 2.0f + WIDTH * static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        engine::RectTransform& icon = Element(scene, "Checkpoint" + std::to_string(i), track,
                                              {{0.5f, 0.5f}, {x, 0.0f}, {72.0f, 72.0f}});
        auto& checkpoint = icon.Object().AddComponent<CheckpointUI>();
        checkpoint.iconImage = &AddImage(icon, "star_0");
        checkpoint.iconImage->SetRaycastTarget(false);
        checkpoint.emptySprite = "star_0";
        checkpoint.filledSprite = "star_1";
        checkpoint.selectedSprite = "star_2";
        // Called last, once the image and the sprite names it may switch between are in place.
        checkpoint.Empty();
        // Markers are stored from left to right, so the index here matches the position along the
        // bar.
        bar.checkpoints.push_back(&checkpoint);
    }
    return bar;
}

// What BuildTabBar needs for one tab. The strings and the screen are borrowed, not owned: the
// strings are literals in BuildMainMenu and the screen belongs to the scene.
struct TabEntry {
    const char* name;
    const char* title;
    const char* icon;
    TabMenuItem::MenuType type;
    engine::GameObject* screen;
};

// Builds the bar and, as a second result, appends one TabMenuItem per entry to menu.tabsMenu, in
// the same order as the tabs on screen. The returned panel is not stored in the menu here; the
// caller does that.
BottomPanel& BuildTabBar(engine::Scene& scene, engine::RectTransform& metaCanvas, MainMenu& menu,
                         const std::vector<TabEntry>& tabs) {
    constexpr float TAB_WIDTH = 340.0f;
    constexpr float TAB_GAP = 20.0f;
    engine::RectTransform& barRect = engine::RectTransform::Create(scene, "BottomPanel", metaCanvas);
    // Anchored to both bottom corners with a width delta of 0, the bar is always as wide as the
    // canvas. The pivot on the bottom edge makes any change of height grow upwards, so the bar
    // stays on the edge.
    barRect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    barRect.SetPivot({0.5f, 0.0f});
    barRect.SetSizeDelta({0.0f, BottomPanel::COLLAPSED_HEIGHT});
    barRect.SetAnchoredPosition({0.0f, 0.0f});
    AddImage(barRect, "white", BAR_COLOR);
    auto& panel = barRect.Object().AddComponent<BottomPanel>();
    panel.panelRect = &barRect;
    // Drawn before the tabs, so it shows around the chosen one.
    engine::RectTransform& selector =
        Element(scene, "Selector", barRect, {{0.5f, 0.5f}, {0.0f, 0.0f}, {TAB_WIDTH + 12.0f, 148.0f}});
    AddImage(selector, "white", SELECTOR_COLOR).SetRaycastTarget(false);
    // The selector is 12 units larger than a tab each way, so 6 show on every side. It starts at
    // the bar's centre, which with three tabs is behind the middle one, until it is moved.
    panel.selectorImage = &selector.GetTransform();

    // Centres the row whatever the number of tabs. Three tabs start at -0.5 * 2 * 360 = -360 and
    // stand at -360, 0 and 360, spanning 1060 units from edge to edge.
    const float first = -0.5f * static_cast<float>(tabs.size() - 1) * (TAB_WIDTH + TAB_GAP);
    for (size_t i = 0; i < tabs.size(); ++i) {
        const TabEntry& entry = tabs[i];
        const float x = first + static_cast<float>(i) * (TAB_WIDTH + TAB_GAP);
        engine::RectTransform& rect =
            Element(scene, entry.name, barRect, {{0.5f, 0.5f}, {x, 0.0f}, {TAB_WIDTH, 136.0f}});
        AddImage(rect, "button").SetType(engine::ImageType::Sliced);
        rect.Object().AddComponent<engine::Button>();
        auto& tab = rect.Object().AddComponent<MainMenuButton>();
        tab.iconImage =
            &AddImage(Element(scene, "Icon", rect, {{0.0f, 0.5f}, {16.0f, 0.0f}, {96.0f, 96.0f}}), "");
        tab.iconImage->SetRaycastTarget(false);
        tab.titleText =
            &AddText(Element(scene, "Title", rect, {{1.0f, 0.5f}, {-12.0f, 0.0f}, {220.0f, 110.0f}}), "", 44);
        tab.titleText->SetColor(BUTTON_LABEL_COLOR);
        engine::RectTransform& dot =
            Element(scene, "Indicator", rect, {{1.0f, 1.0f}, {8.0f, 8.0f}, {44.0f, 44.0f}});
        AddImage(dot, "circle", INDICATOR_COLOR).SetRaycastTarget(false);
        // Hidden from the start; the tab keeps a pointer to the whole object, so showing the dot
        // means activating it.
        dot.Object().SetActive(false);
        tab.indicator = &dot.Object();

        TabMenuItem item;
        item.title = entry.title;
        item.icon = entry.icon;
        item.menuType = entry.type;
        item.tabMenuButton = &tab;
        item.menuObject = entry.screen;
        menu.tabsMenu.push_back(item);
    }
    return panel;
}

// Builds a slider hung from the top of its parent at the given y and returns it without a value or
// a listener; SettingsMenu gets the pointer and takes over from there.
engine::Slider& AddSlider(engine::Scene& scene, const std::string& name, engine::RectTransform& parent,
                          float y) {
    // A thin track in a band a finger can hit: the band is the slider, the track only shows.
    constexpr float TRACK_HEIGHT = 44.0f;
    engine::RectTransform& rect = Element(scene, name, parent, {{0.5f, 1.0f}, {0.0f, y}, {720.0f, TOUCH_TARGET}});
    // Fully transparent, yet it gives the band something to hit. The track, fill and handle have
    // their raycasts turned off so that touches land on this image, which sits on the slider's own
    // object.
    AddImage(rect, "white", glm::vec4(0.0f));
    engine::RectTransform& track = Element(scene, "Track", rect, {{0.5f, 0.5f}, {0.0f, 0.0f}, {720.0f, TRACK_HEIGHT}});
    AddImage(track, "white", TRACK_COLOR).SetRaycastTarget(false);
    auto& slider = rect.Object().AddComponent<engine::Slider>();
    engine::Image& fill = AddImage(FullScreen(scene, "Fill", track), "white", PROGRESS_COLOR);
    fill.SetType(engine::ImageType::Filled);
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    fill.SetRaycastTarget(false);
    slider.fillImage = &fill;
    engine::RectTransform& handle =
        Element(scene, "Handle", rect, {{1.0f, 0.5f}, {0.0f, 0.0f}, {76.0f, 76.0f}});
    // With a centred pivot the middle of the handle, not its edge, sits at the point where it is
    // placed, so it lines up with the end of the fill.
    handle.SetPivot({0.5f, 0.5f});
    AddImage(handle, "circle").SetRaycastTarget(false);
    slider.handle = &handle;
    return slider;
}

// Builds the settings on a canvas of their own, so the same screen can open over the main menu and
// over the battle. SettingsMenu sits on the canvas object, while only the screen below it is
// hidden.
SettingsMenu& BuildSettingsScreen(engine::Scene& scene, const GameServices& services) {
    auto& canvasRect = engine::RectTransform::Create(scene, "SettingsCanvas");
    auto& canvas = canvasRect.Object().AddComponent<engine::Canvas>();
    canvas.SetSortOrder(SETTINGS_SORT_ORDER);
    canvas.SetMatchByAspect(true);
    auto& settings = canvasRect.Object().AddComponent<SettingsMenu>();

    engine::RectTransform& screen = FullScreen(scene, "SettingsScreen", canvasRect);
    AddImage(screen, "white", SHADE);
    // A host that moves saves gets a row of export and import under the others.
    const bool transfer = services.saveTransfer != nullptr;
    // The rows are measured from the top of the box and the Back button from its bottom, so the
    // extra 220 units open up room between them for the transfer row. The two heights must change
    // along with the rows' offsets.
    engine::RectTransform& box = Element(scene, "SettingsPanel", screen,
                                         {{0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, transfer ? 1560.0f : 1340.0f}});
    AddImage(box, "panel").SetType(engine::ImageType::Sliced);
    AddText(Element(scene, "Title", box, {{0.5f, 1.0f}, {0.0f, -40.0f}, {800.0f, 120.0f}}), "Settings", 80);
    AddText(Element(scene, "MusicLabel", box, {{0.5f, 1.0f}, {0.0f, -170.0f}, {720.0f, 70.0f}}), "Music", 48,
            WHITE, engine::TextAnchor::MiddleLeft);
    settings.musicSlider = &AddSlider(scene, "MusicSlider", box, -240.0f);
    AddText(Element(scene, "SoundLabel", box, {{0.5f, 1.0f}, {0.0f, -370.0f}, {720.0f, 70.0f}}), "Sound", 48,
            WHITE, engine::TextAnchor::MiddleLeft);
    settings.soundSlider = &AddSlider(scene, "SoundSlider", box, -440.0f);
    // Rows follow each other 140 units apart, from -580 to -1000, and the transfer buttons
    // continue the step at -1140. The labels start empty, so SettingsMenu has to write them from
    // the current settings.
    const auto row = [&](const char* name, float y) {
        return AddButton(scene, name, box, {{0.5f, 1.0f}, {0.0f, y}, {760.0f, TOUCH_TARGET}}, "", 44);
    };
    LabelledButton damage = row("DamageNumbersButton", -580.0f);
    // The members of LabelledButton are references, so these addresses are those of the widgets in
    // the scene and stay good after the local goes out of scope.
    settings.damageNumbersButton = &damage.button;
    settings.damageNumbersText = &damage.label;
    LabelledButton effects = row("ReducedEffectsButton", -720.0f);
    settings.reducedEffectsButton = &effects.button;
    settings.reducedEffectsText = &effects.label;
    LabelledButton frameCap = row("FrameCapButton", -860.0f);
    settings.frameCapButton = &frameCap.button;
    settings.frameCapText = &frameCap.label;
    LabelledButton fullscreen = row("FullscreenButton", -1000.0f);
    settings.fullscreenButton = &fullscreen.button;
    settings.fullscreenText = &fullscreen.label;
    // Without a transfer service these four fields keep their defaults, so code that uses them
    // must allow for their absence.
    if (transfer) {
        settings.transfer = services.saveTransfer;
        // Two buttons of 370 centred at -195 and 195 span -380 to 380, the same 760 as the rows
        // above, with 20 between them.
        settings.exportButton = &AddButton(scene, "ExportSaveButton", box,
                                           {{0.5f, 1.0f}, {-195.0f, -1140.0f}, {370.0f, TOUCH_TARGET}}, "Export save", 44)
                                     .button;
        settings.importButton = &AddButton(scene, "ImportSaveButton", box,
                                           {{0.5f, 1.0f}, {195.0f, -1140.0f}, {370.0f, TOUCH_TARGET}}, "Import save", 44)
                                     .button;
        settings.transferText = &AddText(
            Element(scene, "SaveTransferText", box, {{0.5f, 1.0f}, {0.0f, -1270.0f}, {800.0f, 90.0f}}), "", 34);
    }
    settings.closeButton = &AddButton(scene, "CloseSettingsButton", box,
                                      {{0.5f, 0.0f}, {0.0f, 50.0f}, {480.0f, 130.0f}}, "Back", 56)
                                .button;
    settings.fullscreenWanted = services.fullscreenWanted;
    settings.menu = &screen.Object();
    // Hides the screen only. The canvas and its SettingsMenu stay active, ready for a button to
    // call Show().
    screen.Object().SetActive(false);
    return settings;
}

/// The pause menu's way to the settings (the battle's builder puts it there).
void WirePauseSettingsButton(engine::Scene& scene, SettingsMenu& settings) {
    // If the object is absent or has no Button, nothing is wired and the rest of the menu still
    // works. The listener holds a reference to settings, so the settings must live as long as the
    // button can be clicked.
    engine::GameObject* object = scene.Find("PauseSettingsButton");
    if (engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr)
        button->onClick.AddListener([&settings] { settings.Show(); });
}

// Moves a named object under a new parent, and silently does nothing when there is no object of
// that name.
void Reparent(engine::Scene& scene, const char* name, engine::RectTransform& parent) {
    if (engine::GameObject* object = scene.Find(name))
        object->GetTransform().SetParent(&parent.GetTransform());
}

} // namespace

// Puts the menu together in an order that matters: the tab screens come before the bar, so the bar
// is drawn over them, and the coin counter is raised at the very end. WorldManager and the content
// are optional; without them the widgets are still built but stay unconnected or at their minimum.
void BuildMainMenu(GameSceneContext& ctx) {
    engine::Scene& scene = ctx.engine.GetScene();
    engine::GameObject* metaObject = scene.Find("MetaCanvas");
    engine::RectTransform* metaCanvas =
        metaObject ? metaObject->GetComponent<engine::RectTransform>() : nullptr;
    if (!metaCanvas) return; // no menus without the battle's builder

    // The Battle tab's screen takes over what the menus showed alone before the tabs.
    engine::RectTransform& battleScreen = FullScreen(scene, "BattleScreen", *metaCanvas);
    // As children of the Battle screen these hide and show with its tab, instead of staying
    // visible over the others.
    for (const char* name : {"WorldName", "LevelName", "StartButton"})
        Reparent(scene, name, battleScreen);
    MapSelectorUI& map = BuildMap(scene, battleScreen);
    // The bar is shared by all worlds, so it takes the longest one: worlds of 3, 5 and 4 levels
    // give 5 markers. Without content, or with no worlds in it, one marker remains.
    int levelPositions = 1;
    if (const content::GameContent* content = ctx.services.content)
        for (const content::WorldConfig& world : content->worlds)
            levelPositions = std::max(levelPositions, static_cast<int>(world.levels.size()));
    WorldProgressBar& progress = BuildWorldProgress(scene, battleScreen, levelPositions);
    // BuildTerrain sets this, and it returns early when there is no content, so it can be null
    // here.
    if (WorldManager* worlds = ctx.g.worldManager) {
        worlds->mapSelector = &map;
        worlds->worldProgressBar = &progress;
        // Only the current world can be started; a passed or locked one is shown without it.
        if (engine::GameObject* start = scene.Find("StartButton"))
            worlds->startWorldBtn = start->GetComponent<engine::Button>();
    }

    engine::GameObject& drillScreen = ScreenPanel(scene, "DrillScreen", *metaCanvas);
    engine::GameObject& weaponsScreen = ScreenPanel(scene, "WeaponsScreen", *metaCanvas);

    // Created before the tab bar because BuildTabBar fills its list of tabs.
    auto& menu = scene.CreateObject("MainMenu").AddComponent<MainMenu>();
    menu.bottomPanel = &BuildTabBar(
        scene, *metaCanvas, menu,
        {{"BattleTab", "Battle", "weapon_crossbow", TabMenuItem::MenuType::Battle, &battleScreen.Object()},
         {"DrillsTab", "Drills", "drill_6", TabMenuItem::MenuType::DrillUpgrades, &drillScreen},
         {"WeaponsTab", "Weapons", "weapon_minigun", TabMenuItem::MenuType::WeaponUpgrades, &weaponsScreen}});
    ctx.g.mainMenu = &menu;
    menu.isAnyPurchaseAvailable = [] {
        return G::I && G::I->upgradeManager && G::I->upgradeManager->IsAnyPurchaseAvailable();
    };
    menu.isSpinAvailable = [] { return G::I && G::I->weaponsMenu && G::I->weaponsMenu->IsSpinAvailable(); };

    SettingsMenu& settings = BuildSettingsScreen(scene, ctx.services);
    engine::Button& settingsButton = AddButton(scene, "SettingsButton", *metaCanvas,
                                               {{1.0f, 1.0f}, {-40.0f, -60.0f}, {TOUCH_TARGET, TOUCH_TARGET}}, "", 48)
                                         .button;
    // The icon lies over the button, so its raycasts are off to let the tap through.
    if (auto* rect = settingsButton.Object().GetComponent<engine::RectTransform>())
        AddImage(Element(scene, "Icon", *rect, {{0.5f, 0.5f}, {0.0f, 0.0f}, {80.0f, 80.0f}}), "gear")
            .SetRaycastTarget(false);
    settingsButton.onClick.AddListener([&settings] { settings.Show(); });
    WirePauseSettingsButton(scene, settings);

    // The balance stays in view over every tab's screen.
    if (GameResourcesManager* resources = ctx.g.resources; resources && resources->coinsCountText)
        if (engine::Transform* counter = resources->coinsCountText->GetTransform().Parent();
            counter && counter->Parent() == &metaCanvas->GetTransform())
            counter->SetAsLastSibling();
}

} // namespace game
