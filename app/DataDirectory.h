#pragma once
// Where the player's save store lives: --data-dir, else $IRONBORE_DATA_DIR, else the XDG data
// home ($XDG_DATA_HOME/ironbore, or ~/.local/share/ironbore).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace app {

/// Reads an environment variable; nullptr when unset.
using EnvLookup = std::function<const char*(const char*)>;

/// The chosen directory, or nullopt with the reason in `error` when none can be found.
std::optional<std::filesystem::path> ResolveDataDirectory(const std::string& commandLineValue,
                                                          const EnvLookup& env, std::string& error);

/// Creates the directory (and its parents) when missing; false with the reason otherwise.
bool CreateDataDirectory(const std::filesystem::path& directory, std::string& error);

/// The store file inside the data directory.
std::filesystem::path PrefsFile(const std::filesystem::path& directory);

/// An existing directory this process cannot write into.
bool IsReadOnlyDirectory(const std::filesystem::path& directory);

/// A private copy of a store (with its write-ahead log, if any) in a fresh temporary folder,
/// removed with the object: a store that cannot be written can still be read this way.
class ReadOnlyStoreCopy {
  public:
    /// Copies `storeFile` (a missing file gives an empty store); nullopt with the reason.
    static std::optional<ReadOnlyStoreCopy> Make(const std::filesystem::path& storeFile, std::string& error);
    ReadOnlyStoreCopy(ReadOnlyStoreCopy&& other) noexcept : _folder(std::exchange(other._folder, {})) {}
    ReadOnlyStoreCopy(const ReadOnlyStoreCopy&) = delete;
    ReadOnlyStoreCopy& operator=(const ReadOnlyStoreCopy&) = delete;
    ReadOnlyStoreCopy& operator=(ReadOnlyStoreCopy&&) = delete;
    ~ReadOnlyStoreCopy();

    std::filesystem::path File() const { return _folder / "prefs.db"; }

  private:
    explicit ReadOnlyStoreCopy(std::filesystem::path folder) : _folder(std::move(folder)) {}
    std::filesystem::path _folder;
};

/// One game per data directory. The lock is an advisory lock on a file in the directory,
/// taken before the save store is opened: the kernel hands it to exactly one of any number
/// of games started at once, and frees it when its holder ends, however it ends.
class DataDirectoryLock {
  public:
    static constexpr const char* FILE_NAME = "game.lock";

    /// Takes the lock without waiting; nullptr with the reason in `error` when another game
    /// (or the prefs tool) holds it or the lock file cannot be made.
    static std::unique_ptr<DataDirectoryLock> Acquire(const std::filesystem::path& directory,
                                                      std::string& error);
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

  private:
    explicit DataDirectoryLock(int fd) : _fd(fd) {}
    int _fd = -1;
};

} // namespace app
