/*
 * Tests the sound and music settings parser on texts held in memory. File() builds a small valid
 * document, and most broken rows swap one fragment of it, so the reported path should lead to that
 * fragment. The same document, unbroken, then shows which defaults are filled in. Note names are
 * tested on their own through NoteFrequency, against known pitches and a list of malformed names.
 */
#include "content/SoundsConfig.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace content;

namespace {

// The sound types the parser is told about. Their order shows in the expected message "(known:
// MenuButtonClick, Hit)", and None is refused because it is not listed.
const std::vector<std::string> TYPES{"MenuButtonClick", "Hit"};

// The smallest file that loads; cases below break one piece of it.
std::string File(const std::string& sound,
                 const std::string& voice = R"({"instrument": "beep", "pattern": "x."})",
                 const std::string& steps = "4") {
    // The arguments are pasted in as raw JSON, which lets a row pass a fragment that is wrong in
    // any way. The sound always lands at $.sounds[0] and the voice at $.music.mainMenu.voices[0].
    // With the defaults, the two steps of "x." fill the 4-step track twice.
    return R"({"sounds": [)" + sound + R"(],
              "instruments": {"beep": {}},
              "music": {"mainMenu": {"steps": )" +
           steps + R"(, "voices": [)" + voice + R"(]},
                        "gameplay": [{"voices": [{"instrument": "beep", "notes": "A4 _ . C5"}]}],
                        "boss": {"voices": [{"instrument": "beep", "pattern": "x"}]}}})";
}

// Used by the rows whose fault lies in the music, so that the sound gives the parser nothing to
// stop at first.
constexpr const char* GOOD_SOUND = R"({"type": "Hit", "synth": {"waveform": "noise"}})";

struct BrokenCase {
    const char* name;
    // An owning string, unlike the other members, because File() builds most of the texts at run
    // time.
    std::string text;
    const char* path;
    const char* message; // a fragment
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenSounds : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenSounds, NamesFilePathAndProblem) {
    // "sounds.json" is a label that must come back in error->file; the test writes no such file.
    const SoundsLoadResult result = ParseSoundsConfig(GetParam().text, "sounds.json", TYPES);
    ASSERT_FALSE(result.Ok());
    ASSERT_TRUE(result.error.has_value());
    EXPECT_EQ(result.error->file, "sounds.json");
    EXPECT_EQ(result.error->path, GetParam().path);
    EXPECT_NE(result.error->message.find(GetParam().message), std::string::npos) << result.error->message;
}

// Steps in messages count from one: in "A4 . _ ." the hold is step 3 and follows a rest, so there
// is no note to extend. UnevenPattern fails as 3 does not divide 4, while the one-step pattern "x"
// divides any length and lets the step count rows reach their own limit. 4000 steps pass the 4096
// limit, but at more than 0.03 s a step they run past 120 s. InstrumentNamedTwice has no music at
// all, yet the repeated key is what must be reported.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenSounds,
    testing::Values(
        BrokenCase{"Malformed", "{\"sounds\": [", "$", "malformed JSON"},
        BrokenCase{"UnknownType", File(R"({"type": "Boom", "synth": {}})"), "$.sounds[0].type",
                   "unknown sound type \"Boom\" (known: MenuButtonClick, Hit)"},
        BrokenCase{"NoneType", File(R"({"type": "None", "synth": {}})"), "$.sounds[0].type",
                   "unknown sound type"},
        BrokenCase{"MissingSynth", File(R"({"type": "Hit"})"), "$.sounds[0]", "missing member \"synth\""},
        BrokenCase{"UnknownWaveform", File(R"({"type": "Hit", "synth": {"waveform": "pulse"}})"),
                   "$.sounds[0].synth.waveform", "unknown waveform \"pulse\""},
        BrokenCase{"EnvelopeTooLong",
                   File(R"({"type": "Hit", "synth": {"duration": 0.1, "envelope": {"attack": 0.2}}})"),
                   "$.sounds[0].synth.envelope", "longer than the duration"},
        BrokenCase{"PitchAboveHearing", File(R"({"type": "Hit", "synth": {"pitchStart": 90000}})"),
                   "$.sounds[0].synth.pitchStart", "must be at most"},
        BrokenCase{"IsLongNotBool", File(R"({"type": "Hit", "isLong": 1, "synth": {}})"),
                   "$.sounds[0].isLong", "expected true or false"},
        BrokenCase{"Misspelt", File(R"({"type": "Hit", "synth": {"gian": 0.5}})"), "$.sounds[0].synth",
                   "unknown member \"gian\""},
        BrokenCase{"UnknownInstrument", File(GOOD_SOUND, R"({"instrument": "drum", "pattern": "x"})"),
                   "$.music.mainMenu.voices[0].instrument", "unknown instrument \"drum\" (known: beep)"},
        BrokenCase{"BadNote", File(GOOD_SOUND, R"({"instrument": "beep", "notes": "A4 H4"})"),
                   "$.music.mainMenu.voices[0].notes", "step 2: \"H4\" is not a note"},
        BrokenCase{"HoldAfterRest", File(GOOD_SOUND, R"({"instrument": "beep", "notes": "A4 . _ ."})"),
                   "$.music.mainMenu.voices[0].notes", "step 3: \"_\" holds no note"},
        BrokenCase{"UnevenPattern", File(GOOD_SOUND, R"({"instrument": "beep", "pattern": "x.x"})"),
                   "$.music.mainMenu.voices[0].pattern",
                   "3 steps do not repeat evenly into the track's 4 steps"},
        BrokenCase{"NotesAndPattern",
                   File(GOOD_SOUND, R"({"instrument": "beep", "pattern": "x", "notes": "A4"})"),
                   "$.music.mainMenu.voices[0]", "either \"notes\" or \"pattern\""},
        BrokenCase{
            "InstrumentNamedTwice",
            R"({"sounds": [{"type": "Hit", "synth": {}}], "instruments": {"beep": {}, "beep": {"gain": 0.2}}})",
            "$.instruments.beep", "the key is given twice"},
        BrokenCase{"TwoBillionSteps",
                   File(GOOD_SOUND, R"({"instrument": "beep", "pattern": "x"})", "2000000000"),
                   "$.music.mainMenu.steps", "must be at most 4096"},
        BrokenCase{"EndlessTrack", File(GOOD_SOUND, R"({"instrument": "beep", "pattern": "x"})", "4000"),
                   "$.music.mainMenu", "more than 120 s"},
        BrokenCase{"NoGameplayMusic",
                   R"({"sounds": [{"type": "Hit", "synth": {}}], "instruments": {"beep": {}},
                       "music": {"mainMenu": {"voices": [{"instrument": "beep", "pattern": "x"}]},
                                 "gameplay": [], "boss": {}}})",
                   "$.music.gameplay", "no gameplay music"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

} // namespace

TEST(SoundsConfig, ReadsTheSmallestFileWithDefaults) {
    const SoundsLoadResult result = ParseSoundsConfig(File(GOOD_SOUND), "sounds.json", TYPES);
    // The config is dereferenced right after this, so a failed load has to end the test here.
    ASSERT_TRUE(result.Ok()) << result.error->ToString();
    const SoundsConfig& config = *result.config;
    ASSERT_EQ(config.sounds.size(), 1u);
    EXPECT_EQ(config.sounds[0].type, "Hit");
    EXPECT_EQ(config.sounds[0].synth.waveform, Waveform::Noise);
    EXPECT_EQ(config.sounds[0].volume, 1.0f);
    EXPECT_FALSE(config.sounds[0].isLong);
    EXPECT_EQ(config.gameplayMusics.size(), 1u);
    // The notes text is split at its spaces into one entry per step, with holds and rests kept as
    // entries of their own.
    EXPECT_EQ(config.gameplayMusics[0].voices[0].notes, (std::vector<std::string>{"A4", "_", ".", "C5"}));
}

// In equal temperament a semitone multiplies the pitch by 2^(1/12), counted from A4 = 440 Hz. C4
// lies 9 semitones below, 440 * 2^(-9/12) = 261.63, and C-1 lies 69 below, which gives 8.18. C#
// and Db are the same semitone, so they must agree.
TEST(SoundsConfig, NoteNamesGiveEqualTemperedPitches) {
    EXPECT_FLOAT_EQ(*NoteFrequency("A4"), 440.0f);
    EXPECT_FLOAT_EQ(*NoteFrequency("A5"), 880.0f);
    EXPECT_NEAR(*NoteFrequency("C4"), 261.63f, 0.01f);
    EXPECT_FLOAT_EQ(*NoteFrequency("C#4"), *NoteFrequency("Db4"));
    EXPECT_NEAR(*NoteFrequency("C-1"), 8.18f, 0.01f);
    // Each name breaks the pattern of capital letter, optional # or b, then octave: a missing
    // octave, a letter outside A to G, a two-digit octave, a lower-case letter, a wrong accidental
    // or a trailing space.
    for (const char* bad : {"", "A", "H4", "A10", "A#", "a4", "Ax4", "A4 "})
        EXPECT_FALSE(NoteFrequency(bad)) << bad;
}
