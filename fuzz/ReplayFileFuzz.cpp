// The replay reader on arbitrary bytes: it must refuse or read, never crash or hang.
#include "app/ReplayFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto replay = app::ReadReplay(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!replay && error.empty()) __builtin_trap(); // a refusal always says why
    return 0;
}
