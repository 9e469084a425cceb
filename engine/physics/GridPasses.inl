// The bodies of the passes of GridPasses.h, written once against a lane type L (W lanes of
// floats F, masks M, unsigned U) and compiled once per instruction set by GridPasses.cpp,
// inside a namespace of its own. No includes here: the including file has them.

constexpr float SKIN = PhysicsWorldSkin;

// Lanes [k, k + W) of `rows` that are still before `end`.
inline unsigned Tail(size_t k, size_t end) {
    const size_t left = end - k;
    return left >= static_cast<size_t>(L::W) ? (1u << L::W) - 1u : (1u << left) - 1u;
}

// ---- pairs ----------------------------------------------------------------------------------

// A table's arrays as plain pointers, read once per pass: a write to the output may not
// alias them, so that the loops keep them in registers.
struct RowView {
    const float *cx, *cy, *cz, *hx, *hy, *hz;
    const uint32_t *layerBit, *flags, *slot;
    explicit RowView(const ProxyRows& r)
        : cx(r.cx.data()), cy(r.cy.data()), cz(r.cz.data()), hx(r.hx.data()), hy(r.hy.data()), hz(r.hz.data()),
          layerBit(r.layerBit.data()), flags(r.flags.data()), slot(r.slot.data()) {}
};

struct Probe {
    typename L::F minX, minY, minZ, maxX, maxY, maxZ, cx, cy, cz, radius;
    typename L::U meets, sphere;
    uint32_t slot;
    bool isSphere;
};

[[gnu::always_inline]] inline Probe ProbeOf(const RowView& r, size_t row, const uint32_t* meets) {
    Probe p;
    const float skin = SKIN;
    p.minX = L::Set(r.cx[row] - r.hx[row]);
    p.minY = L::Set(r.cy[row] - r.hy[row]);
    p.minZ = L::Set(r.cz[row] - r.hz[row]);
    p.maxX = L::Set((r.cx[row] + r.hx[row]) + skin);
    p.maxY = L::Set((r.cy[row] + r.hy[row]) + skin);
    p.maxZ = L::Set((r.cz[row] + r.hz[row]) + skin);
    p.cx = L::Set(r.cx[row]);
    p.cy = L::Set(r.cy[row]);
    p.cz = L::Set(r.cz[row]);
    p.radius = L::Set(r.hx[row]);
    p.meets = L::SetU(meets[ProxyRows::LayerOf(r.flags[row])]);
    p.isSphere = (r.flags[row] & ProxyRows::SPHERE) != 0;
    p.sphere = L::SetU(p.isSphere ? ProxyRows::SPHERE : 0u);
    p.slot = r.slot[row];
    return p;
}

// What a pass knows of the rows it tests beforehand: nothing (any layer, any shape), or that
// they all lie on layers the probe meets (a masked row still fails: its centre is NaN) and
// are all spheres (whose half extents are all the radius) or none is.
enum class Rows { ANY, MEET_SPHERES, MEET_NO_SPHERES, MEET_MIXED };

// The lanes of rows [k, k + W) that may touch the probe: bounds within the skin (each low
// corner against the other's high corner grown by the skin), layers that meet, and two
// spheres within the skin. EARLY_OUT leaves the spheres' test out when no box meets, which
// pays in long runs; a group of a sparse crowd is better off without the branch, since
// whether its boxes meet is a toss of a coin each time.
template <bool EARLY_OUT, Rows KNOWN = Rows::ANY>
[[gnu::always_inline]] inline unsigned PairLanes(const Probe& p, const RowView& r, size_t k) {
    using F = typename L::F;
    using M = typename L::M;
    constexpr bool spheres = KNOWN == Rows::MEET_SPHERES;
    const F skin = L::Set(SKIN);
    const F cx = L::Load(r.cx + k), cy = L::Load(r.cy + k), cz = L::Load(r.cz + k);
    const F hx = L::Load(r.hx + k);
    const F hy = spheres ? hx : L::Load(r.hy + k), hz = spheres ? hx : L::Load(r.hz + k);
    M m = L::And(L::Le(p.minX, L::Add(L::Add(cx, hx), skin)), L::Le(L::Sub(cx, hx), p.maxX));
    m = L::And(m, L::And(L::Le(p.minY, L::Add(L::Add(cy, hy), skin)), L::Le(L::Sub(cy, hy), p.maxY)));
    m = L::And(m, L::And(L::Le(p.minZ, L::Add(L::Add(cz, hz), skin)), L::Le(L::Sub(cz, hz), p.maxZ)));
    if constexpr (KNOWN == Rows::ANY) m = L::And(m, L::NonZero(L::AndU(p.meets, L::LoadU(r.layerBit + k))));
    if constexpr (KNOWN == Rows::MEET_NO_SPHERES) return L::Bits(m); // (nor is the probe, one of them)
    if constexpr (EARLY_OUT)
        if (!L::Bits(m)) return 0u;
    // Two spheres: the distance of the centres against the radii and the skin.
    const F dx = L::Sub(p.cx, cx), dy = L::Sub(p.cy, cy), dz = L::Sub(p.cz, cz);
    const F reach = L::Add(L::Add(p.radius, hx), skin);
    const F d2 = L::Add(L::Add(L::Mul(dx, dx), L::Mul(dy, dy)), L::Mul(dz, dz));
    if constexpr (spheres) return L::Bits(L::And(L::Le(d2, L::Mul(reach, reach)), m)); // (the probe is one too)
    // Unless both are spheres, the centres within reach of each other.
    const M apart = L::AndNot(L::Le(d2, L::Mul(reach, reach)), L::NonZero(L::AndU(p.sphere, L::LoadU(r.flags + k))));
    return L::Bits(L::AndNot(apart, m));
}

template <Rows KNOWN = Rows::ANY>
[[gnu::always_inline]] inline void EmitLanes(const Probe& p, const RowView& r, size_t k, unsigned lanes,
                                             std::vector<PairCandidate>& out) {
    for (; lanes; lanes &= lanes - 1) {
        const size_t b = k + static_cast<size_t>(__builtin_ctz(lanes));
        bool exact;
        if constexpr (KNOWN == Rows::MEET_SPHERES)
            exact = true;
        else if constexpr (KNOWN == Rows::MEET_NO_SPHERES)
            exact = false;
        else
            exact = p.isSphere && (r.flags[b] & ProxyRows::SPHERE);
        out.push_back({p.slot | (exact ? 0u : NEEDS_SHAPE), r.slot[b]});
    }
}

template <Rows KNOWN = Rows::ANY>
[[gnu::always_inline]] inline void EmitPairs(const Probe& p, const RowView& r, size_t begin, size_t end,
                                             std::vector<PairCandidate>& out) {
    for (size_t k = begin; k < end; k += static_cast<size_t>(L::W))
        EmitLanes<KNOWN>(p, r, k, PairLanes<true, KNOWN>(p, r, k) & Tail(k, end), out);
}

// The lanes of rows [k, end) of one group (end - k at most W, or none), without a branch.
template <Rows KNOWN>
[[gnu::always_inline]] inline unsigned GroupLanes(const Probe& p, const RowView& r, size_t k, size_t end) {
    const size_t left = end > k ? end - k : 0;
    const unsigned span = left > 0 ? (2u << (left - 1)) - 1u : 0u;
    return PairLanes<false, KNOWN>(p, r, k) & span;
}

template <Rows KNOWN> void GridPairsOf(const CellGrid& g, const uint32_t* meets, std::vector<PairCandidate>& out) {
    const RowView r(g.Rows());
    const int* dims = g.Dims();
    const uint32_t* start = g.Start();
    const int dx = dims[0], dy = dims[1], dz = dims[2];
    constexpr size_t W = static_cast<size_t>(L::W);
    for (int i = 0; i < dx; ++i)
        for (int j = 0; j < dy; ++j) {
            const uint32_t rowBase = static_cast<uint32_t>((i * dy + j) * dz);
            const uint32_t rowEnd = rowBase + static_cast<uint32_t>(dz);
            const uint32_t first = start[rowBase], last = start[rowEnd];
            if (first == last) continue;
            // The rows of cells met from this one: (i, j + 1) and (i + 1, j - 1 .. j + 1), those
            // that exist.
            uint32_t bases[4];
            int count = 0;
            if (j + 1 < dy) bases[count++] = rowEnd;
            if (i + 1 < dx)
                for (int jj = std::max(j - 1, 0); jj <= std::min(j + 1, dy - 1); ++jj)
                    bases[count++] = static_cast<uint32_t>(((i + 1) * dy + jj) * dz);
            for (uint32_t a = first; a < last; ++a) {
                if (!r.layerBit[a]) continue; // masked
                const Probe p = ProbeOf(r, a, meets);
                // Its cell along z, worked out as the build did.
                const uint32_t k = static_cast<uint32_t>(g.Coord(r.cz[a], 2));
                const uint32_t c = rowBase + k;
                // The rest of its own cell and the next one along z: one run.
                const size_t own = start[std::min(c + 2, rowEnd)];
                if (own - (a + 1) <= W) {
                    const unsigned lanes = GroupLanes<KNOWN>(p, r, a + 1, own);
                    if (lanes) EmitLanes<KNOWN>(p, r, a + 1, lanes, out);
                } else {
                    EmitPairs<KNOWN>(p, r, a + 1, own, out);
                }
                // The other twelve forward neighbours: runs of three cells along z.
                const uint32_t kLo = k > 0 ? k - 1 : 0;
                const uint32_t kHi = std::min(k + 2, static_cast<uint32_t>(dz));
                for (int n = 0; n < count; ++n) {
                    const size_t b = start[bases[n] + kLo], e = start[bases[n] + kHi];
                    if (e - b <= W) {
                        const unsigned lanes = GroupLanes<KNOWN>(p, r, b, e);
                        if (lanes) EmitLanes<KNOWN>(p, r, b, lanes, out);
                    } else {
                        EmitPairs<KNOWN>(p, r, b, e, out);
                    }
                }
            }
        }
}

void GridPairs(const CellGrid& g, const uint32_t* meets, std::vector<PairCandidate>& out) {
    // Rows of one layer that meets itself (as the world's grids are) need no layer test; all
    // spheres, or none, need no test of each row's kind.
    const uint32_t layers = g.Layers();
    const bool oneLayer = layers && !(layers & (layers - 1)) && (meets[__builtin_ctz(layers)] & layers);
    if (!oneLayer)
        GridPairsOf<Rows::ANY>(g, meets, out);
    else if (g.FlagsOfAll() & ProxyRows::SPHERE)
        GridPairsOf<Rows::MEET_SPHERES>(g, meets, out);
    else if (!(g.FlagsOfAny() & ProxyRows::SPHERE))
        GridPairsOf<Rows::MEET_NO_SPHERES>(g, meets, out);
    else
        GridPairsOf<Rows::MEET_MIXED>(g, meets, out);
}

// Calls f(begin, end) for the runs of rows of every cell the box (widened by the grid's
// reach) covers.
template <class Fn> inline void ForEachRun(const CellGrid& g, const float lo[3], const float hi[3], Fn&& f) {
    if (g.Rows().Empty()) return;
    const float reach = g.Reach();
    const int* dims = g.Dims();
    const uint32_t* start = g.Start();
    const int x0 = g.Coord(lo[0] - reach, 0), x1 = g.Coord(hi[0] + reach, 0);
    const int y0 = g.Coord(lo[1] - reach, 1), y1 = g.Coord(hi[1] + reach, 1);
    const int z0 = g.Coord(lo[2] - reach, 2), z1 = g.Coord(hi[2] + reach, 2);
    for (int i = x0; i <= x1; ++i)
        for (int j = y0; j <= y1; ++j) {
            const uint32_t base = static_cast<uint32_t>((i * dims[1] + j) * dims[2]);
            const uint32_t b = start[base + static_cast<uint32_t>(z0)], e = start[base + static_cast<uint32_t>(z1) + 1];
            if (b != e) f(b, e);
        }
}

void CrossPairs(const ProxyRows& movers, const CellGrid& g, const uint32_t* meets, std::vector<PairCandidate>& out) {
    if (g.Rows().Empty()) return;
    const uint32_t layers = g.Layers();
    const RowView m(movers), rows(g.Rows());
    for (size_t a = 0; a < movers.Size(); ++a) {
        // (A masked row's layer bit is 0; one whose layer meets none of the grid's is skipped too.)
        if (movers.Masked(a) || !(meets[ProxyRows::LayerOf(movers.flags[a])] & layers)) continue;
        const Probe p = ProbeOf(m, a, meets);
        const float lo[3] = {movers.cx[a] - movers.hx[a], movers.cy[a] - movers.hy[a], movers.cz[a] - movers.hz[a]};
        const float hi[3] = {movers.cx[a] + movers.hx[a] + SKIN, movers.cy[a] + movers.hy[a] + SKIN,
                             movers.cz[a] + movers.hz[a] + SKIN};
        ForEachRun(g, lo, hi, [&](uint32_t b, uint32_t e) { EmitPairs(p, rows, b, e, out); });
    }
}

void RowPairs(const ProxyRows& a, size_t row, const ProxyRows& b, size_t begin, size_t end, const uint32_t* meets,
              std::vector<PairCandidate>& out) {
    if (a.Masked(row) || begin >= end) return;
    EmitPairs(ProbeOf(RowView(a), row, meets), RowView(b), begin, end, out);
}

void ListPairs(const ProxyRows& a, const ProxyRows& b, bool within, const uint32_t* meets,
               std::vector<PairCandidate>& out) {
    uint32_t layers = 0;
    for (size_t k = 0; k < b.Size(); ++k)
        layers |= b.layerBit[k];
    const RowView ra(a), rb(b);
    for (size_t row = 0; row < a.Size(); ++row) {
        // (A masked row's layer bit is 0; so is the union of a list of masked rows.)
        if (a.Masked(row) || !(meets[ProxyRows::LayerOf(a.flags[row])] & layers)) continue;
        const size_t begin = within ? row + 1 : 0;
        if (begin < b.Size()) EmitPairs(ProbeOf(ra, row, meets), rb, begin, b.Size(), out);
    }
}

// ---- queries --------------------------------------------------------------------------------

// A sphere query in lanes, set up once per query.
struct SphereLanes {
    typename L::F skin, loX, loY, loZ, hiX, hiY, hiZ, cX, cY, cZ, radius, radiusSq, half;
    typename L::U layers, skip, sphereBit, boxBit, needsShape;
    bool skipAny;
    explicit SphereLanes(const SphereProbe& q)
        : skin(L::Set(SKIN)), loX(L::Set(q.lo[0])), loY(L::Set(q.lo[1])), loZ(L::Set(q.lo[2])),
          hiX(L::Set(q.hi[0])), hiY(L::Set(q.hi[1])), hiZ(L::Set(q.hi[2])), cX(L::Set(q.centre[0])),
          cY(L::Set(q.centre[1])), cZ(L::Set(q.centre[2])), radius(L::Set(q.radius)),
          radiusSq(L::Set(q.radius * q.radius)), half(L::Set(0.5f)), layers(L::SetU(q.layers)),
          skip(L::SetU(q.skipFlags)), sphereBit(L::SetU(ProxyRows::SPHERE)), boxBit(L::SetU(ProxyRows::ALIGNED_BOX)),
          needsShape(L::SetU(NEEDS_SHAPE)), skipAny(q.skipFlags != 0u) {}
};

// The sphere against rows [begin, end): the world's grown boxes first, then each kind's
// exact test as the query always made it (from the grown box), unless BY_SHAPE leaves every
// exact test to the caller. The slots found are packed into `out` without a branch per hit
// (a whole group of lanes is written each time: `out` has room for L::W more).
template <bool BY_SHAPE>
[[gnu::always_inline]] inline size_t SphereRun(const SphereLanes& q, const ProxyRows& r, size_t begin, size_t end,
                                               uint32_t* out) {
    using F = typename L::F;
    using M = typename L::M;
    using U = typename L::U;
    const RowView v(r);
    size_t n = 0;
    for (size_t k = begin; k < end; k += static_cast<size_t>(L::W)) {
        // The box the world's broadphase always kept: the bounds grown by the skin.
        const F cx = L::Load(v.cx + k), cy = L::Load(v.cy + k), cz = L::Load(v.cz + k);
        const F hx = L::Load(v.hx + k), hy = L::Load(v.hy + k), hz = L::Load(v.hz + k);
        const F eMinX = L::Sub(L::Sub(cx, hx), q.skin), eMaxX = L::Add(L::Add(cx, hx), q.skin);
        const F eMinY = L::Sub(L::Sub(cy, hy), q.skin), eMaxY = L::Add(L::Add(cy, hy), q.skin);
        const F eMinZ = L::Sub(L::Sub(cz, hz), q.skin), eMaxZ = L::Add(L::Add(cz, hz), q.skin);
        M m = L::And(L::Le(eMinX, q.hiX), L::Le(q.loX, eMaxX));
        m = L::And(m, L::And(L::Le(eMinY, q.hiY), L::Le(q.loY, eMaxY)));
        m = L::And(m, L::And(L::Le(eMinZ, q.hiZ), L::Le(q.loZ, eMaxZ)));
        const U flags = L::LoadU(v.flags + k);
        m = L::AndNot(L::Zero(L::AndU(q.layers, L::LoadU(v.layerBit + k))), m);
        if (q.skipAny) m = L::And(m, L::Zero(L::AndU(q.skip, flags)));
        const U slots = L::LoadU(v.slot + k);
        if constexpr (BY_SHAPE) {
            n += L::Pack(L::Bits(m) & Tail(k, end), L::OrU(slots, q.needsShape), out + n);
            continue;
        }
        const unsigned box = L::Bits(m) & Tail(k, end);
        if (!box) continue;
        // Each kind's exact test, worked out only when a lane of that kind is left: a run
        // is mostly of one kind (a crowd, a field of blocks).
        const unsigned spheres = ~L::Bits(L::Zero(L::AndU(flags, q.sphereBit)));
        const unsigned boxes = ~L::Bits(L::Zero(L::AndU(flags, q.boxBit)));
        // Any other shape (a turned box) is the caller's to test.
        const unsigned others = ~(spheres | boxes);
        unsigned lanes = box & others;
        if (box & spheres) {
            // A sphere: centre and radius from its grown box.
            const F sx = L::Sub(L::Mul(L::Add(eMinX, eMaxX), q.half), q.cX);
            const F sy = L::Sub(L::Mul(L::Add(eMinY, eMaxY), q.half), q.cY);
            const F sz = L::Sub(L::Mul(L::Add(eMinZ, eMaxZ), q.half), q.cZ);
            const F reach = L::Add(L::Sub(L::Mul(L::Sub(eMaxX, eMinX), q.half), q.skin), q.radius);
            const M sphereHit =
                L::Le(L::Add(L::Add(L::Mul(sx, sx), L::Mul(sy, sy)), L::Mul(sz, sz)), L::Mul(reach, reach));
            lanes |= box & spheres & L::Bits(sphereHit);
        }
        if (box & boxes) {
            // An aligned box: the distance to its nearest point.
            const F bx = L::Sub(q.cX, L::Min(L::Max(q.cX, L::Add(eMinX, q.skin)), L::Sub(eMaxX, q.skin)));
            const F by = L::Sub(q.cY, L::Min(L::Max(q.cY, L::Add(eMinY, q.skin)), L::Sub(eMaxY, q.skin)));
            const F bz = L::Sub(q.cZ, L::Min(L::Max(q.cZ, L::Add(eMinZ, q.skin)), L::Sub(eMaxZ, q.skin)));
            const M boxHit = L::Le(L::Add(L::Add(L::Mul(bx, bx), L::Mul(by, by)), L::Mul(bz, bz)), q.radiusSq);
            lanes |= box & boxes & L::Bits(boxHit);
        }
        const M other = L::Zero(L::AndU(flags, L::OrU(q.sphereBit, q.boxBit)));
        n += L::Pack(lanes, L::OrU(slots, L::AndU(L::AsU(other), q.needsShape)), out + n);
    }
    return n;
}

size_t SphereHits(const CellGrid& g, const SphereProbe& q, uint32_t* out) {
    const SphereLanes lanes(q);
    size_t n = g.Big().Empty() ? 0 : SphereRun<true>(lanes, g.Big(), 0, g.Big().Size(), out);
    ForEachRun(g, q.lo, q.hi, [&](uint32_t b, uint32_t e) { n += SphereRun<false>(lanes, g.Rows(), b, e, out + n); });
    return n;
}

size_t SphereHits(const ProxyRows& rows, const SphereProbe& q, uint32_t* out) {
    return SphereRun<false>(SphereLanes(q), rows, 0, rows.Size(), out);
}

// A sphere query over query rows, in lanes, set up once per query.
struct CodeLanes {
    typename L::F loX, loY, loZ, hiX, hiY, hiZ, cX, cY, cZ, radius;
    typename L::U layers, skip;
    bool skipAny;
    explicit CodeLanes(const SphereProbe& q)
        : loX(L::Set(q.lo[0])), loY(L::Set(q.lo[1])), loZ(L::Set(q.lo[2])), hiX(L::Set(q.hi[0])),
          hiY(L::Set(q.hi[1])), hiZ(L::Set(q.hi[2])), cX(L::Set(q.centre[0])), cY(L::Set(q.centre[1])),
          cZ(L::Set(q.centre[2])), radius(L::Set(q.radius)), layers(L::SetU(q.layers)),
          skip(L::SetU(q.skipFlags ? QueryRows::TRIGGER : 0u)), skipAny(q.skipFlags != 0u) {}
};

// Query rows from `first` on, read through plain pointers.
struct CodeView {
    const float *loX, *loY, *loZ, *hiX, *hiY, *hiZ, *aX, *aY, *aZ, *bX, *bY, *bZ, *reach;
    const uint32_t* code;
    CodeView(const QueryRows& r, size_t first)
        : loX(r.field[QueryRows::LO_X] + first), loY(r.field[QueryRows::LO_Y] + first),
          loZ(r.field[QueryRows::LO_Z] + first), hiX(r.field[QueryRows::HI_X] + first),
          hiY(r.field[QueryRows::HI_Y] + first), hiZ(r.field[QueryRows::HI_Z] + first),
          aX(r.field[QueryRows::A_X] + first), aY(r.field[QueryRows::A_Y] + first), aZ(r.field[QueryRows::A_Z] + first),
          bX(r.field[QueryRows::B_X] + first), bY(r.field[QueryRows::B_Y] + first), bZ(r.field[QueryRows::B_Z] + first),
          reach(r.field[QueryRows::REACH] + first), code(r.code.data() + first) {}
};

// The sphere against the W query rows from k, whose layer bits (0 for a row no longer
// listed) are `layerBit`: the grown box, the layers and triggers, and the one exact test,
// all without a branch; the lanes that hold.
[[gnu::always_inline]] inline unsigned CodeLanesOf(const CodeLanes& q, const CodeView& v, const uint32_t* layerBit,
                                                   size_t k, typename L::U& code) {
    using F = typename L::F;
    using M = typename L::M;
    M m = L::And(L::Le(L::Load(v.loX + k), q.hiX), L::Le(q.loX, L::Load(v.hiX + k)));
    m = L::And(m, L::And(L::Le(L::Load(v.loY + k), q.hiY), L::Le(q.loY, L::Load(v.hiY + k))));
    m = L::And(m, L::And(L::Le(L::Load(v.loZ + k), q.hiZ), L::Le(q.loZ, L::Load(v.hiZ + k))));
    code = L::LoadU(v.code + k);
    m = L::AndNot(L::Zero(L::AndU(q.layers, L::LoadU(layerBit + k))), m);
    if (q.skipAny) m = L::And(m, L::Zero(L::AndU(q.skip, code)));
    const F dx = L::Sub(q.cX, L::Min(L::Max(q.cX, L::Load(v.aX + k)), L::Load(v.bX + k)));
    const F dy = L::Sub(q.cY, L::Min(L::Max(q.cY, L::Load(v.aY + k)), L::Load(v.bY + k)));
    const F dz = L::Sub(q.cZ, L::Min(L::Max(q.cZ, L::Load(v.aZ + k)), L::Load(v.bZ + k)));
    const F reach = L::Add(L::Load(v.reach + k), q.radius);
    m = L::And(m, L::Le(L::Add(L::Add(L::Mul(dx, dx), L::Mul(dy, dy)), L::Mul(dz, dz)), L::Mul(reach, reach)));
    return L::Bits(m);
}

// Rows [begin, end), a group of lanes at a time, the last one cut short; the codes found
// packed into `out` (room for L::W more).
[[gnu::always_inline]] inline size_t CodeRun(const CodeLanes& q, const CodeView& v, const uint32_t* layerBit,
                                             size_t begin, size_t end, uint32_t* out) {
    size_t n = 0;
    typename L::U code;
    for (size_t k = begin; k < end; k += static_cast<size_t>(L::W)) {
        // (The lanes left before the end, without a branch.)
        const unsigned lanes = CodeLanesOf(q, v, layerBit, k, code) &
                               ((1u << std::min(end - k, static_cast<size_t>(L::W))) - 1u);
        n += L::Pack(lanes, code, out + n);
    }
    return n;
}

size_t SphereCodes(const QueryRows& rows, const SphereProbe& q, uint32_t* out) {
    const CodeLanes lanes(q);
    size_t n = 0;
    if (rows.big) n = CodeRun(lanes, CodeView(rows, rows.rows), rows.bigLayerBit, 0, rows.big, out);
    if (!rows.rows) return n;
    const CodeView view(rows, 0);
    int lo[4], hi[4];
    CellRange(rows, q.lo, q.hi, lo, hi);
    const uint32_t z0 = static_cast<uint32_t>(lo[2]), z1 = static_cast<uint32_t>(hi[2]) + 1u;
    const int dy = rows.dims[1], dz = rows.dims[2];
    for (int i = lo[0]; i <= hi[0]; ++i)
        for (int j = lo[1]; j <= hi[1]; ++j) {
            const uint32_t* column = rows.start + static_cast<uint32_t>((i * dy + j) * dz);
            n += CodeRun(lanes, view, rows.layerBit, column[z0], column[z1], out + n);
        }
    return n;
}

struct BoxLanes {
    typename L::F skin, loX, loY, loZ, hiX, hiY, hiZ;
    typename L::U layers;
    explicit BoxLanes(const BoxProbe& q)
        : skin(L::Set(SKIN)), loX(L::Set(q.lo[0])), loY(L::Set(q.lo[1])), loZ(L::Set(q.lo[2])),
          hiX(L::Set(q.hi[0])), hiY(L::Set(q.hi[1])), hiZ(L::Set(q.hi[2])), layers(L::SetU(q.layers)) {}
};

inline size_t BoxRun(const BoxLanes& q, const ProxyRows& r, size_t begin, size_t end, uint32_t* out) {
    using F = typename L::F;
    using M = typename L::M;
    size_t n = 0;
    for (size_t k = begin; k < end; k += static_cast<size_t>(L::W)) {
        const F cx = L::Load(&r.cx[k]), cy = L::Load(&r.cy[k]), cz = L::Load(&r.cz[k]);
        const F hx = L::Load(&r.hx[k]), hy = L::Load(&r.hy[k]), hz = L::Load(&r.hz[k]);
        M m = L::And(L::Le(L::Sub(L::Sub(cx, hx), q.skin), q.hiX), L::Le(q.loX, L::Add(L::Add(cx, hx), q.skin)));
        m = L::And(m, L::And(L::Le(L::Sub(L::Sub(cy, hy), q.skin), q.hiY), L::Le(q.loY, L::Add(L::Add(cy, hy), q.skin))));
        m = L::And(m, L::And(L::Le(L::Sub(L::Sub(cz, hz), q.skin), q.hiZ), L::Le(q.loZ, L::Add(L::Add(cz, hz), q.skin))));
        m = L::And(m, L::NonZero(L::AndU(q.layers, L::LoadU(&r.layerBit[k]))));
        for (unsigned lanes = L::Bits(m) & Tail(k, end); lanes; lanes &= lanes - 1)
            out[n++] = r.slot[k + static_cast<size_t>(__builtin_ctz(lanes))];
    }
    return n;
}

size_t BoxHits(const CellGrid& g, const BoxProbe& q, uint32_t* out) {
    const BoxLanes lanes(q);
    size_t n = BoxRun(lanes, g.Big(), 0, g.Big().Size(), out);
    ForEachRun(g, q.lo, q.hi, [&](uint32_t b, uint32_t e) { n += BoxRun(lanes, g.Rows(), b, e, out + n); });
    return n;
}

size_t BoxHits(const ProxyRows& rows, const BoxProbe& q, uint32_t* out) {
    return BoxRun(BoxLanes(q), rows, 0, rows.Size(), out);
}

// ---- rays -----------------------------------------------------------------------------------

// The slab test of each lane's grown box. Per axis the ray is within the slab between the
// entry and exit distances (either way round); the box is entered within reach when the
// latest entry comes no later than the earliest exit, the start and the end of the ray
// included. Along an axis the ray ignores, a distance may be NaN (zero times infinity): that
// axis then asks only whether the origin lies inside the slab.
size_t RayHits(const ProxyRows& r, size_t begin, size_t end, const RayProbe& q, uint32_t* out) {
    using F = typename L::F;
    using M = typename L::M;
    const F skin = L::Set(SKIN);
    const F o[3] = {L::Set(q.origin[0]), L::Set(q.origin[1]), L::Set(q.origin[2])};
    const F inv[3] = {L::Set(q.inverse[0]), L::Set(q.inverse[1]), L::Set(q.inverse[2])};
    const F zero = L::Set(0.0f), far = L::Set(q.far);
    const F lowest = L::Set(-std::numeric_limits<float>::infinity());
    const F highest = L::Set(std::numeric_limits<float>::infinity());
    const typename L::U layers = L::SetU(q.layers), skip = L::SetU(q.skipFlags);
    const float* centres[3] = {r.cx.data(), r.cy.data(), r.cz.data()};
    const float* halves[3] = {r.hx.data(), r.hy.data(), r.hz.data()};
    size_t n = 0;
    for (size_t k = begin; k < end; k += static_cast<size_t>(L::W)) {
        M m = L::NonZero(L::AndU(layers, L::LoadU(&r.layerBit[k])));
        m = L::And(m, L::Zero(L::AndU(skip, L::LoadU(&r.flags[k]))));
        if (!(L::Bits(m) & Tail(k, end))) continue;
        F enter = zero, leave = far;
        for (int a = 0; a < 3; ++a) {
            const F c = L::Load(centres[a] + k), h = L::Load(halves[a] + k);
            const F lo = L::Sub(L::Sub(c, h), skin), hi = L::Add(L::Add(c, h), skin);
            const F t0 = L::Mul(L::Sub(lo, o[a]), inv[a]), t1 = L::Mul(L::Sub(hi, o[a]), inv[a]);
            const M nan = L::Or(L::Nan(t0), L::Nan(t1));
            const M inside = L::And(L::Le(lo, o[a]), L::Le(o[a], hi));
            m = L::And(m, L::Or(L::AndNot(nan, m), inside)); // (m and not NaN) or inside
            enter = L::Max(enter, L::Select(nan, lowest, L::Min(t0, t1)));
            leave = L::Min(leave, L::Select(nan, highest, L::Max(t0, t1)));
        }
        m = L::And(m, L::Le(enter, leave));
        for (unsigned lanes = L::Bits(m) & Tail(k, end); lanes; lanes &= lanes - 1)
            out[n++] = static_cast<uint32_t>(k + static_cast<size_t>(__builtin_ctz(lanes)));
    }
    return n;
}
