#pragma once
// The save tool for players and support: `ironbore prefs dump|get KEY|export FILE|import FILE`.
//
// The dump format is one JSON object, keys in order: strings as JSON strings, ints as JSON
// integers, floats as JSON numbers with a fraction (1.0, 0.25). Import reads that format,
// checks every entry first (the keys the game reads as the game reads them: records parse,
// volumes are numbers 0 to 1) and changes nothing when any is bad; keys the file does not
// name are left as they are.
#include "engine/save/PrefsStore.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct PrefsCommand {
    enum class Kind { Dump, Get, Export, Import };
    Kind kind = Kind::Dump;
    std::string argument; ///< the key (get) or the file (export, import)
};

using PrefsEntries = std::vector<std::pair<std::string, engine::PrefsValue>>;

/// Runs one command; returns the exit code (0 done, 1 failed, with the reason on `err`).
int RunPrefsCommand(engine::PrefsStore& store, const PrefsCommand& command, std::ostream& out,
                    std::ostream& err);

std::string DumpPrefs(const engine::PrefsStore& store);
/// The entries of a dump text, or nullopt with one line per problem.
std::optional<PrefsEntries> ReadPrefsDump(std::string_view text, std::vector<std::string>& problems);

} // namespace app
