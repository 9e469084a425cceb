#include "app/WebEventLog.h"

#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace app {

namespace {

std::string OldFile() {
    return std::string(WebEventLog::FILE) + ".1";
}

std::uintmax_t SizeOf(const std::string& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    return ec ? 0 : size;
}

} // namespace

void WebEventLog::Restore() {
    const std::pair<const char*, std::string> items[] = {{ITEM, FILE}, {OLD_ITEM, OldFile()}};
    for (size_t i = 0; i < 2; ++i) {
        const auto& [item, file] = items[i];
        // A stored file larger than the bound was not written by this page: start afresh.
        const std::optional<std::string> text = _storage.Read(item);
        if (!text || text->size() > MAX_BYTES) continue;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << *text;
        _sizes[i] = SizeOf(file);
    }
}

void WebEventLog::Keep(engine::Log& log) {
    const std::uintmax_t sizes[2] = {SizeOf(FILE), SizeOf(OldFile())};
    if (sizes[0] == _sizes[0] && sizes[1] == _sizes[1]) return;
    const std::pair<const char*, std::string> items[] = {{ITEM, FILE}, {OLD_ITEM, OldFile()}};
    for (size_t i = 0; i < 2; ++i) {
        if (sizes[i] == _sizes[i]) continue;
        std::ifstream in(items[i].second, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        if (!_storage.Write(items[i].first, text, error)) {
            // The save comes first: a full storage keeps the events in the page's memory only.
            if (!_warned) log.Warning("events: not kept across reloads: " + error);
            _warned = true;
            return; // tried again when the file next changes
        }
        _sizes[i] = sizes[i];
    }
}

} // namespace app
