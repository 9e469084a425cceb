#pragma once
// The game's two scenes. The loading scene starts the publisher SDK and gives way to
// "GameScene", which holds the menus, the battle and every manager; a reload of
// "GameScene" builds it all again from the save.
//
// "GameScene" is put together by one builder per subsystem, each in its own file
// (BuildCore.cpp, ...), called in order by BuildGameScene.
namespace engine {
class Engine;
}

namespace game {

struct GameServices;
struct GameSceneContext;

inline constexpr const char* LOADING_SCENE = "Loading";
inline constexpr const char* GAME_SCENE = "GameScene";

/// Registers both scenes; the host then loads LOADING_SCENE.
void RegisterScenes(engine::Engine& engine, const GameServices& services);

void BuildLoadingScene(engine::Engine& engine, const GameServices& services);
void BuildGameScene(engine::Engine& engine, const GameServices& services);

/// Save system, configuration holder, debug keys and the frame-time label.
void BuildCore(GameSceneContext& ctx);
/// World manager, the level's terrain generator with its block, chest and marker templates,
/// and the ground.
void BuildTerrain(GameSceneContext& ctx);
/// The train with its mover and roster, the wagon template and the drill models.
void BuildTrain(GameSceneContext& ctx);
/// The weapon kinds with their turret and projectile templates, on the configuration holder.
void BuildWeapons(GameSceneContext& ctx);
/// The enemy spawner, anchored on the train, with one enemy template per model of content.
/// Needs the train.
void BuildEnemies(GameSceneContext& ctx);
/// The run: battle and level managers, menu, battle screen, end menu, floating messages,
/// cameras. Needs the terrain and the train.
void BuildBattle(GameSceneContext& ctx);

/// The run's experience and cards: gems, the experience bar, the card offers and the card
/// window. Needs the weapons and the battle.
void BuildLevelUp(GameSceneContext& ctx);

/// Cells of the drill screen: the inventory grid (in saving order) and one per wagon slot.
inline constexpr int DRILL_INVENTORY_CELLS = 16;
inline constexpr int DRILL_WAGON_CELLS = 5;
/// The drill screen: merge inventory, wagon drill cells, trash and train shop, on a hidden
/// panel of the menus. Needs the train and the battle's menus.
void BuildDrillScreen(GameSceneContext& ctx);
/// The weapons screen of the menus: the lucky wheel, the weapon cards and their level-up
/// window, hidden under the menus' canvas. Needs the weapons and the battle.
void BuildWeaponsScreen(GameSceneContext& ctx);
/// The main menu's tabs over the menus' screens, the world map on the Battle tab, and the
/// settings screen. Needs the battle and, when they exist, the drill and weapon screens.
void BuildMainMenu(GameSceneContext& ctx);
/// The tutorial: its manager, one sequence per stage of the content with the controls its
/// steps name, and the overlay with its skip control. Comes after every screen it points at.
void BuildTutorial(GameSceneContext& ctx);

} // namespace game
