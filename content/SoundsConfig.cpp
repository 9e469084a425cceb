/*
 * Turns JSON text or a JSON file into a checked sounds config: synthesised clips, named
 * instruments and the music tracks that use them. Both entry points parse the document and hand it
 * to ReadSounds, which walks down it with one ObjectReader per object; the helpers take the
 * members, check them and finish the object, except that ReadSynthMembers leaves finishing to its
 * caller. Instruments are read before music, because ReadVoice looks its instrument up in the
 * config filled so far. The first problem throws, and the entry points turn the exception into the
 * result's error.
 */
#include "content/SoundsConfig.h"

#include "content/JsonReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <utility>

namespace content {

namespace {

// WaveformName searches this table by value and ReadWaveform by text. A new waveform needs a row,
// a larger array size and a mention in the message of ReadWaveform.
constexpr std::array<std::pair<Waveform, const char*>, 5> WAVEFORMS{{
    {Waveform::Sine, "sine"},
    {Waveform::Square, "square"},
    {Waveform::Saw, "saw"},
    {Waveform::Triangle, "triangle"},
    {Waveform::Noise, "noise"},
}};

// Bounds that keep a typo from rendering minutes of audio or pitches nobody can hear.
constexpr float MAX_CLIP_SECONDS = 10.0f;
// Applies to the loop length that ReadTrack works out from steps and tempo, as no member gives it
// in seconds.
constexpr float MAX_TRACK_SECONDS = 120.0f;
constexpr float MAX_PITCH = 20000.0f;

std::string Join(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// The lower bound of Float includes 0, so zero is turned away here in a second step. ReadTrack
// divides by the tempo it gets from here and relies on that.
float Positive(ObjectReader& reader, const std::string& key, float defaultValue, float maxValue) {
    const float value = reader.Float(key, defaultValue, 0.0f);
    if (value <= 0.0f) reader.Fail(reader.PathOf(key), "must be greater than 0");
    if (value > maxValue)
        reader.Fail(reader.PathOf(key), fmt::format("must be at most {}, found {}", maxValue, value));
    return value;
}

// Float guards the lower bound and this check the upper one, so 0 passes; a caller that cannot
// take 0 tests for it, as ReadSynthMembers does with the gain.
float Level(ObjectReader& reader, const std::string& key, float defaultValue) {
    const float value = reader.Float(key, defaultValue, 0.0f);
    if (value > 1.0f)
        reader.Fail(reader.PathOf(key), fmt::format("must be between 0 and 1, found {}", value));
    return value;
}

// An absent member yields the default's own name, so given and default values take the same way
// through the table. The match is exact: "Sine" is rejected. Fail does not return, so nothing
// needs to follow it.
Waveform ReadWaveform(ObjectReader& reader, const std::string& key, Waveform defaultValue) {
    const std::string name = reader.String(key, WaveformName(defaultValue));
    for (const auto& [waveform, text] : WAVEFORMS)
        if (name == text) return waveform;
    reader.Fail(reader.PathOf(key),
                fmt::format("unknown waveform \"{}\" (known: sine, square, saw, triangle, noise)", name));
}

Envelope ReadEnvelope(ObjectReader reader) {
    Envelope envelope;
    // Seconds each; together they fit in the clip's duration (checked by the caller).
    envelope.attack = reader.Float("attack", envelope.attack, 0.0f, MAX_CLIP_SECONDS);
    envelope.decay = reader.Float("decay", envelope.decay, 0.0f, MAX_CLIP_SECONDS);
    envelope.sustain = Level(reader, "sustain", envelope.sustain);
    envelope.release = reader.Float("release", envelope.release, 0.0f, MAX_CLIP_SECONDS);
    reader.Finish();
    return envelope;
}

Partial ReadPartial(ObjectReader reader) {
    Partial partial;
    partial.waveform = ReadWaveform(reader, "waveform", partial.waveform);
    partial.ratio = Positive(reader, "ratio", partial.ratio, 64.0f);
    partial.gain = reader.Float("gain", partial.gain, 0.0f, 4.0f); // relative to the base waveform
    reader.Finish();
    return partial;
}

// Reads the synthesis members of an object that may hold others too (the caller finishes it).
SynthConfig ReadSynthMembers(ObjectReader& reader) {
    SynthConfig synth;
    synth.waveform = ReadWaveform(reader, "waveform", synth.waveform);
    synth.pitchStart = Positive(reader, "pitchStart", synth.pitchStart, MAX_PITCH);
    // Without a pitchEnd the pitch stays level: the default is the pitchStart just read, not the
    // struct's own value, so a pitchStart of 440 alone gives 440 at both ends. The two reads must
    // keep this order.
    synth.pitchEnd = Positive(reader, "pitchEnd", synth.pitchStart, MAX_PITCH);
    synth.duration = Positive(reader, "duration", synth.duration, MAX_CLIP_SECONDS);
    synth.gain = Level(reader, "gain", synth.gain);
    if (synth.gain <= 0.0f)
        reader.Fail(reader.PathOf("gain"), "must be greater than 0: a silent clip is a mistake");
    if (reader.Has("envelope")) synth.envelope = ReadEnvelope(reader.Object("envelope"));
    const Envelope& e = synth.envelope;
    // Also tests the default envelope when the member is absent, and needs the duration read
    // above. For example, 0.1 + 0.1 + 0.2 s does not fit into a duration of 0.3 s.
    if (e.attack + e.decay + e.release > synth.duration)
        reader.Fail(reader.PathOf("envelope"),
                    fmt::format("attack + decay + release ({} s) is longer than the duration ({} s)",
                                e.attack + e.decay + e.release, synth.duration));
    // Partials are optional: with no message for an empty array, an absent member leaves the list
    // as it is.
    reader.Array("partials", [&](const nlohmann::json& value, const std::string& path) {
        synth.partials.push_back(ReadPartial(ObjectReader(value, reader.File(), path)));
    });
    synth.seed = reader.Int("seed", synth.seed); // any whole number: it only picks the noise
    return synth;
}

SoundConfig ReadSound(ObjectReader reader, const std::vector<std::string>& soundTypes) {
    SoundConfig sound;
    sound.type = reader.String("type", "");
    // "None" is refused even when the caller's list contains it.
    if (sound.type == "None" ||
        std::find(soundTypes.begin(), soundTypes.end(), sound.type) == soundTypes.end())
        reader.Fail(reader.PathOf("type"),
                    fmt::format("unknown sound type \"{}\" (known: {})", sound.type, Join(soundTypes)));
    sound.delay = reader.Float("delay", sound.delay, 0.0f, 10.0f); // seconds between two plays
    sound.volume = reader.Float("volume", sound.volume, 0.0f, 4.0f);
    sound.isLong = reader.Bool("isLong", sound.isLong);
    ObjectReader synth = reader.Object("synth");
    sound.synth = ReadSynthMembers(synth);
    synth.Finish();
    reader.Finish();
    return sound;
}

// Splits at any run of whitespace, so steps can be lined up with extra spaces. Blank text gives no
// tokens, which ReadVoice reports as empty.
std::vector<std::string> SplitSteps(const std::string& text) {
    std::vector<std::string> tokens;
    std::istringstream in(text);
    std::string token;
    while (in >> token)
        tokens.push_back(token);
    return tokens;
}

// A voice is either notes, with one token per step, or a pattern, with one character per step. The
// config must already hold the instruments, and steps is the length of the whole track.
MusicVoice ReadVoice(ObjectReader reader, const SoundsConfig& config, int steps) {
    MusicVoice voice;
    voice.instrument = reader.String("instrument", "");
    if (!config.instruments.contains(voice.instrument)) {
        std::vector<std::string> names;
        for (const auto& [name, synth] : config.instruments)
            names.push_back(name);
        reader.Fail(reader.PathOf("instrument"),
                    fmt::format("unknown instrument \"{}\" (known: {})", voice.instrument, Join(names)));
    }
    voice.gain = reader.Float("gain", voice.gain, 0.0f, 4.0f);
    const bool hasNotes = reader.Has("notes");
    // Equal answers mean that both members are present or both are absent.
    if (hasNotes == reader.Has("pattern"))
        reader.Fail(reader.Path(), "a voice needs either \"notes\" or \"pattern\", not both or neither");
    size_t length = 0;
    std::string lengthKey;
    if (hasNotes) {
        lengthKey = "notes";
        voice.notes = SplitSteps(reader.String("notes", ""));
        for (size_t i = 0; i < voice.notes.size(); ++i) {
            const std::string& token = voice.notes[i];
            if (token == ".") continue;
            // A hold carries on the step before it: "A4 _ _" passes, "_ A4" and "A4 . _" do not.
            // Looking one token back is enough, since an earlier hold has already passed this
            // test.
            if (token == "_") {
                if (i == 0 || voice.notes[i - 1] == ".")
                    reader.Fail(reader.PathOf("notes"), fmt::format("step {}: \"_\" holds no note", i + 1));
                continue;
            }
            // Only the validity of the note counts here; the frequency is dropped and the voice
            // keeps the token as text.
            if (!NoteFrequency(token))
                reader.Fail(reader.PathOf("notes"),
                            fmt::format("step {}: \"{}\" is not a note (like A4, C#5 or Bb2), \"_\" or \".\"",
                                        i + 1, token));
        }
        length = voice.notes.size();
    } else {
        lengthKey = "pattern";
        voice.pattern = reader.String("pattern", "");
        // Spaces only group the hits: "x... x..." counts as 8 steps. They must go before the
        // character check and the length, which would otherwise see them.
        std::erase(voice.pattern, ' ');
        if (voice.pattern.find_first_not_of("x.") != std::string::npos)
            reader.Fail(reader.PathOf("pattern"), "a pattern holds only \"x\" (a hit) and \".\" (silence)");
        length = voice.pattern.size();
    }
    // Must come before the remainder below, which would divide by zero.
    if (length == 0) reader.Fail(reader.PathOf(lengthKey), "is empty");
    // A shorter voice repeats until the loop is full: 8 steps fit a track of 32, but 6 do not, as
    // 2 would be left over.
    if (static_cast<size_t>(steps) % length != 0)
        reader.Fail(reader.PathOf(lengthKey),
                    fmt::format("{} steps do not repeat evenly into the track's {} steps", length, steps));
    reader.Finish();
    return voice;
}

MusicTrackConfig ReadTrack(ObjectReader reader, const SoundsConfig& config) {
    MusicTrackConfig track;
    track.tempo = Positive(reader, "tempo", track.tempo, 400.0f);
    track.stepsPerBeat = reader.Int("stepsPerBeat", track.stepsPerBeat, 1, 16);
    track.steps = reader.Int("steps", track.steps, 1, 4096); // the loop's length in steps
    // Steps over stepsPerBeat gives beats, and 60 over tempo the seconds of one beat: 64 steps at
    // tempo 120 with 4 per beat last 64 × 60 / 120 / 4 = 8 s. Both divisors were checked to be
    // above 0.
    const float seconds =
        static_cast<float>(track.steps) * 60.0f / track.tempo / static_cast<float>(track.stepsPerBeat);
    if (seconds > MAX_TRACK_SECONDS)
        reader.Fail(reader.Path(),
                    fmt::format("the loop lasts {} s, more than {} s", seconds, MAX_TRACK_SECONDS));
    reader.Array(
        "voices",
        [&](const nlohmann::json& value, const std::string& path) {
            track.voices.push_back(ReadVoice(ObjectReader(value, reader.File(), path), config, track.steps));
        },
        "the track has no voices");
    reader.Finish();
    return track;
}

// The readers keep references into the document, so it must live until this returns; the temporary
// that the entry points pass does.
SoundsConfig ReadSounds(const nlohmann::json& document, const std::string& file,
                        const std::vector<std::string>& soundTypes) {
    ObjectReader reader(document, file, "$");
    SoundsConfig config;
    reader.Array(
        "sounds",
        [&](const nlohmann::json& value, const std::string& path) {
            config.sounds.push_back(ReadSound(ObjectReader(value, file, path), soundTypes));
        },
        "there are no sounds");
    ObjectReader instruments = reader.Object("instruments");
    // Instrument names are free, so they come from the raw document. Each value is still fetched
    // through the reader, which marks it as read; otherwise Finish would reject it as unknown.
    for (const auto& [name, value] : document.at("instruments").items()) {
        ObjectReader instrument = instruments.Object(name);
        config.instruments[name] = ReadSynthMembers(instrument);
        instrument.Finish();
    }
    instruments.Finish();
    ObjectReader music = reader.Object("music");
    config.mainMenuMusic = ReadTrack(music.Object("mainMenu"), config);
    music.Array(
        "gameplay",
        [&](const nlohmann::json& value, const std::string& path) {
            config.gameplayMusics.push_back(ReadTrack(ObjectReader(value, file, path), config));
        },
        "there is no gameplay music: the run needs at least one track");
    config.bossMusic = ReadTrack(music.Object("boss"), config);
    music.Finish();
    reader.Finish();
    return config;
}

} // namespace

const char* WaveformName(Waveform waveform) {
    for (const auto& [value, name] : WAVEFORMS)
        if (value == waveform) return name;
    return "?";
}

// Takes a capital A to G, an optional "#" or "b" and an octave from -1 to 9, so the length runs
// from 2 ("A4") to 4 ("C#-1"). Anything else gives nullopt.
std::optional<float> NoteFrequency(const std::string& name) {
    static constexpr std::array<int, 7> SEMITONES{9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (name.size() < 2 || name.size() > 4 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = SEMITONES[static_cast<size_t>(name[0] - 'A')];
    size_t i = 1;
    if (name[i] == '#')
        ++semitone, ++i;
    else if (name[i] == 'b')
        --semitone, ++i;
    // For "A#" nothing is left and the text is empty, which the check below rejects; std::stoi
    // therefore sees only a valid octave and cannot throw.
    const std::string octaveText = name.substr(i);
    if (octaveText != "-1" && (octaveText.size() != 1 || octaveText[0] < '0' || octaveText[0] > '9'))
        return std::nullopt;
    const int octave = std::stoi(octaveText);
    // Twelve semitones per octave, with C-1 at 0: A4 is 5 × 12 + 9 = 69, the 440 Hz reference, and
    // C4 is 60, about 261.6 Hz. An accidental may cross the octave: Cb4 is 59, the same as B3.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// The config is assigned only after the whole document has been read, so on an error it keeps its
// initial state. Exceptions other than ContentException pass through to the caller.
SoundsLoadResult ParseSoundsConfig(const std::string& text, const std::string& file,
                                   const std::vector<std::string>& soundTypes) {
    SoundsLoadResult result;
    try {
        result.config = ReadSounds(ParseJsonText(text, file), file, soundTypes);
    } catch (const ContentException& e) {
        result.error = e.Error();
    }
    return result;
}

// Works as ParseSoundsConfig does, but a file that is missing also ends up in the result's error,
// since ReadJsonFile is called inside the try.
SoundsLoadResult LoadSoundsConfig(const std::string& file, const std::vector<std::string>& soundTypes) {
    SoundsLoadResult result;
    try {
        result.config = ReadSounds(ReadJsonFile(file), file, soundTypes);
    } catch (const ContentException& e) {
        result.error = e.Error();
    }
    return result;
}

} // namespace content
