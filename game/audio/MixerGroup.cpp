/*
 * Maps a volume group to its name; renaming one orphans levels already saved.
 */
#include "game/audio/MixerGroup.h"

namespace game {

std::string MixerGroupName(MixerGroup group) {
    switch (group) {
    case MixerGroup::Music:
        return "Music";
    case MixerGroup::Sound:
        return "Sound";
    }
    return "";
}

} // namespace game
