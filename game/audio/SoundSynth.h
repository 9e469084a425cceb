#pragma once
// Renders the game's sounds from their parameters (content/sounds.json): mono float PCM at
// 44100 Hz in [-1, 1]. The same parameters always give the same samples, noise included.
#include "content/SoundsConfig.h"

#include <map>
#include <string>
#include <vector>

namespace game {

class SoundSynth {
  public:
    static constexpr int SAMPLE_RATE = 44100;

    /// One clip as its parameters describe it.
    static std::vector<float> Render(const content::SynthConfig& synth);
    /// The synth as a note of `frequency` Hz lasting `seconds`; a pitch slide keeps its ratio
    /// and an envelope longer than the note is shortened to fit it.
    static std::vector<float> RenderNote(const content::SynthConfig& synth, float frequency, float seconds);
    /// One loop of a track. Hits and notes that run past the end wrap to the start, so the loop
    /// repeats without a seam; a mix louder than full scale is scaled down as a whole.
    static std::vector<float> RenderTrack(const content::MusicTrackConfig& track,
                                          const std::map<std::string, content::SynthConfig>& instruments);
    /// Seconds of one loop of a track.
    static double TrackSeconds(const content::MusicTrackConfig& track);
    /// How many samples Render and RenderTrack make, without rendering them.
    static size_t FrameCount(const content::SynthConfig& synth);
    static size_t TrackFrameCount(const content::MusicTrackConfig& track);
};

} // namespace game
