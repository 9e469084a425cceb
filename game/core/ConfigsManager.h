#pragma once
// A scene component with no data and no behaviour of its own; it marks where the game's
// configuration lives in the scene.
#include "engine/core/Component.h"

namespace game {

class ConfigsManager : public engine::Component {};

} // namespace game
