// Fuzzes the readers of the saved player, tutorial and settings records. Whatever the text, reading
// never throws or traps; a record that reads is written again and must read back to the
// same record with nothing left to repair, so a repaired record is stable.
#include "game/core/SaveRecordJson.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "SaveRecordFuzz: %s: %.*s\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

template <class Read, class Write> void RoundTrip(std::string_view text, Read read, Write write) {
    const auto first = read(text);
    if (!first.record) {
        if (first.error.empty()) Fail("unreadable without a reason", text);
        return;
    }
    const std::string written = write(*first.record);
    const auto again = read(written);
    if (!again.record || !(*again.record == *first.record))
        Fail("a written record reads back otherwise", written);
    if (!again.repairs.empty()) Fail("a written record needs repairs", written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RoundTrip(text, game::PlayerDataFromJson, game::PlayerDataToJson);
    RoundTrip(text, game::TutorialDataFromJson, game::TutorialDataToJson);
    RoundTrip(text, game::SettingsDataFromJson, game::SettingsDataToJson);
    return 0;
}
