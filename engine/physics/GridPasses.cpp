// The passes of GridPasses.inl compiled once per instruction set, each in a namespace of its
// own, and the one to use chosen when the program starts. The lane types wrap the handful of
// operations the passes need. Products and sums stay separate operations (no fused
// multiply-add), so that every width rounds as the scalar shape tests do.
#include "engine/physics/GridPasses.h"

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
// Set only where the SSE and AVX2 code can be compiled. Without it the scalar lanes are the only
// ones built, and Choose accepts no width but 0 and 1.
#define IRONBORE_X86_LANES 1
#endif

namespace engine::passes {

namespace {
constexpr float PhysicsWorldSkin = PhysicsWorld::CONTACT_SKIN;
} // namespace

// The cells a query's box, widened by the grid's reach, covers along each axis: the first
// in lo, the last in hi; as CellGrid::Coord works them out (clamped to the grid, NaN to the
// first cell), all axes at once where the processor can.
[[gnu::always_inline]] inline void CellRange(const QueryRows& r, const float qlo[3], const float qhi[3], int lo[4],
                                             int hi[4]) {
#if defined(IRONBORE_X86_LANES)
    // The fourth lane is padding. origin[3] and top[3] are left at 0, so that lane is clamped to
    // 0, but it is still loaded and stored: lo and hi need room for four ints although three are
    // meaningful.
    const __m128 reach = _mm_set1_ps(r.reach), inverse = _mm_set1_ps(r.inverse);
    const __m128 origin = _mm_loadu_ps(r.origin), top = _mm_loadu_ps(r.top), zero = _mm_setzero_ps();
    const __m128 a = _mm_sub_ps(_mm_setr_ps(qlo[0], qlo[1], qlo[2], 0.0f), reach);
    const __m128 b = _mm_add_ps(_mm_setr_ps(qhi[0], qhi[1], qhi[2], 0.0f), reach);
    // (max takes its second operand for a NaN: the first cell.)
    auto coord = [&](__m128 v) { return _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_sub_ps(v, origin), inverse), zero), top); };
    // Truncation serves as floor here because the clamp has already removed negative values. With
    // origin 0, cells 2 wide (inverse 0.5) and reach 1, a query from 3 to 5 gives (3 - 1) * 0.5 =
    // 1 and (5 + 1) * 0.5 = 3, so cells 1 to 3 where the grid has that many.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lo), _mm_cvttps_epi32(coord(a)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(hi), _mm_cvttps_epi32(coord(b)));
#else
    for (int axis = 0; axis < 3; ++axis) {
        auto coord = [&](float v) {
            // The test is written as c >= 0 so that a NaN fails it and takes the 0 branch; turned
            // round to c < 0 it would let a NaN through to the integer cast.
            float c = (v - r.origin[axis]) * r.inverse;
            c = c >= 0.0f ? (c > r.top[axis] ? r.top[axis] : c) : 0.0f;
            return static_cast<int>(c);
        };
        lo[axis] = coord(qlo[axis] - r.reach);
        hi[axis] = coord(qhi[axis] + r.reach);
    }
#endif
}

namespace scalar {
// One lane in plain C++, and the reference for the wider types below: they offer the same names
// and must agree with it lane by lane, NaN included, or the widths would find different items.
struct L {
    static constexpr int W = 1;
    using F = float;
    using M = bool;
    using U = uint32_t;
    static F Load(const float* p) { return *p; }
    static F Set(float v) { return v; }
    static U LoadU(const uint32_t* p) { return *p; }
    static U SetU(uint32_t v) { return v; }
    static F Add(F a, F b) { return a + b; }
    static F Sub(F a, F b) { return a - b; }
    static F Mul(F a, F b) { return a * b; }
    // Min and Max return the first operand when either one is NaN, so the order of arguments
    // matters: Max(NaN, 0) stays NaN, while Max(0, NaN) is 0.
    static F Min(F a, F b) { return b < a ? b : a; }
    static F Max(F a, F b) { return a < b ? b : a; }
    static M Le(F a, F b) { return a <= b; }
    static M And(M a, M b) { return a && b; }
    static M Or(M a, M b) { return a || b; }
    // The first operand is the negated one, in the order of the SSE and AVX intrinsics.
    static M AndNot(M a, M b) { return !a && b; }
    static M Nan(F a) { return a != a; }
    static F Select(M m, F a, F b) { return m ? a : b; }
    static U AndU(U a, U b) { return a & b; }
    static U OrU(U a, U b) { return a | b; }
    static U AsU(M m) { return m ? ~0u : 0u; }
    static M NonZero(U a) { return a != 0u; }
    static M Zero(U a) { return a == 0u; }
    static unsigned Bits(M m) { return m ? 1u : 0u; }
    // Writes the value even when the lane is not set and lets the returned count (0 or 1) decide
    // whether it is kept. The output therefore needs a spare slot past the last hit.
    static size_t Pack(unsigned lanes, U v, uint32_t* out) {
        *out = v;
        return lanes;
    }
};
#include "engine/physics/GridPasses.inl"
} // namespace scalar

#if defined(IRONBORE_X86_LANES)
namespace sse2 {
struct L {
    static constexpr int W = 4;
    using F = __m128;
    using M = __m128;
    using U = __m128i;
    static F Load(const float* p) { return _mm_loadu_ps(p); }
    static F Set(float v) { return _mm_set1_ps(v); }
    static U LoadU(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static U SetU(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
    static F Add(F a, F b) { return _mm_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm_mul_ps(a, b); }
    // As the scalar forms above: the second operand when the comparison fails.
    static F Min(F a, F b) { return _mm_min_ps(b, a); }
    static F Max(F a, F b) { return _mm_max_ps(b, a); }
    // An ordered comparison: a lane with a NaN on either side comes out false, as the scalar <=
    // does.
    static M Le(F a, F b) { return _mm_cmple_ps(a, b); }
    static M And(M a, M b) { return _mm_and_ps(a, b); }
    static M Or(M a, M b) { return _mm_or_ps(a, b); }
    static M AndNot(M a, M b) { return _mm_andnot_ps(a, b); }
    static M Nan(F a) { return _mm_cmpunord_ps(a, a); }
    // A bitwise merge, so each lane of the mask must be all ones or all zeros, as the comparisons
    // here produce; any other pattern would mix the bits of a and b.
    static F Select(M m, F a, F b) { return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b)); }
    static U AndU(U a, U b) { return _mm_and_si128(a, b); }
    static U OrU(U a, U b) { return _mm_or_si128(a, b); }
    static U AsU(M m) { return _mm_castps_si128(m); }
    static M Zero(U a) { return _mm_castsi128_ps(_mm_cmpeq_epi32(a, _mm_setzero_si128())); }
    // SSE2 has no "not equal" for integers, so the mask of Zero is inverted by an xor with all
    // ones.
    static M NonZero(U a) { return _mm_xor_ps(Zero(a), _mm_castsi128_ps(_mm_set1_epi32(-1))); }
    static unsigned Bits(M m) { return static_cast<unsigned>(_mm_movemask_ps(m)); }
    // Every lane written in turn, the next one over it unless the lane is set.
    static size_t Pack(unsigned lanes, U v, uint32_t* out) {
        alignas(16) uint32_t all[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(all), v);
        size_t n = 0;
        // For lanes 0b1010 and values p, q, r, s: p goes to out[0], q replaces it and n becomes 1,
        // r goes to out[1], s replaces it and n becomes 2. There is no branch on the mask, and up
        // to four slots are written whatever the count.
        for (unsigned lane = 0; lane < 4; ++lane) {
            out[n] = all[lane];
            n += (lanes >> lane) & 1u;
        }
        return n;
    }
};
#include "engine/physics/GridPasses.inl"
} // namespace sse2

// For each mask of eight lanes, the numbers of its set lanes in order, four bits each.
constexpr std::array<uint32_t, 256> PACK_ORDER = [] {
    // Mask 0b101 gives 0x20: lane 0 in the lowest four bits, lane 2 in the next. Places past the
    // last set lane stay 0, which only makes Pack repeat lane 0 beyond the count it returns.
    std::array<uint32_t, 256> table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        uint32_t order = 0;
        unsigned at = 0;
        for (unsigned lane = 0; lane < 8; ++lane)
            if (mask & (1u << lane)) order |= lane << (4 * at++);
        table[mask] = order;
    }
    return table;
}();

#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2 {
// Compiled for AVX2 whatever the rest of the program targets, so nothing in this namespace may run
// before Choose has found that the processor supports it.
struct L {
    static constexpr int W = 8;
    using F = __m256;
    using M = __m256;
    using U = __m256i;
    static F Load(const float* p) { return _mm256_loadu_ps(p); }
    static F Set(float v) { return _mm256_set1_ps(v); }
    static U LoadU(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static U SetU(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
    static F Add(F a, F b) { return _mm256_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm256_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm256_mul_ps(a, b); }
    static F Min(F a, F b) { return _mm256_min_ps(b, a); }
    static F Max(F a, F b) { return _mm256_max_ps(b, a); }
    static M Le(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
    static M And(M a, M b) { return _mm256_and_ps(a, b); }
    static M Or(M a, M b) { return _mm256_or_ps(a, b); }
    static M AndNot(M a, M b) { return _mm256_andnot_ps(a, b); }
    static M Nan(F a) { return _mm256_cmp_ps(a, a, _CMP_UNORD_Q); }
    // The blend takes its second operand where the mask's sign bit is set, hence b before a.
    static F Select(M m, F a, F b) { return _mm256_blendv_ps(b, a, m); }
    static U AndU(U a, U b) { return _mm256_and_si256(a, b); }
    static U OrU(U a, U b) { return _mm256_or_si256(a, b); }
    static U AsU(M m) { return _mm256_castps_si256(m); }
    static M Zero(U a) { return _mm256_castsi256_ps(_mm256_cmpeq_epi32(a, _mm256_setzero_si256())); }
    static M NonZero(U a) { return _mm256_xor_ps(Zero(a), _mm256_castsi256_ps(_mm256_set1_epi32(-1))); }
    static unsigned Bits(M m) { return static_cast<unsigned>(_mm256_movemask_ps(m)); }
    // The set lanes moved to the front by one permutation (their numbers, four bits each, from
    // a table by the mask), all eight written.
    static size_t Pack(unsigned lanes, U v, uint32_t* out) {
        // Each lane shifts the packed order by its own multiple of four, bringing its own number
        // to the bottom. The bits left above do no harm, as the permutation reads only the low
        // three of each index. For mask 0b101 the order 0x20 gives lane 0 index 0 and lane 1 index
        // 2. The mask must be below 256 to stay inside the table.
        const __m256i order = _mm256_srlv_epi32(_mm256_set1_epi32(static_cast<int>(PACK_ORDER[lanes])),
                                                _mm256_setr_epi32(0, 4, 8, 12, 16, 20, 24, 28));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permutevar8x32_epi32(v, order));
        return static_cast<size_t>(__builtin_popcount(lanes));
    }
};
#include "engine/physics/GridPasses.inl"
} // namespace avx2
#pragma GCC pop_options
#endif

// Fills one buffer field by field, the grid's rows first and its big ones after them, then borrows
// the grid's layer bits and cell starts by pointer. The result therefore depends on the grid
// staying alive and not being built again.
void BuildQueryRows(const CellGrid& grid, const uint32_t* rankOf, QueryRows& out) {
    out.rows = grid.Rows().Size();
    out.big = grid.Big().Size();
    const size_t stride = out.Stride();
    // (Rows past the end are never found: their layer bits in the grid are 0.)
    out.data.resize(stride * QueryRows::FIELDS);
    // Resizing keeps what an earlier build left, so the padding at the end may hold old values; it
    // is not cleared here.
    out.code.resize(stride);
    float* field[QueryRows::FIELDS];
    for (int f = 0; f < QueryRows::FIELDS; ++f)
        field[f] = out.data.data() + static_cast<size_t>(f) * stride;
    const float skin = PhysicsWorldSkin;
    const float inf = std::numeric_limits<float>::infinity();
    // The terms exactly as the plain pass works them out from a row's centre and half
    // extents, so that both find the same.
    auto fill = [&](const ProxyRows& r, size_t first, bool byShape) {
        // `first` is where this table's rows begin in the shared arrays: 0 for the grid's rows,
        // out.rows for the big ones. With `byShape` every row is left to the caller's exact test,
        // whatever its flags say.
        const size_t n = r.Size();
        const float* c[3] = {r.cx.data(), r.cy.data(), r.cz.data()};
        const float* h[3] = {r.hx.data(), r.hy.data(), r.hz.data()};
        for (int axis = 0; axis < 3; ++axis) {
            float* lo = field[QueryRows::LO_X + axis] + first;
            float* hi = field[QueryRows::HI_X + axis] + first;
            const float* ca = c[axis];
            const float* ha = h[axis];
            for (size_t k = 0; k < n; ++k) {
                // The skin is applied after the half extent, as a step of its own. Folding the two
                // into c - (h + skin) could round differently and part this pass from the plain
                // one at the edge of a touch.
                lo[k] = (ca[k] - ha[k]) - skin;
                hi[k] = (ca[k] + ha[k]) + skin;
            }
        }
        const float* loX = field[QueryRows::LO_X] + first;
        const float* loY = field[QueryRows::LO_Y] + first;
        const float* loZ = field[QueryRows::LO_Z] + first;
        const float* hiX = field[QueryRows::HI_X] + first;
        const float* hiY = field[QueryRows::HI_Y] + first;
        const float* hiZ = field[QueryRows::HI_Z] + first;
        float* aX = field[QueryRows::A_X] + first;
        float* aY = field[QueryRows::A_Y] + first;
        float* aZ = field[QueryRows::A_Z] + first;
        float* bX = field[QueryRows::B_X] + first;
        float* bY = field[QueryRows::B_Y] + first;
        float* bZ = field[QueryRows::B_Z] + first;
        float* reach = field[QueryRows::REACH] + first;
        uint32_t* code = out.code.data() + first;
        const uint32_t* flags = r.flags.data();
        const uint32_t* slot = r.slot.data();
        for (size_t k = 0; k < n; ++k) {
            const uint32_t f = flags[k];
            // The rank must be below QueryRows::TRIGGER, or it would run into the trigger bit and,
            // above that, NEEDS_SHAPE. The row's own trigger flag is translated to the code's bit,
            // since the two are separate constants.
            code[k] = rankOf[slot[k]] | ((f & ProxyRows::TRIGGER) ? QueryRows::TRIGGER : 0u);
            if (!byShape && (f & ProxyRows::SPHERE)) {
                // Centre and radius from the grown box; a centre that is not a number finds nothing.
                const float x = (loX[k] + hiX[k]) * 0.5f, y = (loY[k] + hiY[k]) * 0.5f, z = (loZ[k] + hiZ[k]) * 0.5f;
                // With a equal to b, clamping any query centre to the box yields the sphere's
                // centre, so the shared test becomes centre to centre.
                aX[k] = bX[k] = x;
                aY[k] = bY[k] = y;
                aZ[k] = bZ[k] = z;
                // Taking a skin of 0.25 as an example, centre 2 and half size 1 give a grown box
                // from 0.75 to 3.25, so x is 2 and the reach is 1.25 - 0.25 = 1, the radius again.
                reach[k] = (x == x && y == y && z == z) ? (hiX[k] - loX[k]) * 0.5f - skin
                                                         : std::numeric_limits<float>::quiet_NaN();
            } else if (!byShape && (f & ProxyRows::ALIGNED_BOX)) {
                // The skin is taken back off the grown box instead of starting again from centre
                // and half extent. In floats the two need not be equal, so this is not a detour to
                // simplify away.
                aX[k] = loX[k] + skin;
                aY[k] = loY[k] + skin;
                aZ[k] = loZ[k] + skin;
                bX[k] = hiX[k] - skin;
                bY[k] = hiY[k] - skin;
                bZ[k] = hiZ[k] - skin;
                reach[k] = 0.0f;
            } else {
                // Clamping to the whole space leaves the query's centre where it is, and the
                // infinite reach accepts the distance of 0. What remains to rule the row out is
                // its grown box, its layers and flags; the code then tells the caller to test the
                // shape.
                aX[k] = aY[k] = aZ[k] = -inf;
                bX[k] = bY[k] = bZ[k] = inf;
                reach[k] = inf;
                code[k] |= NEEDS_SHAPE;
            }
        }
    };
    // Big rows pass `byShape` as true, so even a big sphere or aligned box comes back marked
    // NEEDS_SHAPE.
    fill(grid.Rows(), 0, false);
    fill(grid.Big(), out.rows, true);
    // These pointers lead into out.data, so they are set after the resize and hold only until the
    // next one. A copy of `out` would still point into the original's buffer.
    for (int f = 0; f < QueryRows::FIELDS; ++f)
        out.field[f] = field[f];
    out.layerBit = grid.Rows().layerBit.data();
    out.bigLayerBit = grid.Big().layerBit.data();
    out.start = grid.Start();
    for (int a = 0; a < 3; ++a) {
        out.dims[a] = grid.Dims()[a];
        out.origin[a] = grid.Lo(a);
        // The highest cell number, kept as a float so that clamping happens before the conversion
        // to int: 8 cells give 7.
        out.top[a] = static_cast<float>(grid.Dims()[a] - 1);
    }
    out.inverse = 1.0f / grid.CellSize();
    out.reach = grid.Reach();
}

namespace {

// One instruction set's passes behind plain function pointers. IRONBORE_PASS_TABLE fills the
// members by position, so a new member must be added at the same place in both.
struct Table {
    int lanes;
    void (*gridPairs)(const CellGrid&, const uint32_t*, std::vector<PairCandidate>&);
    void (*crossPairs)(const ProxyRows&, const CellGrid&, const uint32_t*, std::vector<PairCandidate>&);
    void (*rowPairs)(const ProxyRows&, size_t, const ProxyRows&, size_t, size_t, const uint32_t*,
                     std::vector<PairCandidate>&);
    void (*listPairs)(const ProxyRows&, const ProxyRows&, bool, const uint32_t*, std::vector<PairCandidate>&);
    size_t (*sphereGrid)(const CellGrid&, const SphereProbe&, uint32_t*);
    size_t (*sphereRows)(const ProxyRows&, const SphereProbe&, uint32_t*);
    size_t (*sphereCodes)(const QueryRows&, const SphereProbe&, uint32_t*);
    size_t (*boxGrid)(const CellGrid&, const BoxProbe&, uint32_t*);
    size_t (*boxRows)(const ProxyRows&, const BoxProbe&, uint32_t*);
    size_t (*rayRows)(const ProxyRows&, size_t, size_t, const RayProbe&, uint32_t*);
};

// SphereHits and BoxHits are each named twice on purpose: the type of the member being filled
// picks the overload, first the one for a grid, then the one for plain rows.
#define IRONBORE_PASS_TABLE(ns, width)                                                                      \
    Table {                                                                                                 \
        width, ns::GridPairs, ns::CrossPairs, ns::RowPairs, ns::ListPairs, ns::SphereHits, ns::SphereHits,                    \
            ns::SphereCodes, ns::BoxHits, ns::BoxHits, ns::RayHits                                          \
    }

// The widest this processor runs, or exactly `width` when it runs that (else lanes 0).
Table Choose(int width = 0) {
#if defined(IRONBORE_X86_LANES)
    // Tried from the widest down. Choose(8) without AVX2 passes this line, matches neither 4 nor 1
    // below, and ends with lanes 0; Choose(0) on the same processor gets the SSE2 table, which
    // needs no check in an x86 build.
    if ((width == 0 || width == 8) && __builtin_cpu_supports("avx2")) return IRONBORE_PASS_TABLE(avx2, 8);
    if (width == 0 || width == 4) return IRONBORE_PASS_TABLE(sse2, 4);
#else
    if (width == 0) return IRONBORE_PASS_TABLE(scalar, 1);
#endif
    if (width == 1) return IRONBORE_PASS_TABLE(scalar, 1);
    // The pointers stay valid scalar passes; lanes 0 alone marks the refusal, and UseLanes looks
    // at that before installing a table.
    Table none = IRONBORE_PASS_TABLE(scalar, 1);
    none.lanes = 0;
    return none;
}

// The table is chosen on the first call and kept. It is returned by reference so that UseLanes can
// replace it in place.
Table& Use() {
    static Table table = Choose();
    return table;
}

} // namespace

int Lanes() {
    return Use().lanes;
}
bool UseLanes(int width) {
    // Chosen into a local first, so a refused width leaves the current table as it was. The
    // assignment below takes no lock, so call this only while no pass runs on another thread.
    const Table chosen = Choose(width);
    if (chosen.lanes == 0) return false;
    Use() = chosen;
    return true;
}
// This and the passes below look the table up anew on each call, so a change by UseLanes takes
// effect from the next call on.
void GridPairs(const CellGrid& grid, const uint32_t* meets, std::vector<PairCandidate>& out) {
    Use().gridPairs(grid, meets, out);
}
void CrossPairs(const ProxyRows& movers, const CellGrid& grid, const uint32_t* meets,
                std::vector<PairCandidate>& out) {
    Use().crossPairs(movers, grid, meets, out);
}
void RowPairs(const ProxyRows& a, size_t row, const ProxyRows& b, size_t begin, size_t end, const uint32_t* meets,
              std::vector<PairCandidate>& out) {
    Use().rowPairs(a, row, b, begin, end, meets, out);
}
void ListPairs(const ProxyRows& a, const ProxyRows& b, const uint32_t* meets, std::vector<PairCandidate>& out) {
    // The flag says whether both arguments are the same list. It is false here, so every row of
    // `a` meets every row of `b`.
    Use().listPairs(a, b, false, meets, out);
}
void ListPairs(const ProxyRows& rows, const uint32_t* meets, std::vector<PairCandidate>& out) {
    // The list is passed against itself with the flag true, which is what keeps a pair from being
    // reported twice.
    Use().listPairs(rows, rows, true, meets, out);
}
size_t SphereHits(const CellGrid& grid, const SphereProbe& probe, uint32_t* out) {
    return Use().sphereGrid(grid, probe, out);
}
size_t SphereHits(const ProxyRows& rows, const SphereProbe& probe, uint32_t* out) {
    return Use().sphereRows(rows, probe, out);
}
size_t SphereCodes(const QueryRows& rows, const SphereProbe& probe, uint32_t* out) {
    return Use().sphereCodes(rows, probe, out);
}
size_t BoxHits(const CellGrid& grid, const BoxProbe& probe, uint32_t* out) {
    return Use().boxGrid(grid, probe, out);
}
size_t BoxHits(const ProxyRows& rows, const BoxProbe& probe, uint32_t* out) {
    return Use().boxRows(rows, probe, out);
}
size_t RayHits(const ProxyRows& rows, size_t begin, size_t end, const RayProbe& probe, uint32_t* out) {
    return Use().rayRows(rows, begin, end, probe, out);
}

} // namespace engine::passes
