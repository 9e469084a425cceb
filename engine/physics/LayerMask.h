#pragma once
// A set of physics layers (0 to 31) as 32 bits: bit n stands for layer n.
#include <cstdint>

namespace engine {

struct LayerMask {
    static constexpr uint32_t ALL = 0xFFFFFFFFu;
    static constexpr uint32_t NONE = 0u;

    uint32_t bits = ALL;

    constexpr LayerMask() = default;
    /// Implicit, so that a plain bit pattern (`1u << 8`) can be passed where a mask is expected.
    constexpr LayerMask(uint32_t maskBits) : bits(maskBits) {}

    /// The mask of one layer; layers outside 0..31 give an empty mask.
    static constexpr LayerMask Of(int layer) {
        return LayerMask(layer >= 0 && layer < 32 ? (1u << layer) : NONE);
    }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && ((bits >> layer) & 1u) != 0;
    }
    constexpr LayerMask operator|(LayerMask other) const { return LayerMask(bits | other.bits); }
    constexpr bool operator==(const LayerMask&) const = default;
};

} // namespace engine
