#pragma once
// The smallest scene a tutorial runs in: the composition root with its save and coins, a
// menu canvas with three buttons, and the tutorial as the game builds it from a tutorial
// config given in code. The screen is 1080x1920, so a canvas unit is a pixel and the canvas
// centre is the screen point (540, 960).
#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/save/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/G.h"
#include "game/core/GameResourcesManager.h"
#include "game/core/SaveLoadSystem.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneContext.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/UiLayout.h"
#include "game/tutorial/CustomMaskImage.h"
#include "game/tutorial/SceneTutorialSequence.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialOverlay.h"

#include <map>
#include <string>

class TutorialTestScene {
  public:
    static constexpr float STEP = 1.0f / 120.0f;
    static constexpr glm::vec2 SCREEN_CENTRE{540.0f, 960.0f};
    static constexpr glm::vec2 BUTTON_SIZE{200.0f, 100.0f};
    /// Where each button's centre sits on the canvas.
    inline static const std::map<std::string, glm::vec2> BUTTONS = {
        {"Near", {-300.0f, -500.0f}}, {"Far", {300.0f, 500.0f}}, {"Other", {300.0f, -500.0f}}};

    explicit TutorialTestScene(content::TutorialConfig tutorial) {
        engine.GetLog().SetStderrEnabled(false);
        _content.tutorial = std::move(tutorial);
        _services.content = &_content;
        engine::Scene& scene = engine.GetScene();
        // The scope stays open to the end of the constructor, so the tutorial is built inside it
        // too.
        engine::Scene::BuildScope build(scene);
        g = &scene.CreateObject("G").AddComponent<game::G>();
        g->saveSystem = &scene.CreateObject("SaveLoadSystem").AddComponent<game::SaveLoadSystem>();
        g->resources = &scene.CreateObject("GameResourcesManager").AddComponent<game::GameResourcesManager>();
        auto& canvas = engine::RectTransform::Create(scene, "Menus");
        canvas.Object().AddComponent<engine::Canvas>();
        for (const auto& [name, position] : BUTTONS) {
            engine::RectTransform& rect =
                game::Element(scene, name, canvas, {{0.5f, 0.5f}, position, BUTTON_SIZE});
            rect.Object().AddComponent<engine::Image>().SetSprite("white");
            engine::Button& button = rect.Object().AddComponent<engine::Button>();
            // The listener keeps this, so the scene must stay at the address where it was built.
            button.onClick.AddListener([this, name] { ++clicks[name]; });
        }
        game::GameSceneContext ctx{engine, _services, *g};
        game::BuildTutorial(ctx);
    }
    ~TutorialTestScene() { game::G::I = nullptr; }

    game::TutorialManager& Manager() const { return *g->tutorialManager; }
    game::TutorialOverlay& Overlay() const { return *Manager().overlay; }
    std::string CurrentStepName() const {
        return Manager().CurrentStep() ? Manager().CurrentStep()->stepName : "(none)";
    }
    static glm::vec2 ScreenPointOf(const std::string& button) { return SCREEN_CENTRE + BUTTONS.at(button); }
    void Frame() { engine.Frame(STEP); }
    // Rounds to the nearest whole frame, since truncation could lose one when the division falls
    // just short: 0.1 s becomes 12 frames. Zero or a negative time runs none.
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / STEP + 0.5f); ++i)
            Frame();
    }
    // Takes a screen point, not a canvas one; ScreenPointOf converts a button's position. Press
    // and release both go in before the one frame, so that frame gets the complete tap.
    void Tap(glm::vec2 screen) {
        engine.GetInput().PressPointer(screen);
        engine.GetInput().ReleasePointer(screen);
        Frame();
    }

    engine::Engine engine;
    game::G* g = nullptr;
    // A button has no entry until its first click; reading with [] adds one that holds 0.
    std::map<std::string, int> clicks;

  private:
    content::GameContent _content;
    game::GameServices _services;
};

namespace tutorialconfig {

// The step ends when its target is clicked. Named leaves that flag at its default, and the tests
// end such a step by sending an event with its name.
inline content::TutorialStepConfig Click(std::string name, std::string target) {
    content::TutorialStepConfig step;
    step.stepName = std::move(name);
    step.target = std::move(target);
    step.completeByClick = true;
    return step;
}

inline content::TutorialStepConfig Named(std::string name, std::string target) {
    content::TutorialStepConfig step;
    step.stepName = std::move(name);
    step.target = std::move(target);
    return step;
}

inline content::TutorialStepConfig NoWait(std::string name, std::string target) {
    content::TutorialStepConfig step = Named(std::move(name), std::move(target));
    step.waitForCondition = false;
    return step;
}

inline content::TutorialSequenceConfig
Stage(content::TutorialStage stage, std::vector<content::TutorialStepConfig> steps, float delay = 0.0f) {
    content::TutorialSequenceConfig sequence;
    sequence.stage = stage;
    sequence.steps = std::move(steps);
    sequence.delay = delay;
    return sequence;
}

/// Every stage with one step completed by a click on "Near".
inline content::TutorialConfig AllStages() {
    content::TutorialConfig config;
    // Each step carries its stage's name, so CurrentStepName tells which stage is running.
    for (content::TutorialStage stage :
         {content::TutorialStage::DrillMenu, content::TutorialStage::WeaponsMenu,
          content::TutorialStage::StartBattle, content::TutorialStage::DrillBoost})
        config.sequences.push_back(Stage(stage, {Click(content::TutorialStageName(stage), "Near")}));
    return config;
}

} // namespace tutorialconfig
