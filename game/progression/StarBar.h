#pragma once
// A weapon kind's progress as stars: they fill one by one, and every group of three completed
// stars moves all of them to the next look.
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {
class Image;
}

namespace game {

class StarBar : public engine::Component {
  public:
    std::vector<engine::Image*> stars;  // in display order
    std::vector<std::string> starTiers; // entry 0 the empty star, then one look per group of three

    /// Star i takes look count / 3, plus one while i < count mod 3. A count beyond the looks
    /// there are keeps the last look.
    void Set(int count);
};

} // namespace game
