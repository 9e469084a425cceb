#pragma once
// List helpers shared by the game.
#include "engine/core/Random.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace game::ListUtils {

/// Uniform in-place shuffle (Fisher-Yates from the back): for i from the count down to 2, draw
/// j in [0, i) and swap elements i - 1 and j. Lists of fewer than two elements draw nothing.
/// The game passes the engine's generator so that a seeded run repeats exactly.
template <typename T> void Shuffle(std::vector<T>& list, engine::Random& random) {
    for (std::size_t i = list.size(); i >= 2; --i) {
        const std::size_t j = static_cast<std::size_t>(random.Range(0, static_cast<int>(i)));
        using std::swap;
        swap(list[i - 1], list[j]);
    }
}

} // namespace game::ListUtils
