/*
 * Moves a point through one time step and bounces it off whatever it meets first. SimulateBounce
 * lays a straight segment along the velocity, cuts it at the ground and then at the blocking
 * triangles gathered along it, so the shortened end carries over from test to test. The last cut
 * gives the normal from which the new velocity is worked out. The controller holds the state
 * between steps, and the persist pair turns that state, apart from the object handle, into a fixed
 * byte layout and back.
 */
#include "TOK/World/geBounceController.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crMath.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geMapArea.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/World/geSurfaceKind.h"
#include "TOK/World/geTerrain.h"

namespace TOK {
namespace {

// A triangle counts only with all three corners in the area, so this width also limits how large a
// surface can be and still be met.
constexpr int32_t kLineWidth = 1100;
constexpr float kGroundLift = 2.0f;
constexpr float kTerrainTolerance = 1.0f;
constexpr int32_t kNormalSpacing = 50;
constexpr float kMinHitParameter = 3e-5f;
// Used right after a bounce for a triangle with the same normal: a step of 100 units ignores hits
// in its first 0.015 units there, against 0.003 elsewhere.
constexpr float kMinHitParameterSameSurface = 1.5e-4f;
constexpr float kRestSpeed = 50.0f;
// Regula falsi may stall on a float segment that no longer shrinks, and a
// blob may carry infinities; past this many steps the last point is the hit.
constexpr int kMaxTerrainSteps = 64;

D3DXVECTOR3 operator+(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3DXVECTOR3 operator-(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3DXVECTOR3 operator*(const D3DXVECTOR3& a, float f) { return {a.x * f, a.y * f, a.z * f}; }
bool operator==(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return D3DXVec3Dot(&a, &b); }
float Length(const D3DXVECTOR3& a) { return std::sqrt(Dot(a, a)); }
D3DXVECTOR3 Normalized(const D3DXVECTOR3& a)
{
    D3DXVECTOR3 out;
    D3DXVec3Normalize(&out, &a);
    return out;
}
BAS::Vector3f ToBas(const D3DXVECTOR3& a) { return {a.x, a.y, a.z}; }

BAS::Point Truncated(const D3DXVECTOR3& a)
{
    return {BAS::TruncToInt32(a.x), BAS::TruncToInt32(a.y), BAS::TruncToInt32(a.z)};
}

class TerrainHeights {
public:
    explicit TerrainHeights(const Terrain& terrain) : m_terrain(terrain) {}
    float At(float x, float y) const
    {
        return At(BAS::Point(BAS::TruncToInt32(x), BAS::TruncToInt32(y)));
    }
    float At(const BAS::Point& p) const { return SampleHeightGrid(p, m_terrain, m_terrain.m_pHeight); }

    // Points up; from heights 50 units either side.
    D3DXVECTOR3 NormalAt(float fx, float fy) const
    {
        const int32_t x = BAS::TruncToInt32(fx), y = BAS::TruncToInt32(fy);
        const float dx = At(BAS::Point(BAS::Sub32(x, kNormalSpacing), y)) - At(BAS::Point(BAS::Add32(x, kNormalSpacing), y));
        const float dy = At(BAS::Point(x, BAS::Sub32(y, kNormalSpacing))) - At(BAS::Point(x, BAS::Add32(y, kNormalSpacing)));
        // Ground that rises by 20 from x - 50 to x + 50 gives dx = -20 and (-2000, 0, 10000)
        // before scaling, which leans to the lower side.
        return Normalized({100.0f * dx, 100.0f * dy, 10000.0f});
    }

private:
    const Terrain& m_terrain;
};

// The segment a-b against the ground: a hit only where it starts above the
// ground and ends below it.
bool IntersectTerrain(const TerrainHeights& heights, D3DXVECTOR3 a, D3DXVECTOR3 b, D3DXVECTOR3& hit)
{
    float h0 = heights.At(a.x, a.y), h1 = heights.At(b.x, b.y);
    // A terrain hit ends exactly at ground height, so the next step starts with a.z == h0; without
    // the lift it would not count as starting above the ground.
    if (a.z == h0) a.z += kGroundLift;
    if (!(a.z > h0 && h1 > b.z)) return false;
    D3DXVECTOR3 p;
    for (int i = 0; i < kMaxTerrainSteps; ++i) {
        const float e = (b.z - a.z) - (h1 - h0);
        // Where the height above ground reaches zero if it changes linearly: 10 above at a and 10
        // below at b gives e = -20 and t = 0.5.
        const float t = e == 0.0f ? 0.5f : (h0 - a.z) / e;
        p = a + (b - a) * t;
        const float hp = heights.At(p.x, p.y);
        const D3DXVECTOR3 ab = b - a;
        if (std::fabs(hp - p.z) < kTerrainTolerance || Dot(ab, ab) < kTerrainTolerance) break;
        // Keeps a above the ground and b below it, so the crossing stays between them.
        if (hp > p.z) {
            b = p;
            h1 = hp;
        } else {
            a = p;
            h0 = hp;
        }
    }
    hit = {p.x, p.y, heights.At(p.x, p.y)};
    return true;
}

// The segment s-e against one surface; the normal faces where s lies.
bool IntersectSurface(const BounceController& c, const BounceSurface& surface, const D3DXVECTOR3& s,
                      const D3DXVECTOR3& e, D3DXVECTOR3& hit, D3DXVECTOR3& normal)
{
    const D3DXVECTOR3& a = surface.corners[0];
    const D3DXVECTOR3 ab = surface.corners[1] - a, ac = surface.corners[2] - a;
    D3DXVECTOR3 n;
    D3DXVec3Cross(&n, &ab, &ac);
    const D3DXVECTOR3 se = e - s;
    const float fAlong = Dot(n, se);
    const float t = (Dot(n, a) - Dot(n, s)) / fAlong;
    // Written as a negated test so that a segment parallel to the plane, where the division gives
    // infinity or NaN, is rejected too.
    if (!(t >= 0.0f && t <= 1.0f)) return false;
    const D3DXVECTOR3 q = s + se * t;
    const float fMin = c.bounced && n == c.lastNormal ? kMinHitParameterSameSurface : kMinHitParameter;
    if (!(t > fMin)) return false;
    if (!BAS::PointInTriangleF(ToBas(q), ToBas(a), ToBas(surface.corners[1]), ToBas(surface.corners[2]))) return false;
    hit = q;
    // Not unit length; SimulateBounce divides by its squared length or normalizes it.
    normal = fAlong < 0.0f ? n : n * -1.0f;
    return true;
}

void CollectSurfaces(IMap& map, const D3DXVECTOR3& from, const D3DXVECTOR3& to, std::vector<BounceSurface>& out)
{
    const CMapAreaLine area(Truncated(from), Truncated(to), kLineWidth);
    EnumCollectBounceSurfaces collector(area, out);
    map.Enum(&area, collector);
}

void PutFloat(char* p, float f)
{
    const uint32_t u = std::bit_cast<uint32_t>(f);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>(u >> (8 * i));
}

float GetFloat(const char* p)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t(static_cast<uint8_t>(p[i])) << (8 * i);
    return std::bit_cast<float>(u);
}

void PutVector(char* p, const D3DXVECTOR3& v)
{
    PutFloat(p, v.x);
    PutFloat(p + 4, v.y);
    PutFloat(p + 8, v.z);
}

D3DXVECTOR3 GetVector(const char* p) { return {GetFloat(p), GetFloat(p + 4), GetFloat(p + 8)}; }

} // namespace

int EnumCollectBounceSurfaces::OnObject(GameObject& object)
{
    const Entity* pEntity = object.GetEntity();
    if ((object.GetEnumFlags() & efTemplate) || !pEntity) return 1;
    BAS::Box local;
    pEntity->GetStateSurfaceBox(object.m_nState, local);
    if (m_area.Intersects(object.LocalBoxToWorld(local)) == 0) return 1;
    static std::vector<SurfaceTriangle> s_world; // reused: scripts run on the game thread only
    s_world.clear();
    object.GetWorldSurfaces(skBlockPass, s_world);
    for (const SurfaceTriangle& w : s_world) {
        const BAS::Point* c = w.m_corners;
        if (!m_area.Contains(c[0]) || !m_area.Contains(c[1]) || !m_area.Contains(c[2])) continue;
        BounceSurface& s = m_surfaces.emplace_back();
        for (int i = 0; i < 3; ++i) s.corners[i] = {float(c[i].x), float(c[i].y), float(c[i].z)};
    }
    return 1;
}

BounceStepResult SimulateBounce(BounceController& c, const Terrain* pTerrain, IMap* pMap)
{
    const float g = c.gravity, dt = c.timeStep;
    const D3DXVECTOR3 d = c.velocity * dt;
    D3DXVECTOR3 target = c.position + d, n;
    float used = dt;
    bool hit = false;
    if (pTerrain) {
        const TerrainHeights heights(*pTerrain);
        if (IntersectTerrain(heights, c.position, target, target)) {
            n = heights.NormalAt(target.x, target.y);
            hit = true;
        }
    }
    if (pMap) {
        static std::vector<BounceSurface> s_surfaces; // reused between steps
        s_surfaces.clear();
        CollectSurfaces(*pMap, c.position, target, s_surfaces);
        // target is both the end of the segment and the result, so a triangle beyond the nearest
        // hit so far gives t > 1 and is skipped, in whatever order the surfaces come.
        for (const BounceSurface& surface : s_surfaces)
            if (IntersectSurface(c, surface, c.position, target, target, n)) hit = true;
    }
    if (hit) {
        // Share of the step travelled before the hit: with dt = 0.1 and a hit halfway, used is
        // 0.05. The point does not move through the rest of the step.
        const float f = Length(c.position - target) / Length(d);
        used = dt * f;
        const float speed = Length({c.velocity.x, c.velocity.y, c.velocity.z + (dt - used) * g});
        // Mirrors d without needing a unit n: d = (3, 0, -4) and n = (0, 0, 2) give (3, 0, 4).
        // Only the direction is kept; speed sets the length.
        const D3DXVECTOR3 reflected = d - n * (2.0f * Dot(d, n) / Dot(n, n));
        c.velocity = Normalized(reflected) * ((1.0f - c.bounceLoss) * speed);
        c.lastNormal = n;
    }
    c.position = target;
    c.velocity = c.velocity * (1.0f - c.damping * used);
    c.velocity.z -= used * g;
    // Gravity may have turned the velocity back into the surface; taking out that part leaves the
    // point sliding along it: (10, 0, -3) on level ground becomes (10, 0, 0).
    if (hit && Dot(c.velocity, n) < 0.0f) {
        const D3DXVECTOR3 m = Normalized(n);
        c.velocity = c.velocity - m * Dot(c.velocity, m);
    }
    // Set last, since IntersectSurface reads the previous step's value.
    c.bounced = hit;
    return {Length(c.velocity) < kRestSpeed, c.position, used};
}

BounceBlob PersistBounceController(const BounceController& c)
{
    // Zero-filled, so bytes 17 to 19 after the flag are the same in each blob.
    BounceBlob blob{};
    PutFloat(&blob[0], c.gravity);
    PutFloat(&blob[4], c.damping);
    PutFloat(&blob[8], c.bounceLoss);
    PutFloat(&blob[12], c.timeStep);
    blob[16] = c.bounced ? 1 : 0;
    PutVector(&blob[20], c.position);
    PutVector(&blob[32], c.velocity);
    PutVector(&blob[44], c.lastNormal);
    return blob;
}

bool UnpersistBounceController(std::string_view blob, BounceController& c)
{
    if (blob.size() != kBounceBlobSize) return false;
    const char* p = blob.data();
    // The handle is not in the blob; c.object keeps its value and the caller sets it.
    c.gravity = GetFloat(p);
    c.damping = GetFloat(p + 4);
    c.bounceLoss = GetFloat(p + 8);
    c.timeStep = GetFloat(p + 12);
    c.bounced = p[16] != 0;
    c.position = GetVector(p + 20);
    c.velocity = GetVector(p + 32);
    c.lastNormal = GetVector(p + 44);
    return true;
}

} // namespace TOK
