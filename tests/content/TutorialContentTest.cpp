/*
 * Tests the tutorial reader on the shipped tutorial.json and on small texts written to a temporary
 * directory. The shipped tests pin the steps and control names that the tutorial depends on and
 * the length of its lines. For the broken texts, Stage() wraps one step in a complete document and
 * ReadError() turns the reader's exception into a value, which the parameterized test compares
 * with the row. One more test reads a nearly empty step to fix the defaults.
 */
#include "content/TutorialContent.h"

#include "content/JsonReader.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using namespace content;

namespace {

// Writes the text, reads it back and hands over the error carried by the exception. Another
// exception type is not caught here and fails the test by itself.
ContentError ReadError(const TempDir& dir, const std::string& text) {
    TempDir::Write(dir.Path() / "tutorial.json", text);
    try {
        ReadTutorial(dir.File("tutorial.json"));
    } catch (const ContentException& e) {
        return e.Error();
    }
    // FAIL() cannot be used here because it returns without a value, which a function returning
    // ContentError does not allow. The empty error that follows then fails the caller's
    // comparisons too.
    ADD_FAILURE() << "the file was accepted";
    return {};
}

// The step is pasted in as raw JSON. An empty string therefore gives "steps": [], which is how the
// StageWithoutSteps row is made.
std::string Stage(const std::string& step, const std::string& stage = "DrillBoost") {
    return R"({"stages": [{"stage": ")" + stage + R"(", "steps": [)" + step + "]}]}";
}

struct BrokenCase {
    const char* name;
    std::string text;
    const char* path;
    // May be empty: find("") succeeds at position 0, so such a row checks the file and the path
    // and leaves the wording open.
    const char* message; // a fragment of the message
};

// Lets GoogleTest print the row by name instead of dumping the bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* out) {
    *out << c.name;
}

class BrokenTutorial : public testing::TestWithParam<BrokenCase> {};

} // namespace

TEST(TutorialContent, ShippedStagesRunOnceEachAndWaitForAClickOnTheirControl) {
    const TutorialConfig config = ReadTutorial(std::string(DefaultContentDir()) + "/tutorial.json");
    // Find returns a null pointer for a stage that is not in the file, so it is checked before the
    // dereference on the next line.
    ASSERT_NE(config.Find(TutorialStage::DrillBoost), nullptr);
    // at() throws when the stage has no steps, which GoogleTest reports as a failure, where []
    // would be undefined.
    const TutorialStepConfig& boost = config.Find(TutorialStage::DrillBoost)->steps.at(0);
    EXPECT_EQ(boost.target, "BoostButton");
    EXPECT_TRUE(boost.completeByClick);
    EXPECT_TRUE(boost.waitForCondition);
    ASSERT_NE(config.Find(TutorialStage::StartBattle), nullptr);
    EXPECT_EQ(config.Find(TutorialStage::StartBattle)->steps.back().target, "StartButton");
}

TEST(TutorialContent, TheShippedMenusStagesPointAtTheirScreensControls) {
    const TutorialConfig config = ReadTutorial(std::string(DefaultContentDir()) + "/tutorial.json");
    ASSERT_NE(config.Find(TutorialStage::DrillMenu), nullptr);
    // Steps are picked by position, so a step inserted earlier in this stage shifts the index. The
    // stepName check below makes such a shift easy to recognise.
    const auto& merge = config.Find(TutorialStage::DrillMenu)->steps.at(3);
    EXPECT_EQ(merge.stepName, "MergeDrill");
    EXPECT_TRUE(merge.UseCycle());
    EXPECT_EQ(merge.cycleFrom, "InventoryCell0");
    EXPECT_EQ(merge.cycleTo, "InventoryCell1");
    ASSERT_NE(config.Find(TutorialStage::WeaponsMenu), nullptr);
    EXPECT_EQ(config.Find(TutorialStage::WeaponsMenu)->steps.at(1).requiredCoins, 150.0);
    EXPECT_EQ(config.Find(TutorialStage::StartBattle)->steps.front().target, "BattleTab");
}

TEST(TutorialContent, EveryShippedStepSaysWhatToDoInOneShortLine) {
    const TutorialConfig config = ReadTutorial(std::string(DefaultContentDir()) + "/tutorial.json");
    for (const TutorialSequenceConfig& sequence : config.sequences)
        for (const TutorialStepConfig& step : sequence.steps) {
            // Streaming the step's own path names the offending line of the tutorial, since the
            // loop covers all sequences. size() counts bytes, so a letter outside ASCII uses up
            // more than one of MAX_TEXT.
            EXPECT_FALSE(step.text.empty()) << step.path;
            EXPECT_LE(step.text.size(), TutorialStepConfig::MAX_TEXT) << step.path;
        }
}

TEST(TutorialContent, DefaultsFillWhatTheStepLeavesOut) {
    TempDir dir;
    // stepName is the one member given, as a step with neither a name nor a completing click is
    // refused (see NothingCompletesTheStep). Everything expected below except the path is thus a
    // default.
    TempDir::Write(dir.Path() / "tutorial.json", Stage(R"({"stepName": "CollectCards"})"));
    const TutorialConfig config = ReadTutorial(dir.File("tutorial.json"));
    const TutorialStepConfig& step = config.sequences.at(0).steps.at(0);
    EXPECT_TRUE(step.enablePointer);
    EXPECT_FALSE(step.hideOverlay);
    EXPECT_FALSE(step.UseCycle());
    EXPECT_EQ(step.cycleSpeed, 1.0f);
    EXPECT_TRUE(step.waitForCondition);
    EXPECT_EQ(step.requiredCoins, 0.0);
    EXPECT_EQ(config.sequences[0].delay, 0.0f);
    // The path is not in the JSON; the reader records where it found the step, for use in later
    // messages.
    EXPECT_EQ(step.path, "$.stages[0].steps[0]");
}

TEST_P(BrokenTutorial, StopsWithOneMessageNamingPathAndProblem) {
    // Has to live until the end of the test, because the expected file name is built from the same
    // directory as the file that was read.
    TempDir dir;
    const ContentError error = ReadError(dir, GetParam().text);
    EXPECT_EQ(error.file, dir.File("tutorial.json"));
    EXPECT_EQ(error.path, GetParam().path);
    EXPECT_NE(error.message.find(GetParam().message), std::string::npos) << error.message;
}

// Most rows are valid but for one thing: StillPointer gives both ends of the swing so that the
// speed of 0 is at fault, and StageTwice uses different steps so that only the stage name repeats.
// SwingWithOneEnd is reported at cycleTo, the end that is absent. LongLine sits just past the
// limit, 61 characters against 60, and EmptyLine just below the minimum of 1.
INSTANTIATE_TEST_SUITE_P(
    TutorialContent, BrokenTutorial,
    testing::Values(
        BrokenCase{"NoStages", "{}", "$", "stages"},
        BrokenCase{"UnknownStage", Stage(R"({"stepName": "MergeDrill"})", "Shop"), "$.stages[0].stage",
                   "unknown stage \"Shop\""},
        BrokenCase{"StageTwice",
                   R"({"stages": [{"stage": "DrillBoost", "steps": [{"stepName": "MergeDrill"}]},
                                  {"stage": "DrillBoost", "steps": [{"stepName": "SetDrill"}]}]})",
                   "$.stages[1].stage", "defined twice"},
        BrokenCase{"StageWithoutSteps", Stage(""), "$.stages[0].steps", "no steps"},
        BrokenCase{"NothingCompletesTheStep", Stage(R"({"target": "BoostButton"})"), "$.stages[0].steps[0]",
                   "nothing can complete it"},
        BrokenCase{"ClickWithoutTarget", Stage(R"({"completeByClick": true})"),
                   "$.stages[0].steps[0].completeByClick", "needs a target"},
        BrokenCase{"SwingWithOneEnd", Stage(R"({"stepName": "MergeDrill", "cycleFrom": "X"})"),
                   "$.stages[0].steps[0].cycleTo", "both cycleFrom and cycleTo"},
        BrokenCase{"StillPointer",
                   Stage(R"({"stepName": "MergeDrill", "cycleFrom": "X", "cycleTo": "Y", "cycleSpeed": 0})"),
                   "$.stages[0].steps[0].cycleSpeed", ""},
        BrokenCase{"NegativeCoins", Stage(R"({"stepName": "MergeDrill", "requiredCoins": -5})"),
                   "$.stages[0].steps[0].requiredCoins", ""},
        BrokenCase{"LongDelay",
                   R"({"stages": [{"stage": "DrillMenu", "steps": [{"stepName": "MergeDrill"}], "delay": 90}]})",
                   "$.stages[0].delay", ""},
        BrokenCase{"MisspeltMember", Stage(R"({"stepName": "MergeDrill", "hideOverlays": true})"),
                   "$.stages[0].steps[0]", "unknown member \"hideOverlays\""},
        BrokenCase{"EmptyLine", Stage(R"({"stepName": "MergeDrill", "text": ""})"), "$.stages[0].steps[0].text",
                   "has 0 characters, expected 1 to 60"},
        BrokenCase{
            "LongLine",
            Stage(
                R"({"stepName": "MergeDrill", "text": "Drag the drill onto the wagon, then drag it back, then again!"})"),
            "$.stages[0].steps[0].text", "has 61 characters, expected 1 to 60"},
        BrokenCase{"HoleNameNotAString", Stage(R"({"stepName": "MergeDrill", "target": "T", "alsoInHole": [3]})"),
                   "$.stages[0].steps[0].alsoInHole[0]", "name of a control"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });
