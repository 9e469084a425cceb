#include "engine/core/Engine.h"
#include "game/core/CheatManager.h"
#include "game/core/ConfigsManager.h"
#include "game/core/FPSCounter.h"
#include "game/core/G.h"
#include "game/core/GameResourcesManager.h"
#include "game/core/SaveLoadSystem.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneContext.h"
#include "game/scenes/GameServices.h"

namespace game {

void BuildCore(GameSceneContext& ctx) {
    engine::Scene& scene = ctx.engine.GetScene();
    ctx.g.saveSystem = &scene.CreateObject("SaveLoadSystem").AddComponent<SaveLoadSystem>();
    // Its coin label belongs to the menus, whose builder sets coinsCountText.
    ctx.g.resources = &scene.CreateObject("GameResourcesManager").AddComponent<GameResourcesManager>();
    ctx.configs = &scene.CreateObject("ConfigsManager").AddComponent<ConfigsManager>();
    scene.CreateObject("CheatManager").AddComponent<CheatManager>();
    // A developer's aid: hidden unless asked for (F3, or the host's --show-fps).
    auto& counter = scene.CreateObject("FPSCounter").AddComponent<FPSCounter>();
    counter.shown = ctx.services.frameTimeShown;
    counter.disable = !(counter.shown && *counter.shown);
}

} // namespace game
