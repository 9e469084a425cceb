// The weapons screen of the menus: the lucky wheel with its ten sectors, pointer and two
// price buttons, a grid of weapon cards, the weapon level-up window and the flying copies'
// template, all on one full-screen panel under the menus' canvas that starts hidden. What
// the sectors pay and how the wheel turns come from the designer data (weapons.json).
//
// The wheel turns anticlockwise (positive angles about z); at wheel angle a the pointer at
// the top shows the sector whose span [36 i, 36 i + 36) holds a, so sector i's wedge covers
// that span clockwise from the top of the unturned wheel and its icon sits at its middle.
#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ConfigsManager.h"
#include "game/core/G.h"
#include "game/hud/ProgressBar.h"
#include "game/meta/BuyButton.h"
#include "game/meta/LuckyWheelController.h"
#include "game/meta/PrizeCardCollectableItem.h"
#include "game/meta/Sector.h"
#include "game/meta/WeaponCardData.h"
#include "game/meta/WeaponLevelUpWindow.h"
#include "game/meta/WeaponUpgradeCard.h"
#include "game/meta/WeaponUpgradesMenu.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneContext.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/UiLayout.h"

#include <cmath>
#include <fmt/format.h>
#include <glm/gtc/constants.hpp>
#include <string>

namespace game {

namespace {

const glm::vec4 BACKGROUND(0.07f, 0.08f, 0.12f, 0.97f);
const glm::vec4 RIM_COLOR(0.95f, 0.75f, 0.25f, 1.0f);
// Wedges take these in turn by i % 2. That needs an even number of sectors: with an odd one the
// last wedge and the first, which touch, would have the same colour.
const glm::vec4 WEDGE_COLORS[2] = {{0.23f, 0.36f, 0.62f, 1.0f}, {0.16f, 0.25f, 0.45f, 1.0f}};
const glm::vec4 HUB_COLOR(0.95f, 0.75f, 0.25f, 1.0f);
const glm::vec4 POINTER_COLOR(1.0f, 0.3f, 0.25f, 1.0f);
const glm::vec4 CARD_COLOR(0.2f, 0.22f, 0.3f, 1.0f);
const glm::vec4 TRACK_COLOR(0.1f, 0.1f, 0.13f, 0.9f);
const glm::vec4 PROGRESS_COLOR(0.35f, 0.85f, 0.35f, 1.0f);
const glm::vec4 LOCK_COLOR(0.03f, 0.03f, 0.05f, 0.82f);
const glm::vec4 SHADE(0.0f, 0.0f, 0.0f, 0.7f);
// The level-up window's labels on its dark panel, and the new damage in green.
const glm::vec4 LEVEL_UP_TEXT(0.92f, 0.93f, 0.96f, 1.0f);
const glm::vec4 LEVEL_UP_GAIN(0.45f, 0.95f, 0.45f, 1.0f);

// BuildWheel makes PRIZES_PER_DEAL sectors but reads their amounts from the wheel's config, so the
// two constants have to agree.
static_assert(content::LuckyWheelConfig::SECTOR_COUNT == WeaponUpgradesMenu::PRIZES_PER_DEAL,
              "one sector per prize of a deal");

// The wheel, in canvas units about the wheel's centre.
const glm::vec2 WHEEL_CENTRE(0.0f, -500.0f); // below the top edge of the screen
constexpr float WHEEL_SIZE = 700.0f;
// Shows as a ring of (740 - 700) / 2 = 20 units around the wheel.
constexpr float RIM_SIZE = 740.0f;
constexpr float HUB_SIZE = 110.0f;
// Distance from the wheel's centre to the middle of a sector's 104 by 164 box. The box then spans
// 168 to 332 along the radius, clear of the hub (55) and inside the wheel's edge (350). At 168 a
// 36 degree wedge is about 109 wide, so the 104 still fits; a smaller radius or a larger icon
// would spill into the neighbours.
constexpr float SECTOR_RADIUS = 250.0f;
constexpr float SECTOR_ICON = 104.0f;

// The cards: four to a row under the buttons.
constexpr int CARD_COLUMNS = 4;
const glm::vec2 CARD_SIZE(236.0f, 300.0f);
// From one card's middle to the next, so the gaps are 252 - 236 = 16 across and 320 - 300 = 20
// down.
const glm::vec2 CARD_SPACING(252.0f, 320.0f);
// The middle of the first row, not its top: with cards 300 high the top edge lies at -1240 + 150 =
// -1090.
constexpr float FIRST_CARD_ROW = -1240.0f; // from the top edge
constexpr float COPY_SPEED = 2200.0f;      // screen pixels per second

// Places one prize on the turning part, in the middle of its wedge. The angle runs clockwise from
// the top, hence sine for x and cosine for y. With ten sectors, index 2 has its middle at 2.5 * 36
// = 90 degrees and lands at (250, 0), straight to the right. The count must not be zero.
Sector& BuildSector(engine::Scene& scene, engine::RectTransform& wheel, int index, int count, int amount) {
    const float step = 360.0f / static_cast<float>(count);
    const float middle = (static_cast<float>(index) + 0.5f) * step; // clockwise from the top
    const float radians = glm::radians(middle);
    engine::RectTransform& rect =
        Element(scene, fmt::format("Sector{}", index), wheel,
                {{0.5f, 0.5f},
                 {std::sin(radians) * SECTOR_RADIUS, std::cos(radians) * SECTOR_RADIUS},
                 {SECTOR_ICON, SECTOR_ICON + 60.0f}});
    // Negative because positive angles turn anticlockwise: sector 2 is turned by -90, which points
    // its upper edge to the right, away from the centre.
    rect.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -middle}); // faces outward
    auto& sector = rect.Object().AddComponent<Sector>();
    sector.amount = amount;
    // "missing" and the "X1" below are placeholders until a prize is dealt to the sector.
    sector.icon =
        &AddImage(Element(scene, "Icon", rect, {{0.5f, 1.0f}, {0.0f, 0.0f}, {SECTOR_ICON, SECTOR_ICON}}),
                  "missing", WHITE, false);
    sector.icon->SetPreserveAspect(true);
    engine::RectTransform& copies =
        Element(scene, "Count", rect, {{0.5f, 0.0f}, {0.0f, -20.0f}, {160.0f, 64.0f}});
    // Moving the pivot from the lower edge to the middle would shift the box, so its offset is set
    // again: -20 + 64 / 2 = 12 leaves it where it was.
    copies.SetPivot({0.5f, 0.5f}); // turned upright about its middle on the lower half
    copies.SetAnchoredPosition({0.0f, 12.0f});
    sector.countText = &AddText(copies, "X1", 46);
    sector.countText->SetBold(true);
    return sector;
}

// Builds a price button hung 900 below the top edge of its parent, with x as the offset from the
// middle. The wheel's rim ends at 500 + 370 = 870, which leaves 30 units between them.
BuyButton& BuildBuyButton(engine::Scene& scene, engine::RectTransform& parent, const std::string& name,
                          const std::string& label, float x) {
    engine::RectTransform& rect =
        Element(scene, name, parent, {{0.5f, 1.0f}, {x, -900.0f}, {420.0f, 170.0f}});
    AddImage(rect, "button", WHITE, true).SetType(engine::ImageType::Sliced);
    auto& buy = rect.Object().AddComponent<BuyButton>();
    buy.button = &rect.Object().AddComponent<engine::Button>();
    buy.activeSprite = "button";
    buy.inactiveSprite = "panel";
    // Dark on the green active picture, light on the dark inactive one (BuyButton sets it).
    buy.labelText = &AddText(Element(scene, "Label", rect, {{0.5f, 1.0f}, {0.0f, -12.0f}, {400.0f, 70.0f}}),
                             label, 54, WHITE);
    buy.labelText->SetBold(true);
    buy.activeLabelColor = BUTTON_LABEL_COLOR;
    buy.inactiveLabelColor = WHITE;
    // The lower half of the button. The label takes 12 to 82 from the top and this strip 14 to 84
    // from the bottom, which is 86 to 156 from the top of the 170, so the two do not overlap.
    engine::RectTransform& price =
        Element(scene, "Price", rect, {{0.5f, 0.0f}, {0.0f, 14.0f}, {380.0f, 70.0f}});
    AddImage(price, "white", SHADE, false);
    AddImage(Element(scene, "CoinIcon", price, {{0.0f, 0.5f}, {10.0f, 0.0f}, {56.0f, 56.0f}}), "coin", WHITE,
             false);
    // Moved 30 to the right to make room for the coin: the box starts at 190 + 30 - 150 = 70, and
    // the coin ends at 10 + 56 = 66.
    buy.costText =
        &AddText(Element(scene, "Cost", price, {{0.5f, 0.5f}, {30.0f, 0.0f}, {300.0f, 66.0f}}), "0", 50);
    return buy;
}

// Keeps two layers apart: rim, hub and pointer hang on the root and stand still, while wedges and
// sectors hang on the part that turns. The config's numbers are copied into the controller and no
// reference to it is kept, so a temporary config will do.
LuckyWheelController& BuildWheel(engine::Scene& scene, engine::RectTransform& screen,
                                 const content::LuckyWheelConfig& config) {
    engine::RectTransform& root =
        Element(scene, "LuckyWheel", screen, {{0.5f, 1.0f}, WHEEL_CENTRE, {RIM_SIZE, RIM_SIZE}});
    // The pivot sits on the wheel's centre, so the turning part spins about it.
    root.SetPivot({0.5f, 0.5f});
    // Set again because the offset is measured to the pivot, which has just moved from the upper
    // edge to the middle.
    root.SetAnchoredPosition(WHEEL_CENTRE);
    auto& wheel = root.Object().AddComponent<LuckyWheelController>();
    AddImage(FullScreen(scene, "Rim", root), "circle", RIM_COLOR, false);
    engine::RectTransform& turning =
        Element(scene, "SpinWheel", root, {{0.5f, 0.5f}, {0.0f, 0.0f}, {WHEEL_SIZE, WHEEL_SIZE}});
    const int count = WeaponUpgradesMenu::PRIZES_PER_DEAL;
    for (int i = 0; i < count; ++i) {
        engine::RectTransform& wedgeRect = FullScreen(scene, fmt::format("Wedge{}", i), turning);
        // Turns wedge i clockwise to its start: wedge 1 begins at 36 degrees, wedge 9 at 324.
        wedgeRect.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -360.0f * static_cast<float>(i) / count});
        engine::Image& wedge = AddImage(wedgeRect, "circle", WEDGE_COLORS[i % 2], false);
        // Each wedge is a whole circle of which only a slice is drawn: the fill starts at the top,
        // runs clockwise and stops after a tenth. Origin, direction and the rotation above must
        // match, or the colours no longer lie under the icons.
        wedge.SetType(engine::ImageType::Filled);
        wedge.SetFillMethod(engine::FillMethod::Radial360);
        wedge.SetFillOrigin(engine::FillOrigin::Top);
        wedge.SetFillClockwise(true);
        wedge.SetFillAmount(1.0f / static_cast<float>(count));
    }
    // The order of this list is the order around the wheel, so entry i has to be the sector over
    // wedge i. The amounts start again from the first if there are fewer of them than sectors; the
    // list must not be empty.
    for (int i = 0; i < count; ++i)
        wheel.wheelSectors.push_back(
            &BuildSector(scene, turning, i, count,
                         config.sectorAmounts[static_cast<size_t>(i) % config.sectorAmounts.size()]));
    AddImage(Element(scene, "Hub", root, {{0.5f, 0.5f}, {0.0f, 0.0f}, {HUB_SIZE, HUB_SIZE}}), "circle",
             HUB_COLOR, false);
    // A child of the root, so it does not turn with the wheel. The controller gets no pointer to
    // this picture: its own field named pointer is set to the turning part.
    engine::RectTransform& pointer =
        Element(scene, "Pointer", root, {{0.5f, 1.0f}, {0.0f, 40.0f}, {90.0f, 90.0f}});
    AddImage(pointer, "wheel_pointer", POINTER_COLOR, false);
    wheel.spinWheel = &turning.GetTransform();
    wheel.pointer = &turning.GetTransform(); // the centre the sectors are laid out around
    wheel.radius = SECTOR_RADIUS;
    wheel.rotationSpeed = config.rotationSpeed;
    wheel.accelerationTime = config.accelerationTime;
    wheel.rotationTimeMaxSpeed = config.rotationTimeMaxSpeed;
    wheel.spinCount = config.spinCount;
    wheel.maxMinOffset = config.maxMinOffset;
    // Offsets of 230 to each side with buttons 420 wide leave a gap of 40 between them. They hang
    // on the screen, not on the wheel's root, because they are placed from the screen's top edge.
    wheel.spinButton = &BuildBuyButton(scene, screen, "SpinButton", "Spin", -230.0f);
    wheel.spinX10Button = &BuildBuyButton(scene, screen, "SpinX10Button", "Spin x10", 230.0f);
    return wheel;
}

// Lays the cards out row by row, centred across the screen. Index 5 is column 1 of row 1: x = (1 -
// 1.5) * 252 = -126 and y = -1240 - 320 = -1560. A row that is not full keeps its columns and so
// stays on the left.
WeaponUpgradeCard& BuildCard(engine::Scene& scene, engine::RectTransform& screen, int index) {
    const int column = index % CARD_COLUMNS;
    const int row = index / CARD_COLUMNS;
    const float x = (static_cast<float>(column) - (CARD_COLUMNS - 1) * 0.5f) * CARD_SPACING.x;
    const float y = FIRST_CARD_ROW - static_cast<float>(row) * CARD_SPACING.y;
    engine::RectTransform& rect =
        Element(scene, fmt::format("WeaponCard{}", index), screen, {{0.5f, 1.0f}, {x, y}, CARD_SIZE});
    rect.SetPivot({0.5f, 0.5f}); // pops about its middle
    rect.SetAnchoredPosition({x, y});
    AddImage(rect, "panel", CARD_COLOR, false).SetType(engine::ImageType::Sliced);
    auto& card = rect.Object().AddComponent<WeaponUpgradeCard>();
    card.iconImage = &AddImage(Element(scene, "Icon", rect, {{0.5f, 1.0f}, {0.0f, -18.0f}, {150.0f, 150.0f}}),
                               "missing", WHITE, false);
    card.iconImage->SetPreserveAspect(true);
    card.levelText =
        &AddText(Element(scene, "Level", rect, {{0.5f, 0.0f}, {0.0f, 70.0f}, {220.0f, 60.0f}}), "Lv.1", 46);
    card.levelText->SetBold(true);
    engine::RectTransform& bar =
        Element(scene, "Progress", rect, {{0.5f, 0.0f}, {0.0f, 14.0f}, {210.0f, 50.0f}});
    AddImage(bar, "white", TRACK_COLOR, false);
    auto& progress = bar.Object().AddComponent<ProgressBar>();
    // Four units smaller than the track on each side, so the track shows as a border around it.
    engine::Image& fill = AddImage(Element(scene, "Fill", bar, {{0.5f, 0.5f}, {0.0f, 0.0f}, {202.0f, 42.0f}}),
                                   "white", PROGRESS_COLOR, false);
    fill.SetType(engine::ImageType::Filled);
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    fill.SetFillAmount(0.0f);
    progress.progressImage = &fill;
    progress.startFillAmount = 0.0f;
    progress.progressText = &AddText(FullScreen(scene, "Value", bar), "0/15", 36);
    card.levelProgress = &progress;
    // Covers the whole card and holds the world's label as its child, so switching this one object
    // shows or hides the locked look. It starts off, and a card counts as open until the cover is
    // switched on.
    engine::RectTransform& cover = FullScreen(scene, "LockCover", rect);
    AddImage(cover, "white", LOCK_COLOR, false);
    card.worldLevelText = &AddText(
        Element(scene, "World", cover, {{0.5f, 0.0f}, {0.0f, 30.0f}, {220.0f, 70.0f}}), "World 1", 44);
    card.worldLevelText->SetBold(true);
    card.lockCover = &cover.Object();
    cover.Object().SetActive(false);
    return card;
}

// The full-screen root carries the picture that takes the touches and the button that gets the
// click. The panel and its preview take none, so a tap on them reaches the root like a tap beside
// them. Name, level and damage are filled in later through the pointers set here.
WeaponLevelUpWindow& BuildLevelUpWindow(engine::Scene& scene, engine::RectTransform& screen) {
    engine::RectTransform& rect = FullScreen(scene, "WeaponLevelUpWindow", screen);
    // Catches every click on the screen: one anywhere closes the window.
    AddImage(rect, "white", glm::vec4(0.0f, 0.0f, 0.0f, 0.75f), true);
    rect.Object().AddComponent<engine::CanvasGroup>();
    rect.Object().AddComponent<engine::Button>();
    auto& window = rect.Object().AddComponent<WeaponLevelUpWindow>();
    engine::RectTransform& box =
        Element(scene, "Panel", rect, {{0.5f, 0.5f}, {0.0f, 60.0f}, {760.0f, 820.0f}});
    AddImage(box, "panel", WHITE, false).SetType(engine::ImageType::Sliced);
    AddText(Element(scene, "Title", box, {{0.5f, 1.0f}, {0.0f, -40.0f}, {700.0f, 100.0f}}),
            "Weapon upgraded!", 64, WHITE)
        .SetBold(true);
    window.weaponPreviewImage =
        &AddImage(Element(scene, "Preview", box, {{0.5f, 1.0f}, {0.0f, -160.0f}, {240.0f, 240.0f}}),
                  "missing", WHITE, false);
    window.weaponPreviewImage->SetPreserveAspect(true);
    window.weaponNameText = &AddText(
        Element(scene, "Name", box, {{0.5f, 1.0f}, {0.0f, -410.0f}, {700.0f, 80.0f}}), "", 60, LEVEL_UP_TEXT);
    window.levelText =
        &AddText(Element(scene, "Level", box, {{0.5f, 1.0f}, {0.0f, -490.0f}, {700.0f, 70.0f}}), "Level 1",
                 52, LEVEL_UP_TEXT);
    AddText(Element(scene, "DamageLabel", box, {{0.5f, 0.0f}, {0.0f, 200.0f}, {700.0f, 60.0f}}), "Damage", 44,
            LEVEL_UP_TEXT);
    window.prevDamageText =
        &AddText(Element(scene, "PrevDamage", box, {{0.5f, 0.0f}, {-170.0f, 120.0f}, {260.0f, 80.0f}}), "",
                 60, LEVEL_UP_TEXT);
    AddText(Element(scene, "Arrow", box, {{0.5f, 0.0f}, {0.0f, 120.0f}, {100.0f, 80.0f}}), ">>", 60,
            LEVEL_UP_TEXT);
    window.currentDamageText =
        &AddText(Element(scene, "CurrentDamage", box, {{0.5f, 0.0f}, {170.0f, 120.0f}, {260.0f, 80.0f}}), "",
                 60, LEVEL_UP_GAIN);
    window.currentDamageText->SetBold(true);
    AddText(Element(scene, "Hint", box, {{0.5f, 0.0f}, {0.0f, 40.0f}, {700.0f, 60.0f}}), "Tap to continue",
            40, LEVEL_UP_TEXT);
    rect.Object().SetActive(false);
    return window;
}

// The builder captures nothing and makes a fresh object with its own icon on each run. Neither
// picture takes touches, so a copy in flight does not block the buttons it passes over.
engine::Prefab<PrizeCardCollectableItem> CopyTemplate() {
    return {"PrizeCard", [](engine::GameObject& root) -> PrizeCardCollectableItem& {
                auto& rect = root.AddComponent<engine::RectTransform>();
                rect.SetSizeDelta({170.0f, 170.0f});
                auto& back = root.AddComponent<engine::Image>();
                back.SetSprite("panel");
                back.SetType(engine::ImageType::Sliced);
                back.SetRaycastTarget(false);
                auto& item = root.AddComponent<PrizeCardCollectableItem>();
                item.speed = COPY_SPEED;
                item.minSize = 0.55f;
                item.maxSize = 0.8f;
                auto& icon = engine::RectTransform::Create(root.GetEngine().GetScene(), "Icon", rect);
                icon.SetSizeDelta({140.0f, 140.0f});
                item.image = &icon.Object().AddComponent<engine::Image>();
                item.image->SetPreserveAspect(true);
                item.image->SetRaycastTarget(false);
                return item;
            }};
}

} // namespace

// Needs "MetaCanvas" in the scene and the configs in the context, so it has to run after the part
// that builds the menus. If either is missing it builds nothing and leaves ctx.g.weaponsMenu as it
// was.
void BuildWeaponsScreen(GameSceneContext& ctx) {
    engine::Scene& scene = ctx.engine.GetScene();
    engine::GameObject* metaObject = scene.Find("MetaCanvas");
    engine::RectTransform* metaCanvas =
        metaObject ? metaObject->GetComponent<engine::RectTransform>() : nullptr;
    if (!metaCanvas || !ctx.configs) return;

    engine::RectTransform& screen = FullScreen(scene, "WeaponsScreen", *metaCanvas);
    // Leaves the coin counter of the menus in sight above it.
    AddImage(Element(scene, "Background", screen, {{0.5f, 0.0f}, {0.0f, 0.0f}, {1080.0f, 1740.0f}}), "white",
             BACKGROUND, true);
    engine::RectTransform& cards = FullScreen(scene, "WeaponCards", screen);
    auto& menu = cards.Object().AddComponent<WeaponUpgradesMenu>();
    // Without designer data the wheel is still built, from the default values of its config.
    const content::GameContent* gameContent = ctx.services.content;
    menu.wheelController = &BuildWheel(
        scene, cards, gameContent ? gameContent->weapons.luckyWheel : content::LuckyWheelConfig{});
    // Stores addresses of the entries, not copies: weaponConfigs must outlive the menu and must
    // not grow or be reordered while the menu uses them.
    for (const WeaponConfig& config : ctx.configs->weaponConfigs)
        menu.weaponsConfig.push_back(&config);
    // One card per weapon in the same order, so card i stands for weaponsConfig[i].
    for (int i = 0; i < static_cast<int>(menu.weaponsConfig.size()); ++i)
        menu.weaponCards.push_back(&BuildCard(scene, cards, i));
    menu.collectableItemPrefab = CopyTemplate();
    // Hangs on the screen, beside the cards and not among them, so it can cover wheel, buttons and
    // cards together.
    menu.levelUpWindow = &BuildLevelUpWindow(scene, screen);
    ctx.g.weaponsMenu = &menu;

    // Switching off the root takes all its children out of sight, whatever their own state; the
    // level-up window and the lock covers stay off when the screen is shown again.
    screen.Object().SetActive(false);
}

} // namespace game
