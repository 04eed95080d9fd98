// Corners sort ascending by x, y, z and triangles descending by all nine
// values: strict orders, so equal inputs always give the same bytes.
#include "TOK/World/geSurfaceHash.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>

#include "BAS/Core/crHash.h"

namespace TOK {

namespace {

using Triangle = std::array<BAS::Point, 3>;

// Compares y only when x is equal, and z only when both are, which gives std::sort the strict
// ordering it requires.
bool ComparePointsXYZ(const BAS::Point& a, const BAS::Point& b)
{
    return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
}

// The first corner that differs decides, and the larger one goes first. Equal triangles answer
// false both ways, as std::sort demands.
bool TriangleGreater(const Triangle& a, const Triangle& b)
{
    for (size_t i = 0; i < 3; ++i) {
        if (ComparePointsXYZ(b[i], a[i])) return true;
        if (ComparePointsXYZ(a[i], b[i])) return false;
    }
    return false;
}

// Writes the low byte first whatever the host's byte order, so 0x01020304 becomes 04 03 02 01. The
// advanced pointer is returned so that calls can be nested.
uint8_t* StoreLittleEndian(uint8_t* p, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) *p++ = static_cast<uint8_t>(u >> shift);
    return p;
}

} // namespace

void ComputeSurfaceHashes(const std::vector<EntityPersist::SurfDesc>& surfaces, uint32_t (&hashes)[kSurfaceKindCount])
{
    std::array<std::vector<Triangle>, kSurfaceKindCount> kinds;
    for (const EntityPersist::SurfDesc& surf : surfaces) {
        // Kinds outside the table are skipped here, before the kind is used as an index below.
        if (surf.m_points.size() < 3 || surf.m_kind < 0 || surf.m_kind >= kSurfaceKindCount) continue;
        Triangle t = {surf.m_points[0], surf.m_points[1], surf.m_points[2]};
        // Corners must be in order before the triangles are compared with each other; otherwise
        // the same triangle listed from another corner would sort and hash differently.
        std::sort(t.begin(), t.end(), ComparePointsXYZ);
        kinds[static_cast<size_t>(surf.m_kind)].push_back(t);
    }
    std::vector<uint8_t> bytes;
    for (size_t k = 0; k < kinds.size(); ++k) {
        std::vector<Triangle>& list = kinds[k];
        if (list.empty()) {
            hashes[k] = 0;
            continue;
        }
        std::sort(list.begin(), list.end(), TriangleGreater);
        // Three corners of three 4-byte coordinates make 36 bytes a triangle, so the loop below
        // fills the buffer exactly. Duplicate triangles stay in and count.
        bytes.resize(list.size() * 36);
        uint8_t* pOut = bytes.data();
        for (const Triangle& t : list)
            for (const BAS::Point& p : t) pOut = StoreLittleEndian(StoreLittleEndian(StoreLittleEndian(pOut, p.x), p.y), p.z);
        hashes[k] = BAS::HashBytes(bytes.data(), bytes.size());
    }
}

} // namespace TOK
