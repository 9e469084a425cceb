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

struct Probe {
    typename L::F minX, minY, minZ, maxX, maxY, maxZ, cx, cy, cz, radius;
    typename L::U meets, sphere;
    uint32_t slot;
    bool isSphere;
};

inline Probe ProbeOf(const ProxyRows& r, size_t row) {
    Probe p;
    p.minX = L::Set(r.minX[row]);
    p.minY = L::Set(r.minY[row]);
    p.minZ = L::Set(r.minZ[row]);
    p.maxX = L::Set(r.maxX[row]);
    p.maxY = L::Set(r.maxY[row]);
    p.maxZ = L::Set(r.maxZ[row]);
    p.cx = L::Set(r.cx[row]);
    p.cy = L::Set(r.cy[row]);
    p.cz = L::Set(r.cz[row]);
    p.radius = L::Set(r.radius[row]);
    p.meets = L::SetU(r.meets[row]);
    p.isSphere = (r.flags[row] & ProxyRows::SPHERE) != 0;
    p.sphere = L::SetU(p.isSphere ? ProxyRows::SPHERE : 0u);
    p.slot = r.slot[row];
    return p;
}

// The lanes of rows [k, k + W) that may touch the probe: bounds within the skin (the grown
// high corners hold it), layers that meet, and two spheres within the skin.
inline unsigned PairLanes(const Probe& p, const ProxyRows& r, size_t k) {
    using F = typename L::F;
    typename L::M m = L::And(L::Le(p.minX, L::Load(&r.maxX[k])), L::Le(L::Load(&r.minX[k]), p.maxX));
    m = L::And(m, L::And(L::Le(p.minY, L::Load(&r.maxY[k])), L::Le(L::Load(&r.minY[k]), p.maxY)));
    m = L::And(m, L::And(L::Le(p.minZ, L::Load(&r.maxZ[k])), L::Le(L::Load(&r.minZ[k]), p.maxZ)));
    m = L::And(m, L::NonZero(L::AndU(p.meets, L::LoadU(&r.layerBit[k]))));
    if (!L::Bits(m)) return 0u;
    // Two spheres: the distance of the centres against the radii and the skin.
    const F dx = L::Sub(p.cx, L::Load(&r.cx[k]));
    const F dy = L::Sub(p.cy, L::Load(&r.cy[k]));
    const F dz = L::Sub(p.cz, L::Load(&r.cz[k]));
    const F reach = L::Add(L::Add(p.radius, L::Load(&r.radius[k])), L::Set(SKIN));
    const F d2 = L::Add(L::Add(L::Mul(dx, dx), L::Mul(dy, dy)), L::Mul(dz, dz));
    const typename L::M both = L::NonZero(L::AndU(p.sphere, L::LoadU(&r.flags[k])));
    const typename L::M near = L::Le(d2, L::Mul(reach, reach));
    return L::Bits(m) & ~(L::Bits(both) & ~L::Bits(near));
}

inline void EmitPairs(const Probe& p, const ProxyRows& r, size_t begin, size_t end, std::vector<PairCandidate>& out) {
    for (size_t k = begin; k < end; k += static_cast<size_t>(L::W)) {
        unsigned lanes = PairLanes(p, r, k) & Tail(k, end);
        for (; lanes; lanes &= lanes - 1) {
            const size_t b = k + static_cast<size_t>(__builtin_ctz(lanes));
            const bool exact = p.isSphere && (r.flags[b] & ProxyRows::SPHERE);
            out.push_back({p.slot | (exact ? 0u : NEEDS_SHAPE), r.slot[b]});
        }
    }
}

void GridPairs(const CellGrid& g, std::vector<PairCandidate>& out) {
    const ProxyRows& r = g.Rows();
    const int* dims = g.Dims();
    const uint32_t* start = g.Start();
    const uint32_t* cellOf = g.CellOfRow();
    const int dx = dims[0], dy = dims[1], dz = dims[2];
    for (int i = 0; i < dx; ++i)
        for (int j = 0; j < dy; ++j) {
            const uint32_t rowBase = static_cast<uint32_t>((i * dy + j) * dz);
            const uint32_t rowEnd = rowBase + static_cast<uint32_t>(dz);
            const uint32_t first = start[rowBase], last = start[rowEnd];
            if (first == last) continue;
            for (uint32_t a = first; a < last; ++a) {
                if (r.Masked(a)) continue;
                const Probe p = ProbeOf(r, a);
                const uint32_t c = cellOf[a];
                const int k = static_cast<int>(c - rowBase);
                // The rest of its own cell and the next one along z: one run.
                EmitPairs(p, r, a + 1, start[std::min(c + 2, rowEnd)], out);
                // The other twelve forward neighbours: runs of three cells along z.
                const int kLo = std::max(k - 1, 0), kHi = std::min(k + 1, dz - 1);
                auto run = [&](int ii, int jj) {
                    const uint32_t base = static_cast<uint32_t>((ii * dy + jj) * dz);
                    EmitPairs(p, r, start[base + static_cast<uint32_t>(kLo)],
                              start[base + static_cast<uint32_t>(kHi) + 1], out);
                };
                if (j + 1 < dy) run(i, j + 1);
                if (i + 1 < dx)
                    for (int jj = std::max(j - 1, 0); jj <= std::min(j + 1, dy - 1); ++jj)
                        run(i + 1, jj);
            }
        }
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

void CrossPairs(const ProxyRows& movers, const CellGrid& g, std::vector<PairCandidate>& out) {
    if (g.Rows().Empty()) return;
    for (size_t a = 0; a < movers.Size(); ++a) {
        if (movers.Masked(a)) continue;
        const Probe p = ProbeOf(movers, a);
        const float lo[3] = {movers.minX[a], movers.minY[a], movers.minZ[a]};
        const float hi[3] = {movers.maxX[a], movers.maxY[a], movers.maxZ[a]};
        ForEachRun(g, lo, hi, [&](uint32_t b, uint32_t e) { EmitPairs(p, g.Rows(), b, e, out); });
    }
}

void RowPairs(const ProxyRows& a, size_t row, const ProxyRows& b, size_t begin, size_t end,
              std::vector<PairCandidate>& out) {
    if (a.Masked(row) || begin >= end) return;
    EmitPairs(ProbeOf(a, row), b, begin, end, out);
}

// ---- queries --------------------------------------------------------------------------------

// The sphere against rows [begin, end): the world's grown boxes first, then each kind's
// exact test as the query always made it (from the grown box), unless `byShape` leaves every
// exact test to the caller.
inline size_t SphereRun(const SphereProbe& q, const ProxyRows& r, size_t begin, size_t end, uint32_t* out,
                        bool byShape = false) {
    using F = typename L::F;
    using M = typename L::M;
    const F skin = L::Set(SKIN);
    const F loX = L::Set(q.lo[0]), loY = L::Set(q.lo[1]), loZ = L::Set(q.lo[2]);
    const F hiX = L::Set(q.hi[0]), hiY = L::Set(q.hi[1]), hiZ = L::Set(q.hi[2]);
    const F cX = L::Set(q.centre[0]), cY = L::Set(q.centre[1]), cZ = L::Set(q.centre[2]);
    const F radius = L::Set(q.radius), radiusSq = L::Set(q.radius * q.radius), half = L::Set(0.5f);
    const typename L::U layers = L::SetU(q.layers), skip = L::SetU(q.skipFlags);
    const typename L::U sphereBit = L::SetU(ProxyRows::SPHERE), boxBit = L::SetU(ProxyRows::ALIGNED_BOX);
    size_t n = 0;
    for (size_t k = begin; k < end; k += static_cast<size_t>(L::W)) {
        const F eMinX = L::Sub(L::Load(&r.minX[k]), skin), eMaxX = L::Load(&r.maxX[k]);
        const F eMinY = L::Sub(L::Load(&r.minY[k]), skin), eMaxY = L::Load(&r.maxY[k]);
        const F eMinZ = L::Sub(L::Load(&r.minZ[k]), skin), eMaxZ = L::Load(&r.maxZ[k]);
        M m = L::And(L::Le(eMinX, hiX), L::Le(loX, eMaxX));
        m = L::And(m, L::And(L::Le(eMinY, hiY), L::Le(loY, eMaxY)));
        m = L::And(m, L::And(L::Le(eMinZ, hiZ), L::Le(loZ, eMaxZ)));
        const typename L::U flags = L::LoadU(&r.flags[k]);
        m = L::And(m, L::NonZero(L::AndU(layers, L::LoadU(&r.layerBit[k]))));
        m = L::And(m, L::Zero(L::AndU(skip, flags)));
        unsigned lanes = L::Bits(m) & Tail(k, end);
        if (!lanes) continue;
        if (byShape) {
            for (; lanes; lanes &= lanes - 1)
                out[n++] = r.slot[k + static_cast<size_t>(__builtin_ctz(lanes))] | NEEDS_SHAPE;
            continue;
        }
        // A sphere: centre and radius from its grown box.
        const F sx = L::Sub(L::Mul(L::Add(eMinX, eMaxX), half), cX);
        const F sy = L::Sub(L::Mul(L::Add(eMinY, eMaxY), half), cY);
        const F sz = L::Sub(L::Mul(L::Add(eMinZ, eMaxZ), half), cZ);
        const F reach = L::Add(L::Sub(L::Mul(L::Sub(eMaxX, eMinX), half), skin), radius);
        const M sphereHit = L::Le(L::Add(L::Add(L::Mul(sx, sx), L::Mul(sy, sy)), L::Mul(sz, sz)), L::Mul(reach, reach));
        // An aligned box: the distance to its nearest point.
        const F bx = L::Sub(cX, L::Min(L::Max(cX, L::Add(eMinX, skin)), L::Sub(eMaxX, skin)));
        const F by = L::Sub(cY, L::Min(L::Max(cY, L::Add(eMinY, skin)), L::Sub(eMaxY, skin)));
        const F bz = L::Sub(cZ, L::Min(L::Max(cZ, L::Add(eMinZ, skin)), L::Sub(eMaxZ, skin)));
        const M boxHit = L::Le(L::Add(L::Add(L::Mul(bx, bx), L::Mul(by, by)), L::Mul(bz, bz)), radiusSq);
        const unsigned isSphere = L::Bits(L::NonZero(L::AndU(flags, sphereBit)));
        const unsigned isBox = L::Bits(L::NonZero(L::AndU(flags, boxBit)));
        const unsigned other = ~(isSphere | isBox);
        lanes &= (isSphere & L::Bits(sphereHit)) | (isBox & L::Bits(boxHit)) | other;
        for (; lanes; lanes &= lanes - 1) {
            const unsigned lane = static_cast<unsigned>(__builtin_ctz(lanes));
            out[n++] = r.slot[k + lane] | ((other >> lane) & 1u ? NEEDS_SHAPE : 0u);
        }
    }
    return n;
}

size_t SphereHits(const CellGrid& g, const SphereProbe& q, uint32_t* out) {
    size_t n = SphereRun(q, g.Big(), 0, g.Big().Size(), out, true);
    ForEachRun(g, q.lo, q.hi, [&](uint32_t b, uint32_t e) { n += SphereRun(q, g.Rows(), b, e, out + n); });
    return n;
}

size_t SphereHits(const ProxyRows& rows, const SphereProbe& q, uint32_t* out) {
    return SphereRun(q, rows, 0, rows.Size(), out);
}

inline size_t BoxRun(const BoxProbe& q, const ProxyRows& r, size_t begin, size_t end, uint32_t* out) {
    using F = typename L::F;
    using M = typename L::M;
    const F skin = L::Set(SKIN);
    const F loX = L::Set(q.lo[0]), loY = L::Set(q.lo[1]), loZ = L::Set(q.lo[2]);
    const F hiX = L::Set(q.hi[0]), hiY = L::Set(q.hi[1]), hiZ = L::Set(q.hi[2]);
    const typename L::U layers = L::SetU(q.layers);
    size_t n = 0;
    for (size_t k = begin; k < end; k += static_cast<size_t>(L::W)) {
        M m = L::And(L::Le(L::Sub(L::Load(&r.minX[k]), skin), hiX), L::Le(loX, L::Load(&r.maxX[k])));
        m = L::And(m, L::And(L::Le(L::Sub(L::Load(&r.minY[k]), skin), hiY), L::Le(loY, L::Load(&r.maxY[k]))));
        m = L::And(m, L::And(L::Le(L::Sub(L::Load(&r.minZ[k]), skin), hiZ), L::Le(loZ, L::Load(&r.maxZ[k]))));
        m = L::And(m, L::NonZero(L::AndU(layers, L::LoadU(&r.layerBit[k]))));
        for (unsigned lanes = L::Bits(m) & Tail(k, end); lanes; lanes &= lanes - 1)
            out[n++] = r.slot[k + static_cast<size_t>(__builtin_ctz(lanes))];
    }
    return n;
}

size_t BoxHits(const CellGrid& g, const BoxProbe& q, uint32_t* out) {
    size_t n = BoxRun(q, g.Big(), 0, g.Big().Size(), out);
    ForEachRun(g, q.lo, q.hi, [&](uint32_t b, uint32_t e) { n += BoxRun(q, g.Rows(), b, e, out + n); });
    return n;
}

size_t BoxHits(const ProxyRows& rows, const BoxProbe& q, uint32_t* out) {
    return BoxRun(q, rows, 0, rows.Size(), out);
}
