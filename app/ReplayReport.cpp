/*
 * Packs the state of a data directory into one compressed archive that can go with a bug report.
 * WriteReport collects name-and-bytes pairs in memory, from the build facts to the newest replays,
 * and hands the list to WriteTarGz. That builds a whole ustar archive as one string, a header
 * block and padded bytes per file, and compresses it through zlib in one write. Failures come back
 * as text and end as a line on the error stream with the startup exit code.
 */
#include "app/ReplayReport.h"

#include "app/App.h"
#include "app/PrefsTool.h"
#include "app/ReplayFile.h"
#include "app/ReplayRecorder.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <sys/utsname.h>
#include <zlib.h>

namespace app {

namespace {

// A file that cannot be opened reads as an empty string, so it still goes into the archive, with
// no bytes.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// One ustar header block.
std::string TarHeader(const ArchiveFile& file, int64_t mtime) {
    std::string block(512, '\0');
    // The name field is 100 bytes wide; copying at most 99 keeps a zero byte behind the name.
    std::memcpy(block.data(), file.name.data(), std::min<size_t>(file.name.size(), 99));
    // Writes width - 1 zero-filled octal digits and leaves the field's last byte zero: a size of
    // 1000 in 12 bytes becomes 00000001750.
    const auto octal = [&block](size_t at, size_t width, uint64_t value) {
        const std::string digits = fmt::format("{:0{}o}", value, width - 1);
        std::memcpy(block.data() + at, digits.data(), width - 1);
    };
    octal(100, 8, 0644);
    octal(108, 8, 0);
    octal(116, 8, 0);
    octal(124, 12, file.bytes.size());
    octal(136, 12, static_cast<uint64_t>(mtime));
    block[156] = '0';
    std::memcpy(block.data() + 257,
                "ustar\0"
                "00",
                8);
    // The checksum is summed with its own field read as spaces, so this comes after all other
    // fields are set; a field changed later would make the header invalid.
    std::memset(block.data() + 148, ' ', 8);
    unsigned sum = 0;
    for (char c : block)
        sum += static_cast<unsigned char>(c);
    const std::string checksum = fmt::format("{:06o}", sum);
    std::memcpy(block.data() + 148, checksum.data(), 6);
    block[154] = '\0';
    return block;
}

std::string Uname() {
    utsname name{};
    if (uname(&name) != 0) return Platform();
    return fmt::format("{} {} {}", name.sysname, name.release, name.machine);
}

} // namespace

std::string WriteTarGz(const std::filesystem::path& file, const std::vector<ArchiveFile>& files) {
    const int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::string tar;
    for (const ArchiveFile& f : files) {
        tar += TarHeader(f, now);
        tar += f.bytes;
        // Contents fill whole 512-byte blocks: 1000 bytes get 24 zeros. The outer remainder keeps
        // a length of exactly 512 from gaining a needless empty block.
        tar.append((512 - f.bytes.size() % 512) % 512, '\0');
    }
    // Two zero blocks mark the end of a tar archive.
    tar.append(1024, '\0');
    gzFile out = gzopen(file.c_str(), "wb9");
    if (!out) return fmt::format("cannot write {}: {}", file.string(), std::strerror(errno));
    const bool written =
        gzwrite(out, tar.data(), static_cast<unsigned>(tar.size())) == static_cast<int>(tar.size());
    // gzclose stands first so that the handle is released even after a failed write; it also
    // flushes, so a full disk may show only here.
    if (gzclose(out) != Z_OK || !written) return fmt::format("cannot write {}", file.string());
    return {};
}

std::string DefaultReportName() {
    const std::time_t t = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return fmt::format("ironbore-report-{}.tar.gz", stamp);
}

int WriteReport(const std::filesystem::path& dataDirectory, const engine::PrefsStore& store,
                const std::filesystem::path& file, const std::filesystem::path& contentDir, std::ostream& out,
                std::ostream& errors) {
    std::vector<ArchiveFile> files;
    files.push_back(
        {"build.txt",
         fmt::format("build: {}\nplatform: {} ({})\ncontent: {:016x}\nreplay format: {}\n", BuildId(),
                     Platform(), Uname(), ContentHash(contentDir), REPLAY_FORMAT_VERSION)});
    files.push_back({"save.json", DumpPrefs(store) + "\n"});
    files.push_back({"settings.json", store.GetString("settings", "{}") + "\n"});
    for (const char* log : {"events.jsonl.1", "events.jsonl"})
        if (std::filesystem::exists(dataDirectory / log))
            files.push_back({log, ReadAll(dataDirectory / log)});
    const std::vector<std::filesystem::path> replays = ListReplays(ReplaysFolder(dataDirectory));
    size_t taken = 0;
    // The list runs oldest first, so this walks back from its end: of 7 replays, those at indices
    // 6 to 2 go in.
    for (size_t i = replays.size(); i > 0 && taken < REPORT_REPLAYS; --i, ++taken)
        files.push_back({"replays/" + replays[i - 1].filename().string(), ReadAll(replays[i - 1])});
    if (const std::string e = WriteTarGz(file, files); !e.empty()) {
        errors << "ironbore: report: " << e << '\n';
        return EXIT_STARTUP;
    }
    out << fmt::format(
        "ironbore: wrote {} ({} replay{}, the event log, the save and the build); attach it to "
        "your bug report\n",
        file.string(), taken, taken == 1 ? "" : "s");
    return EXIT_OK;
}

} // namespace app
