#include "app/Demo.h"

#include "app/App.h"
#include "app/GameSession.h"
#include "app/HeadlessHost.h"
#include "engine/core/Engine.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleMenu.h"
#include "game/battle/LevelCheckpoint.h"
#include "game/battle/LevelManager.h"
#include "game/battle/WorldManager.h"
#include "game/core/ConfigsManager.h"
#include "game/enemies/EnemiesSpawner.h"
#include "game/core/G.h"
#include "game/core/GameResourcesManager.h"
#include "game/scenes/GameScene.h"
#include "game/train/BoostDrillButton.h"
#include "game/train/PlayerMovement.h"
#include "game/train/PlayerWagons.h"
#include "game/train/Wagon.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fmt/format.h>

namespace app {

namespace {

game::BigValue Balance() {
    const game::G* g = game::G::I;
    return g && g->resources ? g->resources->Coins() : game::BigValue();
}

/// "playing world 1 (Quarry), level 1 of 5": what the run plays, named as the menus name it.
std::string PlayedLevelText() {
    const game::G* g = game::G::I;
    if (!g || !g->worldManager || g->worldManager->worlds.empty()) return "playing the current level";
    const game::WorldManager& worlds = *g->worldManager;
    const content::WorldConfig& world = worlds.CurrentWorld();
    return fmt::format("playing world {} ({}), level {} of {}", worlds.WorldIndex() + 1, world.worldName,
                       worlds.LevelIndex() + 1, world.levels.size());
}

} // namespace

std::optional<game::WeaponType> ParseTurretKind(std::string_view name) {
    auto lower = [](std::string_view text) {
        std::string out(text);
        for (char& c : out)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    for (game::WeaponType type : content::AllWeaponTypes())
        if (content::IsTurret(type) && lower(content::WeaponTypeName(type)) == lower(name)) return type;
    return std::nullopt;
}

int RunDemo(GameSession& session, const HeadlessOptions& options, std::ostream& progress) {
    engine::Engine& engine = session.GetEngine();
    DemoPlayer player(engine, options.weapons);
    session.Start();
    int64_t reported = 0;
    for (int64_t frame = 1; options.frames < 0 || frame <= options.frames; ++frame) {
        session.Frame(options.step);
        const bool wasStarted = player.RunStarted();
        const bool playing = player.AfterFrame();
        if (!wasStarted && player.RunStarted()) progress << "demo: " << PlayedLevelText() << '\n';
        const double now = engine.GetTime().TimeSinceStartPrecise();
        if (!playing) break;
        if (options.frames < 0 && now > DEMO_GIVE_UP_SECONDS) break;
        const auto second = static_cast<int64_t>(std::floor(now));
        if (second <= reported) continue;
        reported = second;
        const std::string state = player.ProgressText();
        progress << fmt::format("demo: {} s: {}\n", second, state.empty() ? "starting" : state);
    }
    const bool ended = player.GetOutcome() != DemoPlayer::Outcome::Running;
    progress << fmt::format("demo: {}\n", ended ? player.ResultText() : "the run did not end in time");
    return ended ? EXIT_OK : EXIT_DEMO_UNFINISHED;
}

bool DemoPlayer::AfterFrame() {
    if (_outcome != Outcome::Running) return false;
    const game::G* g = game::G::I;
    if (_engine.GetScene().ActiveSceneName() != game::GAME_SCENE || !g || !g->battleManager) return true;
    game::BattleManager& battle = *g->battleManager;
    if (!_started) {
        if (battle.IsRunning())
            Start();
        else
            Play(); // presses start
        return true;
    }
    // The end menu shows and the game freezes when the end is over.
    if (battle.HasEnded() && _engine.GetTime().TimeScale() == 0.0f) {
        _outcome = battle.HasWon() ? Outcome::Won : Outcome::Lost;
        _coinsPaid = Balance() - _balanceBefore;
        _endTime = _engine.GetTime().TimeSinceStartPrecise();
        _kills = Kills();
        return false;
    }
    Play();
    return true;
}

void DemoPlayer::Start() {
    _started = true;
    _balanceBefore = Balance();
    _startTime = _engine.GetTime().TimeSinceStartPrecise();
    const game::G* g = game::G::I;
    const auto* configs = _engine.GetScene().FindObjectOfType<game::ConfigsManager>();
    if (!g || !g->playerWagons || !configs) return;
    for (game::WeaponType type : _weapons)
        if (const game::WeaponConfig* config = configs->GetWeaponConfig(type))
            g->playerWagons->UpgradeTurret(*config, 0);
}

int DemoPlayer::Kills() const {
    const game::EnemiesSpawner* spawner = game::EnemiesSpawner::Instance;
    return spawner ? spawner->KilledCount() : 0;
}

void DemoPlayer::Play() {
    const game::G* g = game::G::I;
    if (!_started) {
        // A save that has played before opens the menus: press start (until the menu, which
        // wires its button on its first frame, answers).
        auto* menu = _engine.GetScene().FindObjectOfType<game::BattleMenu>();
        if (menu && menu->startButton && menu->startButton->IsInteractable()) menu->startButton->Click();
        return;
    }
    game::PlayerWagons* wagons = g->playerWagons;
    if (!wagons || !wagons->playerMovement || !wagons->boostButton) return;
    const game::PlayerMovement& movement = *wagons->playerMovement;
    game::BoostDrillButton& boost = *wagons->boostButton;
    const bool blocked = movement.canMove && !movement.IsCanMove();
    if (blocked && boost.Available() && boost.Charges() > 0 && boost.button &&
        boost.button->IsInteractable()) {
        boost.button->Click();
        ++_boostsUsed;
    }
}

std::string DemoPlayer::ProgressText() const {
    const game::G* g = game::G::I;
    if (!_started || !g || !g->levelManager || !g->playerWagons || !g->battleManager) return {};
    const game::LevelManager& level = *g->levelManager;
    const float total = level.FinishDistance() - level.StartDistance();
    const float travelled = g->playerWagons->GetTransform().Position().z - level.StartDistance();
    const float distance = std::clamp(travelled, 0.0f, std::max(total, 0.0f));
    int passed = 0;
    for (const auto* checkpoint : _engine.GetScene().FindObjectsOfType<game::LevelCheckpoint>(true))
        passed += (!checkpoint->finish && checkpoint->Activated()) ? 1 : 0;
    float hp = 0.0f, fullHp = 0.0f;
    for (const game::Wagon* wagon : g->playerWagons->wagons) {
        if (!wagon->Object().ActiveInHierarchy() && !wagon->IsDead()) continue; // never bought
        hp += wagon->Hp();
        fullHp += wagon->startHp;
    }
    return fmt::format("{} m of {} m, checkpoints {}/{}, run coins {}, kills {}, train hp {}/{}",
                       engine::FormatFixed(distance, 1), engine::FormatFixed(total, 1), passed,
                       level.CheckpointDistances().size(), g->battleManager->Coins().GetFormattedString(),
                       Kills(), engine::FormatFixed(hp, 0), engine::FormatFixed(fullHp, 0));
}

std::string DemoPlayer::ResultText() const {
    const char* outcome = "still running";
    if (_outcome == Outcome::Won) outcome = "won";
    if (_outcome == Outcome::Lost) outcome = "lost";
    return fmt::format("{} in {} s of game time, {} coins paid (balance {}), {} boosts, {} kills", outcome,
                       engine::FormatFixed(RunSeconds(), 1), _coinsPaid.GetFormattedString(),
                       Balance().GetFormattedString(), _boostsUsed, _kills);
}

} // namespace app
