#pragma once
// The game as the host runs it, on an in-memory store, driven a frame at a time.
#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/save/PrefsStore.h"
#include "game/core/G.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SaveRecordJson.h"
#include "game/core/TutorialData.h"
#include "game/core/LineSink.h"
#include "game/core/LocalPublisherSdk.h"
#include "game/core/SafePublisherSdk.h"
#include "game/progression/LevelUpgradeManager.h"
#include "game/progression/UpgradesWindow.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameServices.h"

#include <stdexcept>
#include <string>
#include <vector>

struct LinesSink : game::LineSink {
    std::vector<std::string> lines;
    void AppendLine(std::string_view line) override { lines.emplace_back(line); }
};

/// The content of the source tree, loaded once per test process.
inline const content::GameContent& ShippedContent() {
    static const content::GameContent loaded = [] {
        content::ContentLoadResult result = content::LoadGameContent(content::DefaultContentDir());
        if (!result.Ok()) throw std::runtime_error(result.error->ToString());
        return std::move(*result.content);
    }();
    return loaded;
}

class GameFixture {
  public:
    static constexpr float STEP = 1.0f / 120.0f;

    explicit GameFixture(game::PublisherSdk* sdk = nullptr) : _safe(sdk ? *sdk : _local, engine.GetLog()) {
        engine.GetLog().SetStderrEnabled(false);
        services.sdk = &_safe;
        services.content = &ShippedContent();
        game::RegisterScenes(engine, services);
    }

    // The engine tears its scene down without hooks; forget the root it held.
    ~GameFixture() { game::G::I = nullptr; }

    engine::PrefsStore& Prefs() { return engine.Prefs(); }

    /// The tutorial record of a player who has played before and been through every stage.
    static game::TutorialData TutorialDone() {
        game::TutorialData done;
        done.firstSessionCompleted = true;
        done.drillMenu = done.weaponsMenu = done.startBattle = done.drillBoost = true;
        return done;
    }
    /// Stores that record, for tests that are not about the tutorial: the game then opens
    /// the menus with no stage dimming them or holding their touches.
    void SkipTutorial() {
        Prefs().SetString(game::SaveLoadSystem::TUTORIAL_DATA_KEY, game::TutorialDataToJson(TutorialDone()));
    }

    /// Loads "GameScene" directly, as a reload does.
    void StartGame() {
        engine.GetScene().LoadScene(game::GAME_SCENE);
        engine.Frame(STEP);
    }
    /// Runs from the loading scene; returns the frames it took to reach "GameScene".
    int Boot(int maxFrames = 10) {
        engine.GetScene().LoadScene(game::LOADING_SCENE);
        for (int frame = 1; frame <= maxFrames; ++frame) {
            engine.Frame(STEP);
            if (engine.GetScene().ActiveSceneName() == game::GAME_SCENE) return frame;
        }
        return -1;
    }
    void Press(engine::Key key) { engine.GetInput().PressKey(key); }
    void Frame() {
        engine.Frame(STEP);
        for (engine::Key key :
             {engine::Key::T, engine::Key::W, engine::Key::G, engine::Key::R, engine::Key::N})
            engine.GetInput().ReleaseKey(key);
    }

    /// Takes the first card of the offer when the card window shows (it pauses the run).
    /// Returns whether it took one.
    bool TakeFirstCard() {
        auto* window = engine.GetScene().FindObjectOfType<game::UpgradesWindow>();
        if (!window || !window->IsShown() || window->Cards().empty() || !game::LevelUpgradeManager::Instance)
            return false;
        game::LevelUpgradeManager::Instance->SelectUpgrade(window->Cards().front());
        return true;
    }

    engine::Engine engine;
    LinesSink events;
    game::GameServices services;

  private:
    game::LocalPublisherSdk _local{events};
    game::SafePublisherSdk _safe;
};
