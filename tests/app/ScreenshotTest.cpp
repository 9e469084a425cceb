#include "app/Screenshot.h"

#include "render/PngFile.h"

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
                                         SizeCase{"99999x960", false, 1, 1}));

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

TEST_F(ScreenshotRun, BadRequestsFailWithAReason) {
    EXPECT_EQ(RunGame(DataDir() + " --screenshot '" + Path("a.png") + "' --size 12", Path("err")), 2);
    EXPECT_NE(ReadAll(Path("err")).find("--size"), std::string::npos);
    const std::string unwritable = Path("missing-folder/shot.png");
    EXPECT_EQ(RunGame(DataDir() + " --screenshot '" + unwritable + "' --frames 1", Path("err")), 1);
    EXPECT_NE(ReadAll(Path("err")).find(unwritable), std::string::npos) << ReadAll(Path("err"));
}
