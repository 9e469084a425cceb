#pragma once
// Opening the player's save store so that the game always starts.
//
// A store file that cannot be read (damaged pages, a truncated or zeroed file, a text file,
// an empty file) is never deleted and never opened over: it is renamed aside to
// "<file>.damaged-<n>", the first n not yet taken, together with its write-ahead log. The
// store is then restored from the backup "<file>.bak" when that reads, else every row that
// still reads is salvaged from the damaged copy into a new store. One warning says what was
// kept and what was lost.
//
// A store that reads but is older than its backup (a lower generation: its write-ahead log
// was lost, cut short or written over after a kill) is set aside the same way and the
// backup restored: the newest good state wins.
#include "engine/save/PrefsStore.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct OpenedSaveStore {
    std::unique_ptr<PrefsStore> store; ///< buffered over the SQLite file: never throws into the game
    std::string warning;               ///< what recovery did; empty when the file read as it was
    /// One line per row of a kind the game does not know, each kept aside as a string under
    /// "<key>.unknown" (numbered when taken) before the game can write over it.
    std::vector<std::string> keptAside;
};

/// Throws PrefsStoreError for what recovery cannot mend (another running game, a file that
/// cannot be opened or written, a database of some other program).
OpenedSaveStore OpenSaveStore(const std::string& filePath);

/// "<file>.damaged-<n>" with the first n from 1 whose name is free.
std::string FreeDamagedName(const std::string& filePath);

} // namespace engine
