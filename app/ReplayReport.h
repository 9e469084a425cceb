#pragma once
// `ironbore report [FILE]`: one archive a player attaches to a bug report. A gzip-compressed
// tar holding the newest replays, the event log, a dump of the save, the settings record, and
// the build id with the platform.
#include "engine/save/PrefsStore.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace app {

inline constexpr size_t REPORT_REPLAYS = 5; ///< the newest replays that go in

struct ArchiveFile {
    std::string name; ///< inside the archive, at most 99 bytes
    std::string bytes;
};

/// Writes the files as a .tar.gz; empty on success, else the problem.
std::string WriteTarGz(const std::filesystem::path& file, const std::vector<ArchiveFile>& files);

/// "ironbore-report-20261230-093512.tar.gz" for now (UTC).
std::string DefaultReportName();

/// Gathers the report of the data directory (whose store is open as `store`) into `file`.
/// Returns the exit code; says on `out` what went in, on `errors` what failed.
int WriteReport(const std::filesystem::path& dataDirectory, const engine::PrefsStore& store,
                const std::filesystem::path& file, const std::filesystem::path& contentDir, std::ostream& out,
                std::ostream& errors);

} // namespace app
