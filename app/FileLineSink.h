#pragma once
// Appends lines to a text file, each flushed at once so a killed game keeps what it wrote.
// The file is opened (and created) with the first line. A line that would take the file
// past its size limit first moves it to "<file>.1" (replacing the older one there), so the
// log keeps at most two files' worth of lines however long the game is played.
#include "game/core/LineSink.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace app {

class FileLineSink final : public game::LineSink {
  public:
    static constexpr std::uintmax_t DEFAULT_MAX_BYTES = 1024 * 1024;

    explicit FileLineSink(std::filesystem::path file, std::uintmax_t maxBytes = DEFAULT_MAX_BYTES)
        : _file(std::move(file)), _maxBytes(maxBytes) {}
    /// Throws std::runtime_error naming the file when the line cannot be written.
    void AppendLine(std::string_view line) override;

    /// Where the older lines go.
    std::filesystem::path OldFile() const { return _file.string() + ".1"; }

  private:
    void RotateIfFull(std::uintmax_t lineBytes);

    std::filesystem::path _file;
    std::uintmax_t _maxBytes;
    std::ofstream _out;
};

} // namespace app
