#include "app/FileLineSink.h"

#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <stdexcept>

namespace app {

void FileLineSink::RotateIfFull(std::uintmax_t lineBytes) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(_file, ec);
    if (ec || size == 0 || size + lineBytes <= _maxBytes) return;
    _out.close();
    std::filesystem::rename(_file, OldFile(),
                            ec); // replaces the older file; on failure the log goes on growing
}

void FileLineSink::AppendLine(std::string_view line) {
    RotateIfFull(line.size() + 1);
    if (!_out.is_open()) {
        _out.open(_file, std::ios::app | std::ios::binary);
        if (!_out)
            throw std::runtime_error(
                fmt::format("cannot open \"{}\": {}", _file.string(), std::strerror(errno)));
    }
    _out << line << '\n';
    _out.flush();
    if (!_out) {
        _out.close(); // try again with the next line
        throw std::runtime_error(fmt::format("cannot write \"{}\"", _file.string()));
    }
}

} // namespace app
