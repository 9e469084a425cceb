#pragma once
// Somewhere to append text lines (an event log). The host provides a file-backed one; the
// game never touches the file system itself.
#include <string_view>

namespace game {

class LineSink {
  public:
    virtual ~LineSink() = default;
    /// Appends one line (without its line break). May throw when the line cannot be written.
    virtual void AppendLine(std::string_view line) = 0;
};

} // namespace game
