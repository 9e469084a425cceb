// The drill screen of "GameScene": the merge inventory's grid, the wagons' drill cells in
// train order, the trash and the train shop's three buttons, on one full-screen panel of the
// menus' canvas that starts hidden, with the button on the menus that shows and hides it.
#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/G.h"
#include "game/meta/DrillersMergeInventory.h"
#include "game/meta/MergeCell.h"
#include "game/meta/MergeController.h"
#include "game/meta/MergeItemUi.h"
#include "game/meta/PlayerElementsCells.h"
#include "game/meta/TrashCell.h"
#include "game/meta/UpgradeButton.h"
#include "game/meta/UpgradeManager.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneContext.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/UiLayout.h"
#include "game/train/PlayerWagons.h"

#include <string>

namespace game {

namespace {

const glm::vec4 BACKGROUND_COLOR(0.1f, 0.11f, 0.14f, 1.0f);
const glm::vec4 CELL_COLOR(1.6f, 1.7f, 1.9f, 1.0f); // lightens the dark panel sprite
const glm::vec4 WAGON_CELL_COLOR(2.0f, 1.6f, 1.0f, 1.0f);
// Each channel is below 1, so a locked cell darkens the panel sprite where CELL_COLOR brightens
// it.
const glm::vec4 LOCKED_CELL_COLOR(0.7f, 0.7f, 0.75f, 1.0f);
// With an alpha of 0.7, about a third of the wagon cell's own look still comes through the cover.
const glm::vec4 LOCKED_WAGON_SHADE(0.05f, 0.05f, 0.08f, 0.7f);
const glm::vec4 TRASH_COLOR(0.55f, 0.2f, 0.2f, 1.0f);
const glm::vec4 TRASH_DRAG_COLOR(0.95f, 0.35f, 0.3f, 1.0f);
const glm::vec4 LABEL_COLOR(0.85f, 0.87f, 0.92f, 1.0f);

constexpr int GRID_COLUMNS = 4;
constexpr int LOCKED_CELLS = 3; // the last cells of the grid, in saving order
constexpr float CELL_SIZE = 180.0f;
constexpr float CELL_GAP = 16.0f;
// Smaller than both cell sizes, so a rim of the cell stays in sight around its tile: 10 units on
// each side in an inventory cell of 180, 5 in a wagon cell of 170.
constexpr float TILE_SIZE = 160.0f;
// Four cells and three gaps: 4 * 180 + 3 * 16 = 768. The grid's rect takes this as its height too,
// so it fits four rows; a fifth would spill past it above and below.
constexpr float GRID_SIZE = GRID_COLUMNS * CELL_SIZE + (GRID_COLUMNS - 1) * CELL_GAP;
constexpr float GRID_CENTRE_Y = 300.0f;
constexpr float WAGON_CELL_SIZE = 170.0f;
// The blocks of the panel are stacked tightly around its centre: the grid ends at 300 - 384 = -84,
// the train label covers -90 to -150, the wagon cells -155 to -325, and the trash starts at -335.
// Growing or moving one of them means moving those below it as well.
constexpr float WAGON_ROW_Y = -240.0f;
constexpr float TOP_BAND = 170.0f; // the coin counter of the menus stays in sight above the panel

/// A drill tile: its icon (what the pointer grabs), its level in the corner and the canvas
/// group that lets drops through while it is dragged.
engine::Prefab<MergeItemUi> TileTemplate() {
    // This body runs for each tile that is made, not when the template is. It captures nothing and
    // reaches the scene through root, so the template stays usable after the builder has returned.
    return {"DrillTile", [](engine::GameObject& root) -> MergeItemUi& {
                engine::Scene& scene = root.GetEngine().GetScene();
                auto& rect = root.AddComponent<engine::RectTransform>();
                rect.SetSizeDelta({TILE_SIZE, TILE_SIZE});
                auto& tile = root.AddComponent<MergeItemUi>();
                tile.drillIconImage = &root.AddComponent<engine::Image>();
                tile.drillIconImage->SetPreserveAspect(true);
                root.AddComponent<engine::CanvasGroup>();
                engine::RectTransform& level =
                    Element(scene, "Level", rect, {{1.0f, 0.0f}, {0.0f, 0.0f}, {80.0f, 64.0f}});
                tile.lvlText = &AddText(level, "1", 52, WHITE);
                tile.lvlText->SetBold(true);
                return tile;
            }};
}

MergeCell& MakeCell(engine::Scene& scene, const std::string& name, engine::RectTransform& parent,
                    const Layout& layout, glm::vec4 color) {
    // The background image and the MergeCell share one object. RectOf and the trash set-up rely on
    // that when they fetch a cell's rect or image from it.
    engine::RectTransform& rect = Element(scene, name, parent, layout);
    AddImage(rect, "panel", color).SetType(engine::ImageType::Sliced);
    return rect.Object().AddComponent<MergeCell>();
}

engine::RectTransform& RectOf(MergeCell& cell) {
    return *cell.Object().GetComponent<engine::RectTransform>(); // MakeCell gives every cell one
}

meta::UpgradeButton& MakeShopButton(engine::Scene& scene, const std::string& name,
                                    engine::RectTransform& parent, const Layout& layout) {
    engine::RectTransform& rect = Element(scene, name, parent, layout);
    engine::Image& face = AddImage(rect, "button");
    face.SetType(engine::ImageType::Sliced);
    rect.Object().AddComponent<engine::Button>();
    auto& button = rect.Object().AddComponent<meta::UpgradeButton>();
    button.backgroundImage = &face;
    button.titleText =
        &AddText(Element(scene, "Title", rect, {{0.5f, 1.0f}, {0.0f, -20.0f}, {310.0f, 64.0f}}), "", 44,
                 BUTTON_LABEL_COLOR);
    button.titleText->SetBold(true);
    button.iconImage =
        &AddImage(Element(scene, "Icon", rect, {{0.5f, 0.5f}, {0.0f, 0.0f}, {90.0f, 90.0f}}), "");
    button.iconImage->SetPreserveAspect(true);
    // The face is what takes the press. The icon and the coin lie over it, so they are kept out of
    // pointer picking.
    button.iconImage->SetRaycastTarget(false);
    // The 30 units to the right make room for the coin, which hangs off the left edge as a child
    // of the cost and so moves with it.
    engine::RectTransform& cost =
        Element(scene, "Cost", rect, {{0.5f, 0.0f}, {30.0f, 24.0f}, {200.0f, 64.0f}});
    button.costText = &AddText(cost, "", 52, BUTTON_LABEL_COLOR);
    AddImage(Element(scene, "CoinIcon", cost, {{0.0f, 0.5f}, {-60.0f, 0.0f}, {56.0f, 56.0f}}), "coin")
        .SetRaycastTarget(false);
    engine::RectTransform& max = Element(scene, "Max", rect, {{0.5f, 0.0f}, {0.0f, 24.0f}, {260.0f, 64.0f}});
    AddText(max, "MAX", 56, BUTTON_LABEL_COLOR).SetBold(true);
    // MAX lies in the same place at the foot of the button as the cost, so the two must not show
    // together; a new button starts with the cost.
    max.Object().SetActive(false);
    button.maxText = &max.Object();
    return button;
}

const char* ShopButtonName(MetaUpgrade::UpgradeType type) {
    switch (type) {
    case MetaUpgrade::UpgradeType::AddWagon:
        return "BuyWagonButton";
    case MetaUpgrade::UpgradeType::UpgradeWagon:
        return "UpgradeWagonButton";
    case MetaUpgrade::UpgradeType::AddDrill:
        return "BuyDrillButton";
    }
    // Reached only by a value outside the cases above, since the switch has no default.
    return "ShopButton";
}

} // namespace

void BuildDrillScreen(GameSceneContext& ctx) {
    const content::GameContent* gameContent = ctx.services.content;
    engine::Scene& scene = ctx.engine.GetScene();
    engine::GameObject* metaObject = scene.Find("MetaCanvas");
    auto* metaCanvas = metaObject ? metaObject->GetComponent<engine::RectTransform>() : nullptr;
    // The check comes before anything is created, so a scene without these parts gets no
    // half-built screen and G is left untouched. It also fixes the order of the builders: the
    // canvas named "MetaCanvas" and G's playerWagons must exist by now.
    if (!gameContent || !metaCanvas || !ctx.g.playerWagons) return; // no menus, no train: no drills

    engine::RectTransform& panel = FullScreen(scene, "DrillScreen", *metaCanvas);
    engine::RectTransform& background = FullScreen(scene, "Background", panel);
    // The height shrinks by 170 and the centre moves down by half of that, 85, so the bottom edge
    // stays where it was and the whole band is freed at the top.
    background.SetSizeDelta({0.0f, -TOP_BAND});
    background.SetAnchoredPosition({0.0f, -TOP_BAND * 0.5f});
    AddImage(background, "white", BACKGROUND_COLOR); // also keeps presses off the menus behind
    AddText(Element(scene, "Title", panel, {{0.5f, 1.0f}, {0.0f, -180.0f}, {800.0f, 90.0f}}), "Drills", 76,
            LABEL_COLOR)
        .SetBold(true);

    // The managers sit on objects of their own: they work while the panel is hidden.
    auto& inventory = scene.CreateObject("DrillersMergeInventory").AddComponent<DrillersMergeInventory>();
    inventory.drillsConfig = gameContent->drills;
    inventory.itemPrefab = TileTemplate();

    engine::RectTransform& grid =
        Element(scene, "MergeGrid", panel, {{0.5f, 0.5f}, {0.0f, GRID_CENTRE_Y}, {GRID_SIZE, GRID_SIZE}});
    grid.Object().AddComponent<MergeController>();
    inventory.itemsParent = &grid;
    constexpr int cells = DRILL_INVENTORY_CELLS;
    // Rounds up, so that a partly filled last row counts: 12 cells make 3 rows, 13 to 16 make 4.
    constexpr int rows = (cells + GRID_COLUMNS - 1) / GRID_COLUMNS;
    const float step = CELL_SIZE + CELL_GAP;
    for (int i = 0; i < cells; ++i) {
        const int row = i / GRID_COLUMNS;
        const int column = i % GRID_COLUMNS;
        // Positions are measured from the grid's centre, with y pointing up, so row 0 is the top
        // one. With a step of 196 the columns sit at -294, -98, 98 and 294; the outer cells then
        // end at 294 + 90 = 384, exactly half of GRID_SIZE.
        const glm::vec2 position{(static_cast<float>(column) - (GRID_COLUMNS - 1) * 0.5f) * step,
                                 ((rows - 1) * 0.5f - static_cast<float>(row)) * step};
        // With 16 cells, for example, 16 - 3 = 13, so cells 13, 14 and 15 start locked.
        const bool locked = i >= cells - LOCKED_CELLS;
        MergeCell& cell = MakeCell(scene, "InventoryCell" + std::to_string(i), grid,
                                   {{0.5f, 0.5f}, position, {CELL_SIZE, CELL_SIZE}},
                                   locked ? LOCKED_CELL_COLOR : CELL_COLOR);
        cell.isLocked = locked;
        engine::RectTransform& lock =
            Element(scene, "Lock", RectOf(cell), {{0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 110.0f}});
        cell.lockedImage = &AddImage(lock, "lock");
        cell.lockedImage->SetRaycastTarget(false);
        // Comes after isLocked and lockedImage are set, as the cell has nothing to check before
        // that.
        cell.CheckLock();
        // The list index equals the number in the cell's name and runs row by row from the top
        // left. LOCKED_CELLS counts from the end of this same order.
        inventory.inventoryCellsList.push_back(&cell);
    }

    AddText(
        Element(scene, "TrainLabel", panel, {{0.5f, 0.5f}, {0.0f, WAGON_ROW_Y + 120.0f}, {900.0f, 60.0f}}),
        "Train drills, front to back", 46, LABEL_COLOR);
    auto& wagonCells = scene.CreateObject("PlayerElementsCells").AddComponent<PlayerElementsCells>();
    const float wagonStep = WAGON_CELL_SIZE + CELL_GAP;
    for (int i = 0; i < DRILL_WAGON_CELLS; ++i) {
        // Centres the row for whatever number of cells there is: the step is 170 + 16 = 186, so
        // five cells would sit at -372, -186, 0, 186 and 372.
        const glm::vec2 position{(static_cast<float>(i) - (DRILL_WAGON_CELLS - 1) * 0.5f) * wagonStep,
                                 WAGON_ROW_Y};
        MergeCell& cell =
            MakeCell(scene, "WagonCell" + std::to_string(i), panel,
                     {{0.5f, 0.5f}, position, {WAGON_CELL_SIZE, WAGON_CELL_SIZE}}, WAGON_CELL_COLOR);
        // The cell of a wagon not bought: darkened under a lock (PlayerElementsCells sets it).
        engine::RectTransform& cover = FullScreen(scene, "Lock", RectOf(cell));
        cell.lockedImage = &AddImage(cover, "white", LOCKED_WAGON_SHADE, false);
        AddImage(Element(scene, "Icon", cover, {{0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f}}), "lock", WHITE,
                 false);
        cell.CheckLock();
        // Added from left to right, which the label above the row calls front to back; the list
        // must keep that order to match the train.
        wagonCells.playerElementsCells.push_back(&cell);
    }
    inventory.wagonCells = &wagonCells;

    MergeCell& trash =
        MakeCell(scene, "TrashCell", panel, {{0.5f, 0.5f}, {360.0f, -420.0f}, {170.0f, 170.0f}}, TRASH_COLOR);
    trash.isTrash = true;
    AddImage(Element(scene, "Icon", RectOf(trash), {{0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 110.0f}}), "trash")
        .SetRaycastTarget(false);
    auto& trashColor = trash.Object().AddComponent<TrashCell>();
    // This is the cell's background from MakeCell. The trash picture is on a child object, so it
    // is not the image found here and keeps its own colour.
    trashColor.cellImage = trash.Object().GetComponent<engine::Image>();
    trashColor.dragColor = TRASH_DRAG_COLOR;
    inventory.trashCell = &trashColor;
    AddText(Element(scene, "Hint", panel, {{0.5f, 0.5f}, {-110.0f, -420.0f}, {700.0f, 140.0f}}),
            "Drag a drill onto an equal one to merge,\nonto a wagon cell to fit it", 40, LABEL_COLOR);
    ctx.g.drillMergeInventory = &inventory;

    auto& shop = scene.CreateObject("UpgradeManager").AddComponent<UpgradeManager>();
    shop.playerWagons = ctx.g.playerWagons;
    const auto& upgrades = gameContent->shop.upgrades;
    const float buttonStep = 340.0f;
    for (size_t i = 0; i < upgrades.size(); ++i) {
        // The upgrade and its button are added in the same pass, so both lists have the same
        // length and one index serves both.
        shop.upgrades.emplace_back(upgrades[i]);
        // Centres the buttons: three of them sit at -340, 0 and 340, and a width of 320 leaves 20
        // between neighbours. The size becomes a float before 1 is taken off, so the sum is never
        // done in unsigned numbers.
        const float x =
            (static_cast<float>(i) - (static_cast<float>(upgrades.size()) - 1.0f) * 0.5f) * buttonStep;
        shop.upgradeButtons.push_back(&MakeShopButton(scene, ShopButtonName(upgrades[i].upgradeType), panel,
                                                      {{0.5f, 0.0f}, {x, 175.0f}, {320.0f, 270.0f}}));
    }
    ctx.g.upgradeManager = &shop;

    // Hides the cells, labels and shop buttons in one go, as they are all under the panel.
    panel.Object().SetActive(false);
}

} // namespace game
