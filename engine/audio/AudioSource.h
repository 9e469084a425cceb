#pragma once
// A sound emitter on an object (2D: no position or distance falloff). Play() starts the
// source's own clip, replacing what that clip was playing; PlayOneShot() adds a voice that
// overlaps everything else on the source. Stop() silences both. A source that is disabled,
// deactivated or destroyed stops as well.
//
// Sources play on real time: a paused game (time scale 0) keeps its music and sounds going.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <string>

namespace engine {

class AudioSystem;

class AudioSource : public Component {
  public:
    AudioSource() = default;
    explicit AudioSource(AudioClipPtr clip) : _clip(std::move(clip)) {}

    /// Mixer group the source plays into; empty plays at full mixer gain.
    std::string outputGroup;
    /// Applies from the next Play().
    bool loop = false;
    /// Play() whenever the source becomes active and enabled.
    bool playOnEnable = false;

    const AudioClipPtr& Clip() const { return _clip; }
    /// A different clip stops the one playing (one-shots go on).
    void SetClip(AudioClipPtr clip);
    float Volume() const { return _volume; }
    /// Clamped to 0..1; reaches the voices that are playing at once (fades).
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    /// Playback speed, 0 or more; applies from the next Play() or PlayOneShot().
    void SetPitch(float pitch);

    /// Starts Clip() from its beginning; logs and does nothing without a clip or while the
    /// source is inactive.
    void Play();
    /// Stops the clip and every one-shot of this source.
    void Stop();
    /// Plays the clip once at Volume() × volumeScale, overlapping whatever plays.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

    /// The source's own clip is playing (one-shots do not count).
    bool IsPlaying() const;
    /// Seconds into the source's own clip; 0 when it is not playing.
    float Time() const;
    /// Voices of this source still sounding, one-shots included.
    int VoiceCount() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    AudioSystem& System() const;
    bool CanPlay(const AudioClipPtr& clip, const char* what) const;

    AudioClipPtr _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    uint64_t _key = 0;      // this source's voices in the AudioSystem; 0 until it first plays
    VoiceId _mainVoice = 0; // the voice of Play(), 0 when none
};

} // namespace engine
