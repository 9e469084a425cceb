#pragma once
// The sound effects: a registry of sound assets and one static entry point any part of the
// game calls with a sound type. Each request draws one of the type's variants at random;
// short sounds play as overlapping one-shots, throttled per asset; long sounds (loops,
// jingles) take over the shared source.
//
// The registry and the shared source are static and replaced whenever a manager starts, so
// they outlive a scene load; the shared source is held weakly and a request made while it is
// gone plays nothing.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/audio/Sound.h"

#include <vector>

namespace engine {
class AudioSource;
class Random;
} // namespace engine

namespace game {

class SoundManager : public engine::Component {
  public:
    std::vector<Sound> sounds;                       ///< designer-set
    engine::AudioSource* sceneAudioSource = nullptr; ///< designer-set; becomes the shared source

    inline static std::vector<SoundWithDelay> staticSounds;
    inline static engine::WeakRef<engine::AudioSource> audioSource;

    /// Builds the registry: one throttle record (last played 0) per asset, in order.
    void OnStart() override;

    /// Plays one variant of the type: a long one on the shared source, a short one as a
    /// one-shot on ownAudioSource (or the shared source) when its throttle allows or force is
    /// set. None is ignored; a type without a playable asset logs "Sound: <type> not found".
    static void PlaySound(SoundType soundType, engine::AudioSource* ownAudioSource = nullptr,
                          bool force = false);
    /// Stops the shared source when it plays the clip of the variant this call draws.
    static void StopSound(SoundType soundType);

    /// Shuffles the registry and returns its first entry of the type with a clip.
    static SoundWithDelay* GetSound(SoundType soundType, engine::Random& random);
    /// A delay of 0 always allows; otherwise allows (and records now) only when now is past
    /// lastTimePlayed + delay.
    static bool CanPlaySound(SoundWithDelay& sound, float now);
};

} // namespace game
