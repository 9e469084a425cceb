#pragma once
// `ironbore --screenshot FILE`: runs the game for a number of frames at a fixed step, draws
// the last one offscreen (no window shown, no display needed) and writes it as a PNG.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/CardPolicy.h"

#include <optional>

namespace app {

class GameSession;

struct ScreenshotOptions {
    std::string path;
    int frames = 120;
    float step = 1.0f / 60.0f; ///< seconds each frame stands for, so 120 frames are 2 s of play
    int width = 540;
    int height = 960;
    /// When given, the demo player plays the frames, choosing cards so; without it the run
    /// is left alone, and from its first second on the first card offer shows.
    std::optional<CardPolicy> policy;
    /// When given, the object of this name is shown as soon as the game's scene holds it.
    std::string show;
    /// When given, the button of that object name is tapped once, as soon as it takes taps:
    /// a way to show a screen behind a menu button.
    std::string click;
};

/// Reads "WIDTHxHEIGHT" (each 16..8192); false for anything else.
bool ParseSize(std::string_view text, int& width, int& height);

/// Returns the process exit code; problems are written to errors.
int RunScreenshot(GameSession& session, const ScreenshotOptions& options, std::ostream& errors);

} // namespace app
