#include "engine/audio/AudioTweens.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(AudioTweens, VolumeFadesOutThenInAndStopsWithItsSource) {
    Engine engine;
    engine.GetLog().SetStderrEnabled(false);
    GameObject& speaker = engine.GetScene().CreateObject("music");
    AudioSource& source = speaker.AddComponent<AudioSource>();
    // Swap tracks: down to silence, then back up to the music volume.
    AudioTweens::Volume(source, 0.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&source] {
        AudioTweens::Volume(source, 0.8f, 0.25f).SetEase(Ease::Linear);
    });
    engine.Frame(0.125f);
    EXPECT_FLOAT_EQ(source.Volume(), 0.5f);
    engine.Frame(0.125f);
    EXPECT_FLOAT_EQ(source.Volume(), 0.0f);
    engine.Frame(0.125f);
    EXPECT_FLOAT_EQ(source.Volume(), 0.4f);
    speaker.Destroy();
    engine.Frame(0.125f); // destroyed at the end of this frame
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
}
