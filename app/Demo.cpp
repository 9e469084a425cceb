#include "app/Demo.h"

#include "app/App.h"
#include "app/GameSession.h"
#include "app/HeadlessHost.h"
#include "app/MetaBot.h"
#include "app/TutorialBot.h"
#include "engine/core/Engine.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleMenu.h"
#include "game/battle/EndMenu.h"
#include "game/battle/LevelCheckpoint.h"
#include "game/battle/LevelManager.h"
#include "game/battle/WorldManager.h"
#include "game/core/ConfigsManager.h"
#include "game/enemies/EnemiesSpawner.h"
#include "game/core/G.h"
#include "game/core/GameResourcesManager.h"
#include "game/core/SaveLoadSystem.h"
#include "game/meta/DrillersMergeInventory.h"
#include "game/meta/MergeCell.h"
#include "game/meta/MergeItemUi.h"
#include "game/meta/WeaponCardData.h"
#include "game/scenes/GameScene.h"
#include "game/train/BoostDrillButton.h"
#include "game/train/PlayerMovement.h"
#include "game/train/PlayerWagons.h"
#include "game/progression/LevelExpManager.h"
#include "game/progression/LevelUpgradeManager.h"
#include "game/progression/UpgradeButton.h"
#include "game/progression/UpgradesWindow.h"
#include "game/train/Wagon.h"
#include "game/meta/WeaponUpgradesMenu.h"
#include "game/tutorial/SceneTutorialSequence.h"
#include "game/tutorial/TutorialManager.h"
#include "content/GameContent.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <optional>
#include <fstream>
#include <sstream>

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

namespace {

/// Damage per second to the expected crowd of one weapon of the kind at that tier, at its
/// saved level and factors 1.
double TierDps(const content::WeaponConfig& kind, const game::WeaponConfig* config, int tier) {
    const int level = config ? config->GetCurrentLevel() : 0;
    return TierDamageToCrowd(kind, tier, level, EXPECTED_CROWD);
}

int AvailableWagons() {
    const game::G* g = game::G::I;
    if (!g || !g->playerWagons) return 0;
    return static_cast<int>(std::count_if(g->playerWagons->wagons.begin(), g->playerWagons->wagons.end(),
                                          [](const game::Wagon* w) { return w->Available(); }));
}

} // namespace

double CardGain(const game::WeaponUpgrade& card, const content::WeaponsConfig& weapons) {
    const content::WeaponConfig* kind = weapons.Find(card.weaponType);
    const game::LevelUpgradeManager* upgrades = game::LevelUpgradeManager::Instance;
    if (!kind || !upgrades) return 0.0;
    const game::WeaponConfig* config = content::IsTurret(card.weaponType)
                                           ? upgrades->GetTurretByType(card.weaponType)
                                           : upgrades->GetWeaponByType(card.weaponType);
    const game::UnlockedWeapons* record = upgrades->FindUnlocked(card.weaponType);
    const int tier = record ? record->tier : -1;
    const bool saw = card.weaponType == game::WeaponType::CircularSaw;
    const bool drone = card.weaponType == game::WeaponType::Drone;
    const double copies = saw ? AvailableWagons() : 1.0;
    // The kind's damage per second at factors 1, with what it has now.
    double current = 0.0;
    if (drone)
        for (int t = 0; t <= tier; ++t)
            current += TierDps(*kind, config, t);
    else
        current = TierDps(*kind, config, tier) * copies;
    using Type = game::UpgradeType;
    const float damage = upgrades->GetTurretUpgradeValue(card.weaponType, Type::Damage);
    const float rate = upgrades->GetTurretUpgradeValue(card.weaponType, Type::FireSpeed);
    switch (card.upgradeType) {
    case Type::TurretTier: {
        const double next = TierDps(*kind, config, tier + 1) * copies;
        return (drone ? next : next - (tier >= 0 ? current : 0.0)) * damage * rate;
    }
    case Type::Damage:
    case Type::FireSpeed:
        return card.CurrentValue() * current;
    case Type::AttackDistance:
        return 0.5 * card.CurrentValue() * current;
    }
    return 0.0;
}

namespace {

/// "Crossbow" for a tier card, "Crossbow: Damage +15%" for a stat card.
std::string CardName(const game::Upgrade& card) {
    const auto* weaponCard = dynamic_cast<const game::WeaponUpgrade*>(&card);
    if (!weaponCard || weaponCard->IsTierCard()) return card.title;
    return card.title + ": " + game::UpgradeButton::ValueText(*weaponCard);
}

} // namespace

namespace {

constexpr int MENU_WAIT_FRAMES = 2000; // the end menu's fade and the scene reload take far fewer
// Game seconds without a step on screen after which the menus' tutorial counts as over for
// now: longer than any stage's delay before its follow-up.
constexpr double TUTORIAL_QUIET_SECONDS = 2.0;
constexpr double TUTORIAL_GIVE_UP_SECONDS = 120.0; // the menus' stages take a few seconds

const game::TutorialStep* ShownStep() {
    const game::G* g = game::G::I;
    return g && g->tutorialManager ? g->tutorialManager->CurrentStep() : nullptr;
}

/// Follows the tutorial's steps one by one and tells, per stage, which of its steps it saw
/// completed: "tutorial: DrillMenu: OpenDrills, BuyDrill, ... completed".
class TutorialFollower {
  public:
    TutorialFollower(engine::Engine& engine, std::ostream& out, MetaBot& bot) : _engine(engine), _out(out) {
        // The merge grid's steps are drags: the drill under the pointer's start goes to its end.
        const auto drag = [&bot] {
            if (const game::TutorialStep* step = ShownStep()) bot.Drag(step->cyclePointA, step->cyclePointB);
        };
        // The wheel's copies land on their card by themselves: watching them is the whole step.
        _actions = {{"MergeDrill", drag},
                    {"SetDrill", drag},
                    {game::WeaponUpgradesMenu::PRIZE_COLLECTED_STEP, [] {}}};
    }

    /// After a frame: does what the step on screen asks. False while a step shows and the bot
    /// cannot complete it.
    bool AfterFrame() {
        const game::TutorialStep* step = ShownStep();
        if (step != _step) Changed(step);
        if (!step) return true;
        // A player watches the wheel come to rest and the copies land before the next tap.
        game::WeaponUpgradesMenu* weapons = game::G::I->weaponsMenu;
        if (weapons && weapons->Object().ActiveInHierarchy()) {
            if (weapons->IsLevelUpWindowShown()) weapons->HideLevelUpWindow();
            if (!weapons->IsIdle()) return true;
        }
        if (_moved) return true; // one move per step; its effect shows on a later frame
        const TutorialBotMove move = CompleteTutorialStep(_engine, _actions);
        _moved = move == TutorialBotMove::Tapped || move == TutorialBotMove::Acted;
        // A control that has only just been shown may not be laid out on the screen yet.
        _stuckFrames = move == TutorialBotMove::Stuck ? _stuckFrames + 1 : 0;
        if (_stuckFrames < STUCK_FRAMES) return true;
        // A player who cannot do what the step asks skips the stage; only a step that
        // cannot be skipped either holds the bot.
        if (_skipped != step && TapSkip(_engine)) {
            _skipped = step;
            _out << fmt::format("tutorial: {}: skipped at {}\n", StageName(), step->stepName);
            _stuckFrames = 0;
            return true;
        }
        return false;
    }

    bool StepShown() const { return _step != nullptr; }

    std::string StageName() const { return _stage ? game::TutorialStageName(_stage->stage) : ""; }

  private:
    void Changed(const game::TutorialStep* step) {
        const game::G* g = game::G::I;
        const game::SceneTutorialSequence* stage =
            g && g->tutorialManager ? g->tutorialManager->CurrentStage() : nullptr;
        if (_step && _moved) _done.push_back(_step->stepName);
        if (_stage && (stage != _stage || !step) && _step && _done.size() == _stage->steps.size()) {
            std::string names;
            for (const std::string& name : _done)
                names += (names.empty() ? "" : ", ") + name;
            _out << fmt::format("tutorial: {}: {} completed\n", game::TutorialStageName(_stage->stage),
                                names);
        }
        if (stage != _stage) _done.clear();
        _stage = stage;
        _step = step;
        _moved = false;
        _stuckFrames = 0;
    }

    engine::Engine& _engine;
    std::ostream& _out;
    TutorialActions _actions;
    const game::TutorialStep* _step = nullptr;
    const game::TutorialStep* _skipped = nullptr; // the step whose stage the bot skipped
    const game::SceneTutorialSequence* _stage = nullptr;
    std::vector<std::string> _done; // the steps of the current stage completed so far
    bool _moved = false;
    int _stuckFrames = 0;
    static constexpr int STUCK_FRAMES = 120;
};

/// Plays one run with a new demo player; prints its progress (unless quiet) and result.
/// Returns the exit code.
int PlayRun(GameSession& session, const HeadlessOptions& options, std::ostream& progress, MetaBot* bot,
            TutorialFollower& tutorial, bool& restoredShown, DemoPlayer& player, std::string& played) {
    engine::Engine& engine = session.GetEngine();
    const double start = engine.GetTime().TimeSinceStartPrecise();
    int64_t reported = 0;
    // The card window lives as long as its scene: found once per scene, not every frame (a
    // search of the whole scene costs more than the rest of a frame).
    engine::WeakRef<game::UpgradesWindow> window;
    const game::G* windowScene = nullptr;
    for (int64_t frame = 1; options.frames < 0 || frame <= options.frames; ++frame) {
        session.Frame(options.step);
        if (bot && !restoredShown) {
            // What the save restored, before anything changes it.
            const std::string state = bot->StateText();
            if (!state.empty()) progress << "meta: restored: " << state << '\n';
            restoredShown = !state.empty();
        }
        const bool wasStarted = player.RunStarted();
        // The card window and the end menu sit above the tutorial's dim: they come first.
        const game::G* g = game::G::I;
        if (!window || windowScene != g) {
            window = engine::WeakRef<game::UpgradesWindow>(engine.GetScene().FindObjectOfType<game::UpgradesWindow>(true));
            windowScene = g;
        }
        const game::UpgradesWindow* cards = window.Get();
        const bool above =
            (cards && cards->Object().ActiveInHierarchy() && cards->IsShown()) || (g && g->battleManager && g->battleManager->HasEnded());
        bool playing = true;
        if (!above && ShownStep()) {
            if (!tutorial.AfterFrame()) {
                progress << fmt::format(
                    "demo: the tutorial step \"{}\" waits for something the demo cannot do\n",
                    ShownStep() ? ShownStep()->stepName : "");
                break;
            }
        } else {
            tutorial.AfterFrame();
            playing = player.AfterFrame();
        }
        if (!wasStarted && player.RunStarted()) {
            played = PlayedLevelText();
            progress << "demo: " << played << '\n';
        }
        const double now = engine.GetTime().TimeSinceStartPrecise() - start;
        if (!playing) break;
        if (options.frames < 0 && now > DEMO_GIVE_UP_SECONDS) break;
        const auto second = static_cast<int64_t>(std::floor(now));
        if (second <= reported) continue;
        reported = second;
        if (options.career) continue;
        const std::string state = player.ProgressText();
        progress << fmt::format("demo: {} s: {}\n", second, state.empty() ? "starting" : state);
    }
    const bool ended = player.GetOutcome() != DemoPlayer::Outcome::Running;
    progress << fmt::format("demo: {}\n", ended ? player.ResultText() : "the run did not end in time");
    return ended ? EXIT_OK : EXIT_DEMO_UNFINISHED;
}

/// Taps the end menu's continue and waits for the menus of the reloaded scene.
bool ReturnToMenus(GameSession& session, const HeadlessOptions& options) {
    engine::Engine& engine = session.GetEngine();
    bool continued = false;
    for (int frame = 0; frame < MENU_WAIT_FRAMES; ++frame) {
        if (!continued) {
            auto* menu = engine.GetScene().FindObjectOfType<game::EndMenu>();
            if (menu && menu->continueButton && menu->continueButton->IsInteractable()) {
                menu->continueButton->Click();
                continued = true;
            }
        } else {
            const game::G* g = game::G::I;
            engine::GameObject* menus = engine.GetScene().Find("MetaCanvas");
            if (g && g->battleManager && !g->battleManager->HasEnded() && menus && menus->ActiveInHierarchy())
                return true;
        }
        session.Frame(options.step);
    }
    return false;
}

/// In the menus: follows the tutorial until no step has shown for a while, or its last step
/// started the next run. False when a step could not be completed.
bool FollowMenusTutorial(GameSession& session, const HeadlessOptions& options, TutorialFollower& tutorial) {
    double quiet = 0.0;
    for (double waited = 0.0; waited < TUTORIAL_GIVE_UP_SECONDS; waited += options.step) {
        const game::G* g = game::G::I;
        if (g && g->battleManager && g->battleManager->IsRunning()) return true;
        if (!tutorial.AfterFrame()) return false;
        quiet = tutorial.StepShown() ? 0.0 : quiet + options.step;
        if (quiet >= TUTORIAL_QUIET_SECONDS) return true;
        session.Frame(options.step);
    }
    return !tutorial.StepShown();
}

/// "world 1 (Quarry), level 2 of 5": where the save stands, named as the menus name it.
std::string SavedLevelText() {
    const game::G* g = game::G::I;
    if (!g || !g->worldManager || g->worldManager->worlds.empty()) return "?";
    const game::WorldManager& worlds = *g->worldManager;
    const content::WorldConfig& world = worlds.CurrentWorld();
    return fmt::format("world {} ({}), level {} of {}", worlds.WorldIndex() + 1, world.worldName,
                       worlds.LevelIndex() + 1, world.levels.size());
}

std::string JsonText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

std::string JsonList(const std::vector<std::string>& items, bool quoted) {
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : ",") + (quoted ? JsonText(item) : item);
    return "[" + out + "]";
}

/// One run of a career as a JSON line: what the run was and did, and the train and the save
/// after the spending that followed it. The balance simulator reads these.
std::string CareerRecord(int run, const DemoPlayer& player, const game::BigValue& balanceAfterRun,
                         const MetaBot& bot) {
    const game::G* g = game::G::I;
    std::vector<std::string> tiers, drills, weapons;
    if (g && g->playerWagons)
        for (const game::WagonData& wagon : g->playerWagons->GetWagonsData())
            tiers.push_back(std::to_string(wagon.tier));
    if (g && g->drillMergeInventory) {
        const auto& cells = g->drillMergeInventory->GetWagonCells();
        for (size_t i = 0; i < cells.size() && i < tiers.size(); ++i)
            drills.push_back(std::to_string(cells[i] && cells[i]->CurrentItem() ? cells[i]->CurrentItem()->Lvl : 0));
    }
    if (g && g->saveSystem)
        for (const game::WeaponData& weapon : g->saveSystem->playerData.weaponsData)
            weapons.push_back(fmt::format("{}:[{},{}]", JsonText(content::WeaponTypeName(weapon.weaponType)),
                                          weapon.level, weapon.count));
    const char* result = player.GetOutcome() == DemoPlayer::Outcome::Won    ? "won"
                         : player.GetOutcome() == DemoPlayer::Outcome::Lost ? "lost"
                                                                            : "unfinished";
    std::string weaponsObject;
    for (const std::string& w : weapons)
        weaponsObject += (weaponsObject.empty() ? "" : ",") + w;
    return fmt::format(
        "{{\"run\":{},\"world\":{},\"level\":{},\"result\":\"{}\",\"seconds\":{:.2f},\"kills\":{},"
        "\"coinsPaid\":{:.0f},\"balanceBefore\":{:.0f},\"balanceAfter\":{:.0f},\"wagons\":{},\"tiers\":{},"
        "\"drills\":{},\"weapons\":{{{}}},\"cards\":{},\"bought\":{},\"strength\":{:.4f}}}",
        run, player.World() + 1, player.Level() + 1, result, player.RunSeconds(), player.KillsAtEnd(),
        player.CoinsPaid().ToDouble(), balanceAfterRun.ToDouble(), Balance().ToDouble(), tiers.size(),
        JsonList(tiers, false), JsonList(drills, false), weaponsObject, JsonList(player.CardsTaken(), true),
        JsonList(bot.Bought(), true), bot.TrainStrength());
}

} // namespace

int RunDemo(GameSession& session, const HeadlessOptions& options, std::ostream& progress) {
    session.Start();
    const bool spending = options.meta || options.career;
    // The career tells what it spends only per run; the spending demo tells every action.
    std::ostringstream quiet;
    std::ostream& actions = options.career || !spending ? static_cast<std::ostream&>(quiet) : progress;
    MetaBot bot(session.GetEngine(), actions, options.step, options.casual);
    std::ofstream record;
    if (options.career && !options.recordPath.empty()) {
        record.open(options.recordPath, std::ios::app);
        if (!record) {
            progress << "demo: cannot write the career record " << options.recordPath << '\n';
            return EXIT_STARTUP;
        }
    }
    TutorialFollower tutorial(session.GetEngine(), progress, bot);
    const int runs = spending ? std::max(options.runs, 1) : 1;
    bool restoredShown = false;
    for (int run = 1; run <= runs; ++run) {
        if (runs > 1 && !options.career) progress << fmt::format("demo: run {} of {}\n", run, runs);
        DemoPlayer player(session.GetEngine(), options.policy, &session.Content().weapons);
        std::string played = "the current level";
        const int code = PlayRun(session, options, options.career ? quiet : progress,
                                 options.meta ? &bot : nullptr, tutorial, restoredShown, player, played);
        quiet.str({});
        if (options.career) {
            const char* result = player.GetOutcome() == DemoPlayer::Outcome::Won    ? "won"
                                 : player.GetOutcome() == DemoPlayer::Outcome::Lost ? "lost"
                                                                                    : "did not end";
            progress << fmt::format("career: run {}: {}: {}, coins {} paid (balance {}), cards {}\n", run,
                                    played, result, player.CoinsPaid().GetFormattedString(),
                                    Balance().GetFormattedString(), bot.WeaponsText());
        }
        const bool finished = options.career && player.GetOutcome() == DemoPlayer::Outcome::Won && player.LastLevel();
        const game::BigValue balanceAfterRun = Balance();
        if (code != EXIT_OK || !spending || finished) {
            if (record.is_open()) record << CareerRecord(run, player, balanceAfterRun, bot) << std::endl;
            if (finished) progress << fmt::format("career: finished the game in {} runs\n", run);
            if (finished) break;
            return code;
        }
        if (!ReturnToMenus(session, options)) {
            progress << "demo: the menus did not come back after the run\n";
            return EXIT_DEMO_UNFINISHED;
        }
        if (!FollowMenusTutorial(session, options, tutorial)) {
            progress << fmt::format("demo: the tutorial step \"{}\" waits for something the demo cannot do\n",
                                    ShownStep() ? ShownStep()->stepName : "");
            return EXIT_DEMO_UNFINISHED;
        }
        // The tutorial's last step may have started the next run already; else the player spends.
        const game::G* g = game::G::I;
        if (!(g && g->battleManager && g->battleManager->IsRunning())) bot.Spend();
        if (record.is_open()) record << CareerRecord(run, player, balanceAfterRun, bot) << std::endl;
    }
    if (options.career) progress << fmt::format("career: reached {}\n", SavedLevelText());
    return EXIT_OK;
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
    // The end menu shows and the game freezes when the end is over. A level-up of the frame
    // the run ended in may have opened the card window and frozen the game first: its card is
    // taken, and the end goes on.
    if (battle.EndMenuShown() && !ChooseCard()) {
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
    if (const game::G* g = game::G::I; g && g->worldManager && !g->worldManager->worlds.empty()) {
        const game::WorldManager& worlds = *g->worldManager;
        _world = worlds.WorldIndex();
        _level = worlds.LevelIndex();
        _lastLevel = _world + 1 == static_cast<int>(worlds.worlds.size()) &&
                     _level + 1 == static_cast<int>(worlds.CurrentWorld().levels.size());
    }

    _balanceBefore = Balance();
    _startTime = _engine.GetTime().TimeSinceStartPrecise();
}

bool DemoPlayer::ChooseCard() {
    // The window lives as long as its scene, shown or not: look for it once, not every frame
    // (a search of the whole scene costs more than the rest of a frame).
    if (!_window) _window = _engine.GetScene().FindObjectOfType<game::UpgradesWindow>(true);
    game::UpgradesWindow* window = _window.Get();
    if (!window || !window->Object().ActiveInHierarchy() || !window->IsShown()) return false;
    if (!window->AcceptsTaps()) return true;
    const auto& cards = window->Cards();
    size_t chosen = 0;
    if (_policy == CardPolicy::Random && !cards.empty()) {
        chosen = static_cast<size_t>(_engine.GetRandom().Range(0, static_cast<int>(cards.size())));
    } else if (_policy == CardPolicy::Greedy && _weapons) {
        double best = -1.0;
        for (size_t i = 0; i < cards.size(); ++i) {
            const auto* card = dynamic_cast<const game::WeaponUpgrade*>(cards[i].get());
            const double gain = card ? CardGain(*card, *_weapons) : 0.0;
            if (gain > best) {
                best = gain;
                chosen = i;
            }
        }
    }
    if (chosen >= window->upgradeButtons.size() || chosen >= cards.size()) return true;
    const std::string name = CardName(*cards[chosen]);
    game::UpgradeButton* slot = window->upgradeButtons[chosen];
    if (!slot || !slot->button) return true;
    slot->button->Click();                               // a tap on the card
    if (!window->IsShown()) _cardsTaken.push_back(name); // the choice closes the window
    return true;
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
    if (ChooseCard()) return; // the run is paused behind the card window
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
    if (!_checkpoints) {
        _checkpoints.emplace();
        for (game::LevelCheckpoint* checkpoint : _engine.GetScene().FindObjectsOfType<game::LevelCheckpoint>(true))
            _checkpoints->emplace_back(checkpoint);
    }
    int passed = 0;
    for (const engine::WeakRef<game::LevelCheckpoint>& found : *_checkpoints)
        if (const game::LevelCheckpoint* checkpoint = found.Get())
            passed += (!checkpoint->finish && checkpoint->Activated()) ? 1 : 0;
    float hp = 0.0f, fullHp = 0.0f;
    for (const game::Wagon* wagon : g->playerWagons->wagons) {
        if (!wagon->Object().ActiveInHierarchy() && !wagon->IsDead()) continue; // never bought
        hp += wagon->Hp();
        fullHp += wagon->startHp;
    }
    const game::LevelExpManager* experience = game::LevelExpManager::Instance;
    const int runLevel = experience ? experience->CurrentLevel().CurrentLevel : 1;
    return fmt::format(
        "{} m of {} m, checkpoints {}/{}, run level {}, run coins {}, kills {}, train hp {}/{}",
        engine::FormatFixed(distance, 1), engine::FormatFixed(total, 1), passed,
        level.CheckpointDistances().size(), runLevel, g->battleManager->Coins().GetFormattedString(), Kills(),
        engine::FormatFixed(hp, 0), engine::FormatFixed(fullHp, 0));
}

std::string DemoPlayer::ResultText() const {
    const char* outcome = "still running";
    if (_outcome == Outcome::Won) outcome = "won";
    if (_outcome == Outcome::Lost) outcome = "lost";
    std::string cards;
    for (const std::string& card : _cardsTaken)
        cards += (cards.empty() ? "" : ", ") + card;
    return fmt::format("{} in {} s of game time, {} coins paid (balance {}), {} boosts, {} kills, cards: {}",
                       outcome, engine::FormatFixed(RunSeconds(), 1), _coinsPaid.GetFormattedString(),
                       Balance().GetFormattedString(), _boostsUsed, _kills, cards.empty() ? "none" : cards);
}

} // namespace app
