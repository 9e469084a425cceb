/*
 * Turns the tutorial file into a TutorialConfig and maps stages to their names and back.
 * ReadTutorial walks the document from the top, ReadSequence handles one stage and ReadStep one
 * step, each with a reader that carries its own path, so a message points at the exact spot.
 * Single values are read first and the rules that tie several of them together are checked
 * afterwards. The first failure ends the load, so a caller never receives a half-read tutorial.
 */
#include "content/TutorialContent.h"

#include "content/JsonReader.h"

#include <algorithm>
#include <array>
#include <fmt/ranges.h>
#include <fmt/format.h>
#include <utility>

namespace content {

namespace {

// The one list behind TutorialStageName, ParseTutorialStage and TutorialStageNames, whose order it
// also sets. A new stage needs an entry here and a larger array size; a size above the number of
// entries would leave a null name that the parser then compares with.
constexpr std::array<std::pair<TutorialStage, const char*>, 4> STAGES = {{
    {TutorialStage::DrillMenu, "DrillMenu"},
    {TutorialStage::WeaponsMenu, "WeaponsMenu"},
    {TutorialStage::StartBattle, "StartBattle"},
    {TutorialStage::DrillBoost, "DrillBoost"},
}};

/// Code points of UTF-8 text (continuation bytes are not counted).
size_t CountCharacters(const std::string& text) {
    // Continuation bytes have 10 as their top two bits, so masking with 0xC0 gives 0x80 for them.
    // "é" is stored as C3 A9: C3 counts, A9 does not, which makes one character. A combining
    // accent stored as a separate code point counts as one more.
    return static_cast<size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Reads the fields in an order that lets each combined rule run after the values it needs; moving
// a check above one of its reads would test the default instead.
TutorialStepConfig ReadStep(ObjectReader reader) {
    TutorialStepConfig step;
    step.path = reader.Path();
    step.stepName = reader.String("stepName", step.stepName);
    step.target = reader.String("target", step.target);
    reader.Array("alsoInHole", [&](const nlohmann::json& value, const std::string& path) {
        // The type is tested first because get<std::string>() on another kind of value throws the
        // JSON library's own error, without the path given here.
        if (!value.is_string() || value.get<std::string>().empty())
            reader.Fail(path, "expected the name of a control, found " + JsonKindName(value));
        step.alsoInHole.push_back(value.get<std::string>());
    });
    if (!step.alsoInHole.empty() && step.target.empty())
        reader.Fail(reader.PathOf("alsoInHole"), "the hole is cut around a target: the step has none");
    step.enablePointer = reader.Bool("enablePointer", step.enablePointer);
    step.hideOverlay = reader.Bool("hideOverlay", step.hideOverlay);
    step.cycleFrom = reader.String("cycleFrom", step.cycleFrom);
    step.cycleTo = reader.String("cycleTo", step.cycleTo);
    // True when exactly one end is set, and the path then names the missing one: cycleFrom "A"
    // alone reports cycleTo. UseCycle looks at cycleFrom only and relies on this rule.
    if (step.cycleFrom.empty() != step.cycleTo.empty())
        reader.Fail(reader.PathOf(step.cycleFrom.empty() ? "cycleFrom" : "cycleTo"),
                    "a swing needs both cycleFrom and cycleTo");
    step.cycleSpeed = reader.FloatAbove("cycleSpeed", step.cycleSpeed, 0.0f, 10.0f); // sweeps per second
    step.waitForCondition = reader.Bool("waitForCondition", step.waitForCondition);
    step.completeByClick = reader.Bool("completeByClick", step.completeByClick);
    if (step.completeByClick && step.target.empty())
        reader.Fail(reader.PathOf("completeByClick"), "a step completed by a click needs a target to click");
    // Whole coins, up to what a new player's first purchases could ever ask for.
    step.requiredCoins = reader.Int("requiredCoins", 0, 0, 1000000000);
    step.text = reader.String("text", step.text);
    // Has separates a missing text, which is fine and shows no line, from an explicit "", which is
    // rejected. 60 characters pass, 61 fail.
    const size_t characters = CountCharacters(step.text);
    if (reader.Has("text") && (characters == 0 || characters > TutorialStepConfig::MAX_TEXT))
        reader.Fail(reader.PathOf("text"), fmt::format("the step's line has {} characters, expected 1 to {}",
                                                       characters, TutorialStepConfig::MAX_TEXT));
    // An empty name would fail the next check as well; testing it first gives the clearer message.
    // Steps that do not wait, or that end by a click, skip both checks and may have any name or
    // none.
    if (step.waitForCondition && !step.completeByClick && step.stepName.empty())
        reader.Fail(reader.Path(), "the step waits, but nothing can complete it: give it a stepName or "
                                   "\"completeByClick\": true");
    // A waiting step ends when the game completes it by name: only these names are ever completed.
    if (step.waitForCondition && !step.completeByClick &&
        std::find(GAME_COMPLETED_STEPS.begin(), GAME_COMPLETED_STEPS.end(), step.stepName) == GAME_COMPLETED_STEPS.end())
        reader.Fail(reader.PathOf("stepName"),
                    fmt::format("the game completes no step named \"{}\" (it completes: {}); give one of those "
                                "or \"completeByClick\": true",
                                step.stepName, fmt::join(GAME_COMPLETED_STEPS, ", ")));
    reader.Finish();
    return step;
}

TutorialSequenceConfig ReadSequence(ObjectReader reader) {
    TutorialSequenceConfig sequence;
    sequence.path = reader.Path();
    reader.Require("stage");
    const std::string name = reader.String("stage", "");
    const std::optional<TutorialStage> stage = ParseTutorialStage(name);
    // Fail must not return here, since the optional is dereferenced right after.
    if (!stage)
        reader.Fail(reader.PathOf("stage"),
                    fmt::format("unknown stage \"{}\" (known: {})", name, TutorialStageNames()));
    sequence.stage = *stage;
    reader.Array(
        "steps",
        [&](const nlohmann::json& value, const std::string& path) {
            sequence.steps.push_back(ReadStep(ObjectReader(value, reader.File(), path)));
        },
        "the stage has no steps: it would show nothing");
    sequence.delay = reader.Float("delay", sequence.delay, 0.0f, 60.0f); // seconds
    reader.Finish();
    return sequence;
}

} // namespace

const char* TutorialStageName(TutorialStage stage) {
    for (const auto& [value, name] : STAGES)
        if (value == stage) return name;
    // Reached only for a value outside the table, such as a cast integer; callers can still print
    // the result.
    return "?";
}

// The match is exact, including case: "drillmenu" yields nullopt.
std::optional<TutorialStage> ParseTutorialStage(std::string_view name) {
    for (const auto& [value, text] : STAGES)
        if (name == text) return value;
    return std::nullopt;
}

std::string TutorialStageNames() {
    std::string names;
    for (const auto& [value, name] : STAGES)
        names += (names.empty() ? "" : ", ") + std::string(name);
    return names;
}

// The pointer leads into the sequences vector, so adding a sequence or destroying the config can
// leave it dangling. Null means the tutorial has no such stage.
const TutorialSequenceConfig* TutorialConfig::Find(TutorialStage stage) const {
    for (const TutorialSequenceConfig& sequence : sequences)
        if (sequence.stage == stage) return &sequence;
    return nullptr;
}

TutorialConfig ReadTutorial(const std::string& file) {
    const nlohmann::json document = ReadJsonFile(file);
    ObjectReader reader(document, file, "$");
    TutorialConfig config;
    config.file = file;
    reader.Require("stages");
    reader.Array(
        "stages",
        [&](const nlohmann::json& value, const std::string& path) {
            // The stage is parsed completely before the duplicate test, so an error inside a
            // repeated stage is reported ahead of the repetition. The test must come before the
            // push_back, or the sequence would find itself.
            TutorialSequenceConfig sequence = ReadSequence(ObjectReader(value, file, path));
            // Only the first sequence of a stage would ever run.
            if (config.Find(sequence.stage))
                reader.Fail(path + ".stage",
                            fmt::format("stage \"{}\" is defined twice", TutorialStageName(sequence.stage)));
            config.sequences.push_back(std::move(sequence));
        },
        "there are no stages: a new player would get no guidance");
    reader.Finish();
    return config;
}

} // namespace content
