/*
 * Builds a volume fade from a getter and a setter that refer to the source, with the source's
 * object as the tween's target.
 */
#include "engine/audio/AudioTweens.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

namespace engine {

TweenHandle AudioTweens::Volume(AudioSource& source, float to, float duration) {
    return source.GetEngine()
        .Tweens()
        .FloatTo([&source] { return source.Volume(); }, [&source](float v) { source.SetVolume(v); }, to,
                 duration)
        .SetTarget(source.Object());
}

} // namespace engine
