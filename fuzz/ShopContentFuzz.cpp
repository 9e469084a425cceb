// Fuzzes the loader of content/shop.json: any text there is either loaded or refused with
// its file, path and problem, never a crash or a hang.
#include "fuzz/ContentFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::CheckReplaced("shop.json", data, size, content::CheckShopFile);
    return 0;
}
