#pragma once
// Short recorded sessions played by a scripted player at the keyboard and the mouse, the way
// the window host hands input to the game: the tests record them and play them back, and the
// golden replays in tests/replays are made from them (scripts/record-replays).
#include "app/FocusPause.h"
#include "app/GameSession.h"
#include "app/ReplayFile.h"
#include "app/ReplayInput.h"
#include "app/ReplayPlayback.h"
#include "app/ReplayRecorder.h"
#include "app/TutorialBot.h"
#include "content/GameContent.h"
#include "content/SoundsConfig.h"
#include "game/audio/SoundLibrary.h"
#include "game/audio/SoundType.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleMenu.h"
#include "game/battle/PauseMenu.h"
#include "game/core/G.h"
#include "game/core/SaveRecordJson.h"
#include "game/core/TutorialData.h"
#include "game/progression/UpgradeButton.h"
#include "game/progression/UpgradesWindow.h"
#include "tests/TempDir.h"
#include "tests/game/GameFixture.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace replaytest {

/// The content and the sounds as the game's executable loads them: which sounds exist decides
/// some of the random draws, so a replay plays back only with the sounds it was recorded with.
struct GameData {
    content::GameContent content;
    game::SoundLibrary sounds;
};

inline const GameData& Shipped() {
    static const GameData data = [] {
        const std::string dir = content::DefaultContentDir();
        content::ContentLoadResult loaded = content::LoadGameContent(dir, game::PlayableSoundTypeNames());
        if (!loaded.Ok()) throw std::runtime_error(loaded.error->ToString());
        content::SoundsLoadResult sounds = content::LoadSoundsConfig(
            (std::filesystem::path(dir) / content::SOUNDS_FILE).string(), game::PlayableSoundTypeNames());
        if (!sounds.Ok()) throw std::runtime_error(sounds.error->ToString());
        return GameData{std::move(*loaded.content), game::SoundLibrary::Load(*sounds.config)};
    }();
    return data;
}

/// A player's hands on one frame: what they press, and what the host reports.
struct Hands {
    engine::Engine& engine;
    app::GameSession& session;
    app::FocusPause& pause;
    double seconds; ///< real seconds since the session started
    int64_t frame;  ///< frames played so far

    void Key(engine::Key key) {
        engine.GetInput().PressKey(key);
        engine.GetInput().ReleaseKey(key);
    }
    /// A tap (press and release) at the centre of the button on the screen; false when it has none.
    bool Tap(const engine::Button* button) {
        if (!button || !button->IsInteractable()) return false;
        return app::TapCentreOf(engine, button->GetComponent<engine::RectTransform>());
    }
    void Focus(bool focused) {
        session.NoteFocus(focused);
        app::ApplyHostFocus(pause, focused);
    }
    game::UpgradesWindow* Cards() const {
        auto* window = engine.GetScene().FindObjectOfType<game::UpgradesWindow>();
        return window && window->IsShown() ? window : nullptr;
    }
    bool RunEnded() const {
        const game::G* g = game::G::I;
        return g && g->battleManager && g->battleManager->HasEnded();
    }
};

struct Scenario {
    std::string name;
    uint64_t seed = 6926;
    /// The save before the session starts (a fresh one when unset).
    std::function<void(engine::PrefsStore&)> save;
    /// The real seconds of frame n.
    std::function<float(int64_t)> delta = [](int64_t) { return 1.0f / 60.0f; };
    /// What the player does before frame n; returns false to stop.
    std::function<bool(Hands&)> play;
    int64_t maxFrames = 60 * 60;
};

/// Uneven frames as a window gives them: 25 to 144 per second, and a stall now and then.
inline float WindowDelta(int64_t frame) {
    uint32_t x = static_cast<uint32_t>(frame) * 2654435761u;
    x ^= x >> 15;
    if (frame % 97 == 96) return 0.25f;
    return 1.0f / (25.0f + static_cast<float>(x % 120));
}

/// Plays the scenario in a session on `dir` and returns the replay it recorded.
inline std::filesystem::path Record(const Scenario& scenario, const TempDir& dir,
                                    const content::GameContent& content = Shipped().content) {
    app::GameSession session(dir.Path(), scenario.seed, content, &Shipped().sounds);
    engine::Engine& engine = session.GetEngine();
    engine.GetLog().SetStderrEnabled(false);
    if (scenario.save) scenario.save(engine.Prefs());
    std::unique_ptr<app::ReplayRecorder> recording =
        app::StartRecording(session, dir.Path(), scenario.seed, content::DefaultContentDir(), std::nullopt);
    if (!recording) throw std::runtime_error("the recording did not start");
    const std::filesystem::path file = recording->File();
    app::FocusPause pause(engine.GetTime());
    session.Start();
    double seconds = 0.0;
    for (int64_t frame = 0; frame < scenario.maxFrames; ++frame) {
        Hands hands{engine, session, pause, seconds, frame};
        if (!scenario.play(hands)) break;
        const float delta = scenario.delta(frame);
        session.Frame(delta);
        seconds += delta;
    }
    app::StopRecording(session, recording);
    return file;
}

struct Playback {
    std::string divergence; ///< empty when it matched
    int64_t divergedFrame = -1;
    size_t checked = 0;
    int64_t frames = 0;
};

inline Playback Play(const app::Replay& replay, const content::GameContent& content = Shipped().content) {
    std::unique_ptr<app::GameSession> session = app::PlaybackSession(replay, content, &Shipped().sounds);
    app::ReplayChecker checker(replay);
    session->SetFrameHook(&checker);
    Playback result;
    result.frames = app::DriveReplay(*session, replay, checker);
    session->SetFrameHook(nullptr);
    result.divergence = checker.Divergence();
    result.divergedFrame = checker.DivergedFrame();
    result.checked = checker.Checked();
    return result;
}

/// The tutorial done and the menus seen: the save of a player who has played before.
inline void SeasonedPlayer(engine::PrefsStore& store, int world, int level) {
    game::PlayerData player;
    player.worldIndex = world;
    player.levelIndex = level;
    store.SetString("player_data", game::PlayerDataToJson(player));
    game::TutorialData tutorial{true, true, true, true, true};
    store.SetString("tutorial_data", game::TutorialDataToJson(tutorial));
}

/// The player's habits in a run: the card in `slot` by its key as soon as it shows, the boost
/// every two seconds.
inline void Habits(Hands& hands, int slot) {
    if (hands.Cards()) hands.Key(static_cast<engine::Key>(static_cast<int>(engine::Key::Num1) + slot));
    if (hands.frame % 120 == 60) hands.Key(engine::Key::Space);
}

/// The golden sessions: a first-level win with cards and boosts, a loss, a pause and a card
/// window held open, and a run at an uneven frame rate.
inline std::vector<Scenario> GoldenScenarios() {
    std::vector<Scenario> all;
    {
        Scenario s;
        s.name = "first-level-win";
        s.maxFrames = 60 * 120;
        s.play = [ended = -1.0](Hands& hands) mutable {
            if (hands.RunEnded() && ended < 0.0) ended = hands.seconds;
            if (ended >= 0.0) return hands.seconds < ended + 2.0; // the end menu shows
            Habits(hands, 0);
            return true;
        };
        all.push_back(s);
    }
    {
        Scenario s;
        s.name = "loss";
        s.seed = 17;
        s.maxFrames = 60 * 240;
        s.save = [](engine::PrefsStore& store) { SeasonedPlayer(store, 2, 4); };
        s.play = [ended = -1.0](Hands& hands) mutable {
            if (hands.RunEnded() && ended < 0.0) ended = hands.seconds;
            if (ended >= 0.0) return hands.seconds < ended + 2.0;
            const game::G* g = game::G::I;
            if (g && g->battleManager && !g->battleManager->IsRunning() && hands.frame % 30 == 0) {
                auto* menu = hands.engine.GetScene().FindObjectOfType<game::BattleMenu>();
                if (menu) hands.Tap(menu->startButton);
            }
            Habits(hands, 2);
            return true;
        };
        all.push_back(s);
    }
    {
        Scenario s;
        s.name = "pause-and-cards";
        s.seed = 99;
        s.play = [cardsSince = -1.0](Hands& hands) mutable {
            if (game::UpgradesWindow* cards = hands.Cards()) {
                if (cardsSince < 0.0) cardsSince = hands.seconds;
                // The window stays open two seconds, then a tap on the middle card.
                if (hands.seconds > cardsSince + 2.0 && cards->upgradeButtons.size() > 1 &&
                    cards->upgradeButtons[1])
                    hands.Tap(cards->upgradeButtons[1]->button);
                return true;
            }
            cardsSince = -1.0;
            if (hands.frame == 6 * 60) hands.Key(engine::Key::Escape);
            if (hands.frame == 8 * 60)
                if (auto* pause = hands.engine.GetScene().FindObjectOfType<game::PauseMenu>())
                    hands.Tap(pause->continueBtn);
            if (hands.frame == 10 * 60) hands.Focus(false);
            if (hands.frame == 11 * 60) hands.Focus(true);
            if (hands.frame % 120 == 60) hands.Key(engine::Key::Space);
            return hands.seconds < 16.0;
        };
        all.push_back(s);
    }
    {
        Scenario s;
        s.name = "uneven-frame-rate";
        s.seed = 4242;
        s.delta = WindowDelta;
        s.maxFrames = 60 * 60;
        s.play = [](Hands& hands) {
            Habits(hands, 1);
            return hands.seconds < 14.0;
        };
        all.push_back(s);
    }
    return all;
}

} // namespace replaytest
