#pragma once
// Levelled log. Every message goes to each sink; the stderr sink is on by default and a
// LogCapture records messages for tests.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* LogLevelName(LogLevel level);

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    using SinkHandle = int;

    Log() = default;

    SinkHandle AddSink(Sink sink);
    void RemoveSink(SinkHandle handle);

    /// Messages below this level are not written to stderr (other sinks see everything).
    void SetStderrLevel(LogLevel level) { _stderrLevel = level; }
    void SetStderrEnabled(bool enabled) { _stderrEnabled = enabled; }

    void Write(LogLevel level, std::string_view message);
    void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    void Info(std::string_view message) { Write(LogLevel::Info, message); }
    void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    void Error(std::string_view message) { Write(LogLevel::Error, message); }

  private:
    struct Entry {
        SinkHandle handle = 0;
        Sink sink;
    };
    std::vector<Entry> _sinks;
    SinkHandle _nextHandle = 1;
    LogLevel _stderrLevel = LogLevel::Info;
    bool _stderrEnabled = true;
};

/// Records every message written to a log while it lives.
class LogCapture {
  public:
    struct Entry {
        LogLevel level = LogLevel::Info;
        std::string text;
    };

    explicit LogCapture(Log& log);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return _entries; }
    /// Number of messages of exactly this level whose text contains the fragment.
    int Count(LogLevel level, std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const { return Count(level, fragment) > 0; }
    void Clear() { _entries.clear(); }

  private:
    Log& _log;
    Log::SinkHandle _handle = 0;
    std::vector<Entry> _entries;
};

} // namespace engine
