#pragma once
// The music and sound-effect volumes: linear levels in (0, 1] kept in the save store under
// "Music" and "Sound", applied to the mixer parameters of the same names in decibels. One
// instance lives for the whole application; a later copy (every load of the game scene
// builds one) removes itself.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/audio/MixerGroup.h"

#include <string>

namespace engine {
class AudioMixer;
}

namespace game {

class AudioManager : public engine::Component {
  public:
    /// The surviving instance; empty before the first one is created.
    inline static engine::WeakRef<AudioManager> instance;

    engine::AudioMixer* audioMixer = nullptr; ///< designer-set; the engine's mixer when left empty

    void OnCreate() override;
    void OnStart() override;

    /// Sets the group's mixer parameter to 20 × log10(value) dB and stores value.
    void SetVolume(float value, MixerGroup mixerGroup);
    /// The stored level, 1 when none is stored; a damaged value is clamped into 0..1.
    float GetSavedValue(MixerGroup mixerGroup) const;
    static float ValueToAudioVolume(float value);
    static std::string GetMixerGroupName(MixerGroup mixerGroup) { return MixerGroupName(mixerGroup); }

    /// Adds the groups "Music" and "Sound" to a mixer, each attenuated by the parameter of its
    /// name (the scene's audio set-up calls it once).
    static void SetUpMixer(engine::AudioMixer& mixer);

  private:
    /// A stored level that is not a number from 0 to 1 is kept aside with a warning.
    void ReportDamagedVolume(MixerGroup mixerGroup);

    bool _duplicate = false; // removing itself at the end of the frame
};

} // namespace game
