#pragma once
// The weapons screen as the game builds it, over a handful of weapon kinds a test chooses,
// with the save and the coin balance and nothing else of the game. The screen starts
// hidden, as in the menus; Open shows it, which starts its menu and deals the wheel.
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ConfigsManager.h"
#include "game/core/G.h"
#include "game/core/GameResourcesManager.h"
#include "game/core/SaveLoadSystem.h"
#include "game/meta/LuckyWheelController.h"
#include "game/meta/Sector.h"
#include "game/meta/WeaponCardData.h"
#include "game/meta/WeaponUpgradeCard.h"
#include "game/meta/WeaponUpgradesMenu.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneContext.h"
#include "game/scenes/GameServices.h"

#include <string>
#include <vector>

struct Kind {
    game::WeaponType type;
    int unlockWorldIndex = 0;
    float initialDamage = 10.0f;
    float damagePerLvl = 2.5f;
};

class WeaponsScreenScene {
  public:
    static constexpr float STEP = 1.0f / 120.0f;

    explicit WeaponsScreenScene(const std::vector<Kind>& kinds, int world = 0,
                                std::vector<game::WeaponData> saved = {}) {
        engine.GetLog().SetStderrEnabled(false);
        engine::Scene& scene = engine.GetScene();
        engine::Scene::BuildScope build(scene);
        game::G& g = scene.CreateObject("G").AddComponent<game::G>();
        game::GameSceneContext ctx{engine, services, g};
        g.saveSystem = &scene.CreateObject("SaveLoadSystem").AddComponent<game::SaveLoadSystem>();
        g.resources = &scene.CreateObject("GameResourcesManager").AddComponent<game::GameResourcesManager>();
        ctx.configs = &scene.CreateObject("ConfigsManager").AddComponent<game::ConfigsManager>();
        for (const Kind& kind : kinds) {
            game::WeaponConfig config;
            config.type = kind.type;
            config.title = content::WeaponTypeName(kind.type);
            config.icon = "icon_" + config.title;
            config.unlockWorldIndex = kind.unlockWorldIndex;
            config.initialDamage = kind.initialDamage;
            config.damagePerLvl = kind.damagePerLvl;
            ctx.configs->weaponConfigs.push_back(config);
        }
        engine::RectTransform::Create(scene, "MetaCanvas").Object().AddComponent<engine::Canvas>();
        game::BuildWeaponsScreen(ctx);
        _world = world;
        _saved = std::move(saved);
        // The save is restored when the build ends; what a test asks for replaces it then.
        scene.CreateObject("Restore").AddComponent<Restorer>().scene = this;
    }

    ~WeaponsScreenScene() { game::G::I = nullptr; }

    game::G& G() { return *game::G::I; }
    game::WeaponUpgradesMenu& Menu() { return *G().weaponsMenu; }
    game::LuckyWheelController& Wheel() { return *Menu().wheelController; }
    game::SaveLoadSystem& Save() { return *G().saveSystem; }
    game::GameResourcesManager& Resources() { return *G().resources; }
    engine::GameObject& Screen() { return *engine.GetScene().Find("WeaponsScreen"); }

    void SetCoins(int coins) { Resources().SetCoins(game::BigValue(coins)); }
    game::BigValue Coins() { return Resources().Coins(); }
    /// Shows the screen and runs the frame that starts it.
    void Open() {
        Screen().SetActive(true);
        Frames(1);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Frame(STEP);
    }
    /// Runs frames until the condition holds; false when it did not within the limit.
    template <class F> bool RunUntil(F condition, float limitSeconds = 20.0f) {
        for (float t = 0.0f; t < limitSeconds; t += STEP) {
            if (condition()) return true;
            engine.Frame(STEP);
        }
        return condition();
    }
    /// The card data of the weapon (the first of its kind).
    game::WeaponCardData& Data(game::WeaponType type) {
        for (const auto& data : Menu().CardsData())
            if (data->Config->type == type) return *data;
        throw std::logic_error("no card data of that kind");
    }
    game::WeaponUpgradeCard& Card(game::WeaponType type) { return *Menu().GetCard(type); }
    std::string CardLevelText(game::WeaponType type) { return Card(type).levelText->GetText(); }
    engine::Button& Button(const std::string& name) {
        return *engine.GetScene().Find(name)->GetComponent<engine::Button>();
    }
    std::string PriceText(const std::string& button) {
        return engine.GetScene()
            .Find(button)
            ->GetTransform()
            .Find("Price")
            ->Find("Cost")
            ->Object()
            .GetComponent<engine::Text>()
            ->GetText();
    }
    glm::vec4 PriceColor(const std::string& button) {
        return engine.GetScene()
            .Find(button)
            ->GetTransform()
            .Find("Price")
            ->Find("Cost")
            ->Object()
            .GetComponent<engine::Text>()
            ->Color();
    }
    /// Every sector's copies, as their "X<n>" texts show them.
    std::vector<std::string> SectorTexts() {
        std::vector<std::string> texts;
        for (game::Sector* sector : Wheel().wheelSectors)
            texts.push_back(sector->countText->GetText());
        return texts;
    }
    /// Hands the sector's prize out as a win of that sector would.
    void Win(int sectorIndex, game::WeaponType type, int amount) {
        game::Sector& sector = *Wheel().wheelSectors[static_cast<size_t>(sectorIndex)];
        auto prize = std::make_shared<game::LuckyWheelPrize>();
        prize->weaponType = type;
        prize->prizeSprite = "icon";
        sector.amount = amount;
        sector.Init(prize, 1);
        Menu().UpgradeWeapon(sector);
    }
    int CopiesInFlight() {
        int count = 0;
        for (engine::Transform* child : Menu().GetTransform().Children())
            count += child->Object().Name() == "PrizeCard" && !child->Object().IsDestroyPending() ? 1 : 0;
        return count;
    }

    engine::Engine engine;
    game::GameServices services;

  private:
    struct Restorer : engine::Component {
        WeaponsScreenScene* scene = nullptr;
        void OnCreate() override {
            game::PlayerData& data = scene->Save().playerData;
            data.worldIndex = scene->_world;
            data.weaponsData = scene->_saved;
        }
    };
    int _world = 0;
    std::vector<game::WeaponData> _saved;
};
