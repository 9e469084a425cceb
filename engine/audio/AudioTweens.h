#pragma once
// Tweens of the audio model. Tied to the source's object, like every component tween.
//
//     AudioTweens::Volume(music, 0.0f, 0.3f).OnComplete([&] { ... });
#include "engine/tween/TweenHandle.h"

namespace engine {

class AudioSource;

class AudioTweens {
  public:
    AudioTweens() = delete;

    /// Volume (0..1) of a source; reaches the voices that are playing, so this is a fade.
    static TweenHandle Volume(AudioSource& source, float to, float duration);
};

} // namespace engine
