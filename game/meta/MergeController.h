#pragma once
// Marks the object that holds the drill screen's merge grid; it has no behaviour of its own.
#include "engine/core/Component.h"

namespace game {

class MergeController : public engine::Component {};

} // namespace game
