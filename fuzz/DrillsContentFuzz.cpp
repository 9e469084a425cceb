// Fuzzes the loader of content/drills.json: any text there is either loaded or refused with
// its file, path and problem, never a crash or a hang.
#include "fuzz/ContentFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::CheckReplaced("drills.json", data, size, content::CheckDrillsFile);
    return 0;
}
