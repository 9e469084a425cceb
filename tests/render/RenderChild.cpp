#include "tests/render/RenderChild.h"

#include "app/DesktopHost.h"
#include "app/GameSession.h"
#include "content/GameContent.h"
#include "render/DemoScene.h"
#include "render/Frontend.h"
#include "render/PngFile.h"
#include "render/SdlAudio.h"
#include "engine/core/Log.h"

#include <chrono>
#include <thread>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace rendertest {

namespace {

std::string SelfPath() {
    char buffer[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// Job "demo <png> <width> <height> <text 0|1> [battle|cards]": renders a synthetic scene for a
// few frames and writes the picture and "<png>.txt" with the last frame's draw calls, e.g.
//   IRONBORE_RENDER_CHILD='demo /tmp/synthetic.png 270 480 1 battle' ASAN_OPTIONS=detect_leaks=0
//   SDL_VIDEODRIVER=offscreen build/dev/ironbore_tests   (one command line)
int DemoJob(std::istringstream& args) {
    std::string png;
    int width = 0, height = 0, text = 1;
    std::string scene = "battle";
    args >> png >> width >> height >> text >> scene;
    render::Frontend frontend;
    if (const std::string e = frontend.Open(render::WindowOptions{}, glm::ivec2(width, height)); !e.empty()) {
        std::fprintf(stderr, "render child: %s\n", e.c_str());
        return 3;
    }
    render::RenderList list;
    render::DemoCounts counts;
    counts.text = text != 0;
    for (int frame = 0; frame < 3; ++frame) {
        if (scene == "cards")
            render::DemoScene::Cards(list, frontend.Assets(), glm::vec2(width, height));
        else
            render::DemoScene::Build(list, frontend.Assets(), glm::vec2(width, height), counts, 0.0f);
        frontend.Present(list);
    }
    if (const std::string e = render::PngFile::Write(png, frontend.Capture()); !e.empty()) {
        std::fprintf(stderr, "render child: %s\n", e.c_str());
        return 4;
    }
    std::ofstream(png + ".txt") << frontend.GetRenderer().LastFrame().drawCalls << "\n";
    return 0;
}

// Job "audio": opens the sound output as the desktop does and plays a clip. Exit 0 when a
// device (real or dummy) pulled samples and at most one line was logged about it; 5 when
// it ran muted (acceptable, but says so); other codes are failures.
int AudioJob() {
    engine::Log log;
    log.SetStderrEnabled(false);
    engine::LogCapture capture(log);
    auto audio = render::SdlAudio::Open(log);
    if (capture.Entries().size() > 1) return 6;
    if (!audio) return 5;
    engine::Voice v;
    v.id = 1;
    v.clip = engine::AudioClip::Create("beep", std::vector<float>(4800, 0.1f), 1, 48000);
    audio->OnPlay(v);
    // The device thread mixes on its own clock, which a loaded machine slows down: allow it
    // plenty of time, and wait for the finished voice to be dropped as well.
    for (int i = 0; i < 1000 && (audio->FramesMixed() < 4800 || audio->VoiceCount() != 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::printf("driver %s, frames %lld\n", audio->Driver(), static_cast<long long>(audio->FramesMixed()));
    return audio->FramesMixed() >= 4800 && audio->VoiceCount() == 0 ? 0 : 7;
}

// Job "desktop <data dir> <frames>": the desktop host as the game runs it, window, sound and
// all, for a number of frames; its exit code.
int DesktopJob(std::istringstream& args) {
    std::string dataDir;
    int64_t frames = 0;
    args >> dataDir >> frames;
    content::ContentLoadResult loaded = content::LoadGameContent(content::DefaultContentDir());
    if (!loaded.Ok()) return 8;
    std::filesystem::create_directories(dataDir);
    app::GameSession session(dataDir, 1, *loaded.content);
    session.GetEngine().GetLog().SetStderrEnabled(false);
    app::DesktopOptions options;
    options.maxFrames = frames;
    options.vsync = false;
    options.allowInvisibleWindow = true; // the tests draw on the offscreen driver
    return app::RunDesktop(session, options, std::cerr);
}

int RunChildIfAsked() {
    const char* job = std::getenv("IRONBORE_RENDER_CHILD");
    if (!job) return 0;
    std::istringstream args(job);
    std::string kind;
    args >> kind;
    int code = 2;
    if (kind == "demo") code = DemoJob(args);
    if (kind == "audio") code = AudioJob();
    if (kind == "desktop") code = DesktopJob(args);
    std::fflush(nullptr);
    std::_Exit(code);
}

[[maybe_unused]] const int childDone = RunChildIfAsked();

} // namespace

int RunInChild(const std::string& job) {
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen IRONBORE_RENDER_CHILD='" + job + "' '" +
        SelfPath() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

std::string OutputPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("ironbore-render-" + std::to_string(getpid()) + "-" + name))
        .string();
}

} // namespace rendertest
