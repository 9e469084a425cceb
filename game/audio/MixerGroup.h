#pragma once
// The two volume groups of the mixer. The name text is also the mixer parameter and the
// save key of the group's level.
#include <string>

namespace game {

enum class MixerGroup { Music = 0, Sound = 1 };

/// "Music" or "Sound"; the empty text for any other value.
std::string MixerGroupName(MixerGroup group);

} // namespace game
