#pragma once
// Where a breaking block pays its coins: the run's coin counter.
#include "game/core/BigValue.h"

#include <glm/vec3.hpp>

namespace game {

class RunCoins {
  public:
    virtual ~RunCoins() = default;
    /// Adds coins to the run; position is where the floating coin text appears.
    virtual void AddCoins(const BigValue& coins, glm::vec3 position) = 0;
};

} // namespace game
