#pragma once
// A sound asset of the registry and its throttle record.
#include "engine/audio/AudioClip.h"
#include "game/audio/SoundType.h"

namespace game {

struct Sound {
    SoundType type = SoundType::None; // several assets of one type are variants of it
    engine::AudioClipPtr clip;        // an asset without a clip is never chosen
    float delay = 0.0f;               // seconds between two plays of this asset, 0 = no limit
    float volume = 1.0f;              // scale of a one-shot play
    bool isLong = false;              // plays on the shared source, replacing it; never throttled
};

struct SoundWithDelay {
    Sound sound;
    float lastTimePlayed = 0.0f; // seconds of game time
};

} // namespace game
