#pragma once
// Shared by the content fuzz targets: a folder holding a copy of the shipped content, in which
// one file is replaced by the fuzzer's input and read by its loader.
#include "content/GameContent.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fuzzing {

/// The folder, made once per process from the shipped content; removed at exit.
inline const std::filesystem::path& ContentCopy() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path made =
            std::filesystem::temp_directory_path() / ("ironbore-fuzz-content-" + std::to_string(getpid()));
        std::filesystem::remove_all(made);
        std::filesystem::copy(content::DefaultContentDir(), made);
        std::atexit([] { std::filesystem::remove_all(ContentCopy()); });
        return made;
    }();
    return dir;
}

/// Writes the input as `file` of the folder, loading nothing; returns the file's path.
inline std::string ReplaceFile(const char* file, const uint8_t* data, size_t size) {
    const std::filesystem::path path = ContentCopy() / file;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

/// Checks one content file holding the input with `check` (CheckWorldsFile, ...). A file
/// either loads or names its problem; it must never throw, trap or hang.
template <class Check> void CheckReplaced(const char* file, const uint8_t* data, size_t size, Check check) {
    const std::optional<content::ContentError> error = check(ReplaceFile(file, data, size));
    if (error && error->message.empty()) std::abort();
}

} // namespace fuzzing
