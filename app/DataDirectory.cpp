#include "app/DataDirectory.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

namespace app {

namespace {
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
    return true;
}

std::filesystem::path PrefsFile(const std::filesystem::path& directory) {
    return directory / "prefs.db";
}

std::unique_ptr<DataDirectoryLock> DataDirectoryLock::Acquire(const std::filesystem::path& directory,
                                                              std::string& error) {
    const std::string file = (directory / FILE_NAME).string();
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = fmt::format("cannot make the lock file \"{}\": {}", file, std::strerror(errno));
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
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
    if (_fd >= 0) ::close(_fd);
}

} // namespace app
