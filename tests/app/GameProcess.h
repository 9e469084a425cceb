#pragma once
// The game's binary run as a user runs it, headless, for the tests that play whole careers.
#include "tests/TempDir.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
};

/// Runs the binary with these arguments and no display, killed after `timeoutSeconds`.
inline RunResult RunGame(const TempDir& dir, const std::string& arguments, int timeoutSeconds = 900) {
    const std::string out = dir.File("stdout.txt");
    const std::string err = dir.File("stderr.txt");
    const std::string command = "timeout -k 10 " + std::to_string(timeoutSeconds) +
                                " env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(IRONBORE_BINARY) + " " +
                                arguments + " >" + out + " 2>" + err;
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TempDir::Read(out), TempDir::Read(err)};
}

/// The lines of `text` that begin with `start`, without it.
inline std::vector<std::string> Lines(const std::string& text, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0) lines.push_back(line.substr(start.size()));
    return lines;
}
