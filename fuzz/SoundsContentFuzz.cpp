// Fuzzes the loader of content/sounds.json: any text there is either loaded or refused with
// its file, path and problem, never a crash or a hang.
#include "content/SoundsConfig.h"
#include "fuzz/ContentFuzzing.h"
#include "game/audio/SoundType.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> types = game::PlayableSoundTypeNames();
    const std::string file = fuzzing::ReplaceFile(content::SOUNDS_FILE, data, size);
    const content::SoundsLoadResult result = content::LoadSoundsConfig(file, types);
    if (!result.Ok() && (!result.error || result.error->message.empty())) std::abort();
    return 0;
}
