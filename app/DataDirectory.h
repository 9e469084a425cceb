#pragma once
// Where the player's save store lives: --data-dir, else $IRONBORE_DATA_DIR, else the XDG data
// home ($XDG_DATA_HOME/ironbore, or ~/.local/share/ironbore).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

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

} // namespace app
