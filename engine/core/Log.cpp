/*
 * Passes each message to stderr, if its level is high enough, and then to the registered sinks in
 * the order they were added. LogCapture is one such sink: it registers on construction, stores
 * what arrives and unregisters on destruction.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

Log::SinkHandle Log::AddSink(Sink sink) {
    // Handles count up from 1 and are not reused after removal, so an old handle cannot remove a
    // newer sink.
    const SinkHandle handle = _nextHandle++;
    _sinks.push_back({handle, std::move(sink)});
    return handle;
}

void Log::RemoveSink(SinkHandle handle) {
    std::erase_if(_sinks, [handle](const Entry& e) { return e.handle == handle; });
}

void Log::Write(LogLevel level, std::string_view message) {
    // The view need not end in a null, hence the explicit length.
    if (_stderrEnabled && level >= _stderrLevel)
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                     message.data());
    // A sink may add or remove sinks; iterate over a stable count.
    const size_t count = _sinks.size();
    for (size_t i = 0; i < count && i < _sinks.size(); ++i)
        _sinks[i].sink(level, message);
}

LogCapture::LogCapture(Log& log) : _log(log) {
    // The sink holds this, so the log must outlive the capture.
    _handle = _log.AddSink([this](LogLevel level, std::string_view text) {
        _entries.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    _log.RemoveSink(_handle);
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [&](const Entry& e) {
        return e.level == level && e.text.find(fragment) != std::string::npos;
    }));
}

} // namespace engine
