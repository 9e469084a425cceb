#pragma once
// Appends lines to a text file, each flushed at once so a killed game keeps what it wrote.
// The file is opened (and created) with the first line.
#include "game/core/LineSink.h"

#include <filesystem>
#include <fstream>

namespace app {

class FileLineSink final : public game::LineSink {
  public:
    explicit FileLineSink(std::filesystem::path file) : _file(std::move(file)) {}
    /// Throws std::runtime_error naming the file when the line cannot be written.
    void AppendLine(std::string_view line) override;

  private:
    std::filesystem::path _file;
    std::ofstream _out;
};

} // namespace app
