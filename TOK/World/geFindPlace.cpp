/*
 * Searches outward from a point by testing candidates on widening circles, and returns the first
 * that is on the terrain, passable and clear of visible buildings. The height is sampled for that
 * winner alone. A missing session, map or terrain gives the same (0, 0) answer as a search that
 * found nothing.
 */
#include "TOK/World/geFindPlace.h"

#include <cmath>

#include "TOK/App/appGameSession.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geMapEnum.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/World/geTerrain.h"

namespace TOK {

namespace {

inline constexpr uint32_t kVisibleBuilding = 0x108;

class AnyVisibleBuilding : public IMapEnum {
public:
    int OnObject(GameObject&) override
    {
        // One building settles the question, so the enumeration ends at the first hit.
        m_bFound = true;
        return kEnumStop;
    }
    uint32_t GetRequiredFlags() override { return kVisibleBuilding; }

    bool m_bFound = false;
};

bool OnTerrain(const Terrain& terrain, int64_t x, int64_t y)
{
    return x >= 0 && x < terrain.m_nSizeX && y >= 0 && y < terrain.m_nSizeY;
}

bool IsFree(IMap& map, const Terrain& terrain, const BAS::Point& c, int32_t iRadius)
{
    if (GetPassability(terrain, c) & kPassBlocked) return false;
    AnyVisibleBuilding e;
    map.EnumCircle(c, iRadius, e);
    return !e.m_bFound;
}

} // namespace

BAS::Point FindPlace(const BAS::Point& pt, int32_t iRadius)
{
    const BAS::Point none(0, 0);
    IMap* pMap = g_pGameSession ? g_pGameSession->GetRealmMap(false) : nullptr;
    const Terrain* pTerrain = g_pGameSession ? g_pGameSession->GetRealmTerrain() : nullptr;
    // A radius of 0 would make the point count below 0/0 and the ring step 0.
    if (iRadius <= 0 || !pMap || !pTerrain) return none;
    // Non-square terrains bound x by the width and y by the height; the
    // rings reach the diagonal.
    const double dMax = std::sqrt(double(pTerrain->m_nSizeX) * pTerrain->m_nSizeX +
                                  double(pTerrain->m_nSizeY) * pTerrain->m_nSizeY);
    constexpr double kTwoPi = 6.283185307179586;
    for (double r = iRadius; dMax > r; r += 2.0 * iRadius) {
        // The ring at r = R gets 6 points and the next, at 3R, gets 18, which keeps neighbours
        // about R apart along the circle.
        const int32_t n = static_cast<int32_t>(r * kTwoPi / iRadius);
        const double dTheta = kTwoPi / n;
        const double c = std::cos(dTheta), s = std::sin(dTheta);
        double vx = r * c, vy = r * s;
        for (int32_t i = 0; i < n; ++i) {
            // In 64 bits: the point comes from a script and may lie anywhere.
            const int64_t x = pt.x + static_cast<int64_t>(vx), y = pt.y + static_cast<int64_t>(vy);
            // The narrowing may wrap for a far-off point, but OnTerrain judges the 64-bit values
            // first, so a wrapped candidate is not used.
            const BAS::Point candidate(static_cast<int32_t>(x), static_cast<int32_t>(y));
            if (OnTerrain(*pTerrain, x, y) && IsFree(*pMap, *pTerrain, candidate, iRadius))
                return {candidate.x, candidate.y, SampleHeightGrid(candidate, *pTerrain, pTerrain->m_pHeight)};
            // Turns the vector by dTheta using the ring's one sine and cosine. vx must keep its
            // old value until vy has been computed.
            const double vxNext = vx * c - vy * s;
            vy = vx * s + vy * c;
            vx = vxNext;
        }
    }
    return none;
}

} // namespace TOK
