#pragma once
// The parameters every sound of the game is synthesised from (sounds.json): the effects with
// their playback settings, the instruments of the music, and the music tracks as step
// sequences. The repository holds no audio files; the game renders these at start.
#include "content/GameContent.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace content {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

const char* WaveformName(Waveform waveform);

/// Attack, decay and release in seconds, sustain as a level in [0, 1].
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
};

/// A further oscillator layered over the main one, at `ratio` × its pitch.
struct Partial {
    Waveform waveform = Waveform::Sine;
    float ratio = 2.0f;
    float gain = 0.5f; // relative to the main oscillator
};

/// One synthesised clip. The pitch slides exponentially from pitchStart to pitchEnd over the
/// duration; for noise the pitch is the rate at which new random values are drawn.
struct SynthConfig {
    Waveform waveform = Waveform::Sine;
    float pitchStart = 440.0f; // Hz
    float pitchEnd = 440.0f;   // Hz
    float duration = 0.2f;     // seconds
    float gain = 0.5f;         // peak level in (0, 1]
    Envelope envelope;
    std::vector<Partial> partials;
    int seed = 1; // noise sequence
};

/// A sound asset: which game sound it is, how it plays, and the clip it is made from.
struct SoundConfig {
    std::string type;   // a sound type name, e.g. "Hit"; several entries of one type are variants
    float delay = 0.0f; // seconds between two plays of this entry, 0 = no limit
    float volume = 1.0f;
    bool isLong = false; // plays on the shared source and replaces what it plays
    SynthConfig synth;
};

/// One line of a music track, repeated to fill the track. With notes, every step is a note name
/// ("A4", "C#5", "Bb2"), "_" holding the note before it or "." for silence, and the instrument's
/// pitch follows the notes. With a pattern, every "x" plays the instrument as it is.
struct MusicVoice {
    std::string instrument;
    std::vector<std::string> notes; // one token per step; empty for a pattern voice
    std::string pattern;            // "x" and "." per step; empty for a note voice
    float gain = 1.0f;
};

struct MusicTrackConfig {
    float tempo = 120.0f; // beats per minute
    int stepsPerBeat = 4;
    int steps = 16; // length of the loop
    std::vector<MusicVoice> voices;
};

struct SoundsConfig {
    std::vector<SoundConfig> sounds;
    std::map<std::string, SynthConfig> instruments;
    MusicTrackConfig mainMenuMusic;
    std::vector<MusicTrackConfig> gameplayMusics; // never empty once loaded
    MusicTrackConfig bossMusic;
};

struct SoundsLoadResult {
    std::optional<SoundsConfig> config;
    std::optional<ContentError> error;

    bool Ok() const { return config.has_value(); }
};

constexpr const char* SOUNDS_FILE = "sounds.json";

/// Reads and checks a sounds file; soundTypes are the type names an entry may use.
SoundsLoadResult LoadSoundsConfig(const std::string& file, const std::vector<std::string>& soundTypes);
/// The same for text already in memory (file only names it in messages).
SoundsLoadResult ParseSoundsConfig(const std::string& text, const std::string& file,
                                   const std::vector<std::string>& soundTypes);

/// Frequency in Hz of a note name: a letter A-G, an optional "#" or "b", an octave -1..9
/// ("A4" is 440 Hz). None for anything else.
std::optional<float> NoteFrequency(const std::string& name);

} // namespace content
