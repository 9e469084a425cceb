#include "app/FileLineSink.h"

#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <stdexcept>

namespace app {

void FileLineSink::AppendLine(std::string_view line) {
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
