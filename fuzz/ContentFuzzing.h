#pragma once
// Shared by the content fuzz targets: a folder holding the shipped content, in which one file
// is replaced by the fuzzer's input before the whole content is loaded, as the game loads it.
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

/// Loads the content with `file` replaced by the input, then puts the shipped file back.
/// A load either succeeds or names its problem; it must never throw, trap or hang.
inline void LoadWithReplaced(const char* file, const uint8_t* data, size_t size) {
    ReplaceFile(file, data, size);
    const content::ContentLoadResult result = content::LoadGameContent(ContentCopy().string());
    if (!result.Ok() && (!result.error || result.error->message.empty())) std::abort();
    std::filesystem::copy_file(std::filesystem::path(content::DefaultContentDir()) / file,
                               ContentCopy() / file, std::filesystem::copy_options::overwrite_existing);
}

} // namespace fuzzing
