/*
 * Picks the folder that holds the save, makes it usable and guards it against a second process.
 * The path comes from the command line or the environment, and is then created and checked for
 * being a writable directory. Failures come back as a false, empty or null result with a message
 * in `error`. Two owning types clean up in their destructors: one holds a temporary copy of the
 * store, the other an open, locked file descriptor.
 */
#include "app/DataDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

namespace app {

namespace {
// An unset variable and one set to nothing both give an empty string, so the caller falls through
// to its next source in either case.
std::string Env(const EnvLookup& env, const char* name) {
    const char* value = env(name);
    return value ? value : "";
}
} // namespace

std::optional<std::filesystem::path> ResolveDataDirectory(const std::string& commandLineValue,
                                                          const EnvLookup& env, std::string& error) {
    if (!commandLineValue.empty()) return std::filesystem::path(commandLineValue);
    if (std::string own = Env(env, "IRONBORE_DATA_DIR"); !own.empty()) return std::filesystem::path(own);
    // A relative XDG_DATA_HOME is invalid and is ignored, as the XDG rules say.
    if (std::filesystem::path xdg = Env(env, "XDG_DATA_HOME"); xdg.is_absolute()) return xdg / "ironbore";
    if (std::string home = Env(env, "HOME"); !home.empty())
        return std::filesystem::path(home) / ".local" / "share" / "ironbore";
    error = "no data directory: HOME is not set; give one with --data-dir DIR or IRONBORE_DATA_DIR";
    return std::nullopt;
}

bool CreateDataDirectory(const std::filesystem::path& directory, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        error = fmt::format("cannot create the data directory \"{}\": {}", directory.string(), ec.message());
        return false;
    }
    if (!std::filesystem::is_directory(directory, ec)) {
        error = fmt::format("the data directory \"{}\" is not a directory", directory.string());
        return false;
    }
    // The store writes next to itself (its journal) even to read, so a folder it cannot write
    // would otherwise fail later with a message about the store file.
    if (IsReadOnlyDirectory(directory)) {
        error = fmt::format("the data directory \"{}\" is read-only; the game keeps its save there, "
                            "so give a writable one with --data-dir DIR",
                            directory.string());
        return false;
    }
    return true;
}

std::filesystem::path PrefsFile(const std::filesystem::path& directory) {
    return directory / "prefs.db";
}

bool IsReadOnlyDirectory(const std::filesystem::path& directory) {
    std::error_code ec;
    // A missing path or a plain file gives false, not true: only an existing directory can count
    // as read-only.
    return std::filesystem::is_directory(directory, ec) && access(directory.c_str(), W_OK) != 0;
}

std::optional<ReadOnlyStoreCopy> ReadOnlyStoreCopy::Make(const std::filesystem::path& storeFile,
                                                         std::string& error) {
    // mkdtemp replaces the six X's in place, so the pattern must be a modifiable string;
    // afterwards it holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "ironbore-prefs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error = fmt::format("cannot make a folder to read the store in: {}", std::strerror(errno));
        return std::nullopt;
    }
    // Owns the folder before anything is copied, so the early return on a failed copy removes it
    // too.
    ReadOnlyStoreCopy copy{std::filesystem::path(pattern)};
    // The log must keep its store's name plus the suffix: next to the copy "prefs.db" it becomes
    // "prefs.db-wal", whatever the source was called.
    for (const char* suffix : {"", "-wal"}) {
        const std::filesystem::path from = storeFile.string() + suffix;
        std::error_code ec;
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::copy_file(from, copy.File().string() + suffix, ec);
        if (ec) {
            error = fmt::format("cannot read the store \"{}\": {}", from.string(), ec.message());
            return std::nullopt;
        }
    }
    return copy;
}

ReadOnlyStoreCopy::~ReadOnlyStoreCopy() {
    // Moving from a copy empties its path, so only the last owner removes the folder.
    if (_folder.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
}

std::unique_ptr<DataDirectoryLock> DataDirectoryLock::Acquire(const std::filesystem::path& directory,
                                                              std::string& error) {
    const std::string file = (directory / FILE_NAME).string();
    // A lock file left by an earlier game is simply reopened, since the lock counts and not the
    // file's existence. O_CLOEXEC keeps a program started by this process from inheriting the
    // descriptor and holding the lock on.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = fmt::format("cannot make the lock file \"{}\": {}", file, std::strerror(errno));
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may overwrite errno.
        const int reason = errno;
        ::close(fd);
        error = reason == EWOULDBLOCK
                    ? fmt::format("another game is running on the data directory \"{}\"", directory.string())
                    : fmt::format("cannot lock \"{}\": {}", file, std::strerror(reason));
        return nullptr;
    }
    return std::unique_ptr<DataDirectoryLock>(new DataDirectoryLock(fd));
}

DataDirectoryLock::~DataDirectoryLock() {
    // Closing the descriptor releases the lock; the file itself stays in the directory.
    if (_fd >= 0) ::close(_fd);
}

} // namespace app
