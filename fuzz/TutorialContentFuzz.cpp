// Fuzzes the loader of content/tutorial.json: any text there is either loaded or refused with
// its file, path and problem, never a crash or a hang.
#include "fuzz/ContentFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::CheckReplaced("tutorial.json", data, size, content::CheckTutorialFile);
    return 0;
}
