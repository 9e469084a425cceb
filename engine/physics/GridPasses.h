#pragma once
// The passes over the grid's rows that find candidates: pairs of touching items and the
// items a query's sphere or box meets. Each runs several lanes at a time: eight with AVX2
// when the processor has it (chosen once, at start), four with SSE2 on other x86-64
// processors, one elsewhere (the browser build), all giving the same answers.
//
// Exact where the rows say everything (two spheres, a sphere against a sphere or an aligned
// box), with the same arithmetic as the shapes' own tests; elsewhere a candidate comes
// marked NEEDS_SHAPE and the caller makes the exact test.
#include "engine/physics/CellGrid.h"
#include "engine/physics/ProxyRows.h"

#include <cstdint>
#include <vector>

namespace engine::passes {

/// Set in a candidate's slot when its exact test is the caller's.
constexpr uint32_t NEEDS_SHAPE = 1u << 31;

/// Two slots whose items may touch: the bounds within the contact skin, the layers meet,
/// and two spheres within the skin of each other. The first slot carries NEEDS_SHAPE.
struct PairCandidate {
    uint32_t a = 0;
    uint32_t b = 0;
};

/// A sphere query as the world makes it: its box, centre and radius, the layers it wants and
/// the flags that rule a row out (TRIGGER when triggers are left out).
struct SphereProbe {
    float lo[3] = {0.0f, 0.0f, 0.0f};
    float hi[3] = {0.0f, 0.0f, 0.0f};
    float centre[3] = {0.0f, 0.0f, 0.0f};
    float radius = 0.0f;
    uint32_t layers = ~0u;
    uint32_t skipFlags = 0u;
};

/// A box: every row whose bounds, grown by the skin, touch it, on the given layers.
struct BoxProbe {
    float lo[3] = {0.0f, 0.0f, 0.0f};
    float hi[3] = {0.0f, 0.0f, 0.0f};
    uint32_t layers = ~0u;
};

/// A ray as the world casts it: its origin, the inverse of its direction (infinite along an
/// axis it ignores), how far it goes, the layers it wants and the flags that rule a row out.
struct RayProbe {
    float origin[3] = {0.0f, 0.0f, 0.0f};
    float inverse[3] = {0.0f, 0.0f, 0.0f};
    float far = 0.0f;
    uint32_t layers = ~0u;
    uint32_t skipFlags = 0u;
};

/// The lane width in use (8, 4 or 1), for the benches and tests.
int Lanes();
/// Runs the passes `width` lanes at a time from now on, or the widest the processor has for
/// 0; false (and nothing changed) when it cannot. For tests and benches: every width must
/// find the same.
bool UseLanes(int width);

// `meets` names, for each of the 32 layers, the layers it meets as bits.
/// Every candidate pair among the grid's rows (not its big list), each once.
void GridPairs(const CellGrid& grid, const uint32_t* meets, std::vector<PairCandidate>& out);
/// Every candidate pair of a row of `movers` and a row of the grid (not its big list).
void CrossPairs(const ProxyRows& movers, const CellGrid& grid, const uint32_t* meets,
                std::vector<PairCandidate>& out);
/// Every row of `a` against every row of `b`.
void ListPairs(const ProxyRows& a, const ProxyRows& b, const uint32_t* meets, std::vector<PairCandidate>& out);
/// Every two rows of `rows`, each pair once.
void ListPairs(const ProxyRows& rows, const uint32_t* meets, std::vector<PairCandidate>& out);
/// Row `row` of `a` against rows [begin, end) of `b`.
void RowPairs(const ProxyRows& a, size_t row, const ProxyRows& b, size_t begin, size_t end, const uint32_t* meets,
              std::vector<PairCandidate>& out);

/// The slots of the rows the sphere meets, in the grid (rows and big list) or in a plain list
/// of rows, written to `out` (room for Count() or Size() of them and ProxyRows::PADDING
/// more, which a pass may write past its last hit); returns how many.
size_t SphereHits(const CellGrid& grid, const SphereProbe& probe, uint32_t* out);
size_t SphereHits(const ProxyRows& rows, const SphereProbe& probe, uint32_t* out);
/// A grid's rows as sphere queries read them, worked out once per build of the grid so that
/// a query tests each row without working anything out: the row's grown box, the terms of
/// its exact test, and the code it is found by. The grid's rows come first, then its big
/// ones; whether a row is still listed is read from the grid itself.
///
/// One exact test serves every kind: the query's centre clamped to the box [a, b], and the
/// distance to that point against the query's radius plus `reach`. A sphere is the box of
/// its centre alone with its radius as reach; an aligned box its own box with no reach; a
/// shape the rows do not describe takes the whole space (the caller tests it).
struct QueryRows {
    // Fields of every row, each an array of Stride() floats in one buffer.
    enum Field { LO_X, LO_Y, LO_Z, HI_X, HI_Y, HI_Z, A_X, A_Y, A_Z, B_X, B_Y, B_Z, REACH, FIELDS };
    /// Bits of a code above the rank in registration order.
    static constexpr uint32_t TRIGGER = 1u << 30;
    static constexpr uint32_t RANK = TRIGGER - 1u;

    std::vector<float> data;
    std::vector<uint32_t> code; ///< Stride() of them
    size_t rows = 0; ///< the grid's rows; its big ones follow
    size_t big = 0;
    // What a query reads, set by BuildQueryRows: the fields, and the grid's own layer bits,
    // cells and their layout as they stood (good until the grid is built again).
    const float* field[FIELDS] = {};
    const uint32_t* layerBit = nullptr;
    const uint32_t* bigLayerBit = nullptr;
    const uint32_t* start = nullptr;
    int dims[3] = {1, 1, 1};
    float origin[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float top[4] = {0.0f, 0.0f, 0.0f, 0.0f}; ///< the last cell along each axis
    float inverse = 1.0f;
    float reach = 0.0f;

    size_t Stride() const { return rows + big + ProxyRows::PADDING; }
};

/// Works out `out` from the grid; `rankOf` gives each slot's rank in registration order
/// (below QueryRows::TRIGGER).
void BuildQueryRows(const CellGrid& grid, const uint32_t* rankOf, QueryRows& out);
/// The codes (rank | TRIGGER for a trigger | NEEDS_SHAPE when the exact test is the caller's)
/// of the rows the sphere meets, from the query rows of a grid not built again since; as
/// SphereHits writes.
size_t SphereCodes(const QueryRows& rows, const SphereProbe& probe, uint32_t* out);

/// The same for a box.
size_t BoxHits(const CellGrid& grid, const BoxProbe& probe, uint32_t* out);
size_t BoxHits(const ProxyRows& rows, const BoxProbe& probe, uint32_t* out);
/// The rows in [begin, end) whose box, grown by the skin, the ray enters within its reach:
/// their row numbers, in order, into `out` (room for end - begin); returns how many. Only a
/// cheap reject: the caller makes the exact test of each.
size_t RayHits(const ProxyRows& rows, size_t begin, size_t end, const RayProbe& probe, uint32_t* out);

} // namespace engine::passes
