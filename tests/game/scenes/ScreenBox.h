#pragma once
// What the screen-wide layout checks share: a box in screen pixels and a window size to run at.
#include <glm/glm.hpp>
#include <ostream>

namespace screens {

/// The smallest box holding every point added; empty until the first.
struct Box {
    glm::vec2 min{1e9f}, max{-1e9f};
    bool Empty() const { return min.x > max.x; }
    void Add(glm::vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bool Overlaps(const Box& o) const {
        constexpr float touch = 0.5f; // pixels; edges that meet are not an overlap
        return min.x + touch < o.max.x && o.min.x + touch < max.x && min.y + touch < o.max.y &&
               o.min.y + touch < max.y;
    }
};

/// A window a screen is laid out for, named for the test's label.
struct WindowSize {
    const char* name;
    glm::vec2 size;
};

inline void PrintTo(const WindowSize& c, std::ostream* out) {
    *out << c.size.x << "x" << c.size.y;
}

} // namespace screens
