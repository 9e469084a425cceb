#include "app/Screenshot.h"

#include "render/PngFile.h"
#include "tests/CaseName.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>

namespace {

struct SizeCase {
    const char* text;
    bool ok;
    int width, height;
};

class ParseSize : public testing::TestWithParam<SizeCase> {};

// Runs the game binary with leak checks off (Mesa keeps allocations until exit) and the
// offscreen video driver; returns its exit code.
int RunGame(const std::string& arguments, const std::string& errorFile) {
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen '" +
                                std::string(IRONBORE_BINARY) + "' " + arguments + " 2>'" + errorFile + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

std::string ReadAll(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

struct ScreenshotRun : testing::Test {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ironbore-shot-" + std::to_string(getpid()));
    ScreenshotRun() { std::filesystem::create_directories(dir); }
    ~ScreenshotRun() override { std::filesystem::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }
    std::string DataDir() const { return "--data-dir '" + Path("data") + "'"; }
    /// A player who has been through the tutorial: no stage dims the menus of a later start.
    void SkipTutorial() const {
        const std::string dump = Path("tutorial-done.json");
        if (FILE* f = std::fopen(dump.c_str(), "w")) {
            std::fputs(
                R"({"tutorial_data": "{\"drillMenu\": true, \"weaponsMenu\": true, \"startBattle\": true, )"
                R"(\"drillBoost\": true, \"firstSessionCompleted\": true}"})",
                f);
            std::fclose(f);
        }
        ASSERT_EQ(RunGame("prefs import '" + dump + "' " + DataDir(), Path("err")), 0)
            << ReadAll(Path("err"));
    }
};

} // namespace

TEST_P(ParseSize, ReadsWidthByHeight) {
    int w = 1, h = 1;
    EXPECT_EQ(app::ParseSize(GetParam().text, w, h), GetParam().ok);
    EXPECT_EQ(w, GetParam().width);
    EXPECT_EQ(h, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseSize,
                         testing::Values(SizeCase{"540x960", true, 540, 960},
                                         SizeCase{"16x8192", true, 16, 8192}, SizeCase{"540", false, 1, 1},
                                         SizeCase{"540x", false, 1, 1}, SizeCase{"x960", false, 1, 1},
                                         SizeCase{"540x960x2", false, 1, 1},
                                         SizeCase{"-540x960", false, 1, 1}, SizeCase{"8x8", false, 1, 1},
                                         SizeCase{"540X960", false, 1, 1},
                                         SizeCase{"99999x960", false, 1, 1}),
                         [](const auto& info) { return casename::Text(info.param.text); });

TEST_F(ScreenshotRun, WritesAPictureOfTheRequestedSizeWithSomethingOnIt) {
    const std::string png = Path("shot.png");
    ASSERT_EQ(RunGame(DataDir() + " --screenshot '" + png + "' --frames 30 --size 270x480", Path("err")), 0)
        << ReadAll(Path("err"));
    std::string error;
    const render::Image img = render::PngFile::Read(png, error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(img.Width(), 270);
    EXPECT_EQ(img.Height(), 480);
    std::set<uint32_t> colours;
    for (render::Rgba p : img.Pixels())
        colours.insert(static_cast<uint32_t>(p.r << 16 | p.g << 8 | p.b));
    EXPECT_GT(colours.size(), 2u) << "a blank picture";
}

namespace {

// Fractions of the picture, measured on the game's layout at 540×960 (y down).
struct Region {
    float x0, y0, x1, y1;
};

int Count(const render::Image& img, Region r, bool (*pred)(render::Rgba)) {
    int n = 0;
    for (int y = static_cast<int>(r.y0 * img.Height()); y < static_cast<int>(r.y1 * img.Height()); ++y)
        for (int x = static_cast<int>(r.x0 * img.Width()); x < static_cast<int>(r.x1 * img.Width()); ++x)
            n += pred(img.At(x, y)) ? 1 : 0;
    return n;
}

bool TextWhite(render::Rgba p) {
    return p.r > 220 && p.g > 220 && p.b > 220;
}
// Stone and its ores, lit: grey with little colour.
bool StoneGrey(render::Rgba p) {
    return std::abs(p.r - p.g) < 16 && std::abs(p.g - p.b) < 16 && p.r > 70 && p.r < 230;
}

} // namespace

TEST_F(ScreenshotRun, FirstStartShowsTheTrainDrillingWithTheCoinCounter) {
    // A fresh save goes straight into a run; 240 frames are four seconds of it.
    const std::string png = Path("battle.png");
    // The demo takes the first card offer, which would cover the field.
    ASSERT_EQ(RunGame(DataDir() + " --screenshot '" + png + "' --frames 240 --policy first", Path("err")), 0)
        << ReadAll(Path("err"));
    std::string error;
    const render::Image img = render::PngFile::Read(png, error);
    ASSERT_EQ(error, "");
    // The camera rides behind the train, so the blocks it drills stand in the middle.
    const Region middle{0.0f, 0.15f, 1.0f, 0.65f};
    EXPECT_GT(Count(img, middle, StoneGrey), img.Width() * img.Height() / 30)
        << "no blocks ahead of the train";
    // The coin counter at the upper left: its digits, right of the coin icon.
    EXPECT_GT(Count(img, {0.12f, 0.04f, 0.37f, 0.08f}, TextWhite), 40)
        << "no digits where the coin counter is";
}

TEST_F(ScreenshotRun, LaterStartsOpenTheMainMenuWithItsTitle) {
    ASSERT_EQ(RunGame(DataDir() + " --screenshot '" + Path("first.png") + "' --frames 10", Path("err")), 0);
    SkipTutorial();
    const std::string png = Path("menu.png");
    ASSERT_EQ(RunGame(DataDir() + " --screenshot '" + png + "' --frames 30", Path("err")), 0)
        << ReadAll(Path("err"));
    std::string error;
    const render::Image img = render::PngFile::Read(png, error);
    ASSERT_EQ(error, "");
    // The name in gold on the title's plate.
    const auto logoGold = [](render::Rgba p) { return p.r > 200 && p.g > 150 && p.g < 230 && p.b < 110; };
    EXPECT_GT(Count(img, {0.2f, 0.11f, 0.8f, 0.2f}, logoGold), 400) << "no title text";
}

TEST_F(ScreenshotRun, ShowOpensAHiddenScreenOfTheMenus) {
    ASSERT_EQ(RunGame(DataDir() + " --screenshot '" + Path("first.png") + "' --frames 10", Path("err")), 0);
    SkipTutorial();
    const std::string png = Path("weapons.png");
    ASSERT_EQ(
        RunGame(DataDir() + " --screenshot '" + png + "' --frames 30 --show WeaponsScreen", Path("err")), 0)
        << ReadAll(Path("err"));
    std::string error;
    const render::Image img = render::PngFile::Read(png, error);
    ASSERT_EQ(error, "");
    // The wheel's red pointer at the top middle, over where the menu's title would be.
    const auto pointerRed = [](render::Rgba p) { return p.r > 200 && p.g < 120 && p.b < 120; };
    EXPECT_GT(Count(img, {0.45f, 0.04f, 0.55f, 0.1f}, pointerRed), 100) << "no wheel pointer";
}

TEST_F(ScreenshotRun, BadRequestsFailWithAReason) {
    EXPECT_EQ(RunGame(DataDir() + " --screenshot '" + Path("a.png") + "' --size 12", Path("err")), 2);
    EXPECT_NE(ReadAll(Path("err")).find("--size"), std::string::npos);
    const std::string unwritable = Path("missing-folder/shot.png");
    EXPECT_EQ(RunGame(DataDir() + " --screenshot '" + unwritable + "' --frames 1", Path("err")), 1);
    EXPECT_NE(ReadAll(Path("err")).find(unwritable), std::string::npos) << ReadAll(Path("err"));
}

TEST_F(ScreenshotRun, TheFrameTimeLabelShowsOnlyWhenAskedFor) {
    render::Image shots[2];
    for (int shown = 0; shown < 2; ++shown) {
        const std::string png = Path(shown ? "fps.png" : "plain.png");
        const std::string data = "--data-dir '" + Path(shown ? "data-fps" : "data-plain") + "'";
        ASSERT_EQ(RunGame(data + " --screenshot '" + png + "' --frames 30" + (shown ? " --show-fps" : ""),
                          Path("err")),
                  0)
            << ReadAll(Path("err"));
        std::string error;
        shots[shown] = render::PngFile::Read(png, error);
        ASSERT_EQ(error, "");
    }
    // The same seeded run either way; only the label's corner may differ (x 5 to 205, y 10 to
    // 40 screen pixels, text to the right).
    int labelPixels = 0, elsewhere = 0;
    for (int y = 0; y < shots[0].Height(); ++y)
        for (int x = 0; x < shots[0].Width(); ++x) {
            const render::Rgba a = shots[0].At(x, y), b = shots[1].At(x, y);
            if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
            (x < 210 && y < 45 ? labelPixels : elsewhere) += 1;
        }
    EXPECT_GT(labelPixels, 40) << "no label with --show-fps";
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(ScreenshotRun, WithoutAPolicyTheFirstCardOfferShowsOverTheDimmedRun) {
    // The first offer opens 1.2 s into the run and nobody chooses: 150 frames are 2.5 s.
    const std::string png = Path("offer.png");
    ASSERT_EQ(RunGame(DataDir() + " --screenshot '" + png + "' --frames 150", Path("err")), 0)
        << ReadAll(Path("err"));
    std::string error;
    const render::Image img = render::PngFile::Read(png, error);
    ASSERT_EQ(error, "");
    EXPECT_GT(Count(img, {0.15f, 0.26f, 0.85f, 0.30f}, TextWhite), 200) << "no title over the cards";
    EXPECT_LT(Count(img, {0.0f, 0.2f, 1.0f, 0.6f}, StoneGrey), img.Width() * img.Height() / 20)
        << "the run behind the cards is not dimmed";
}
