/*
 * Loads the pathfinding settings and turns one class's factors into step costs. ReadPathfindIni
 * fills the records from the ini file and lets BadCost check them as a set, so the settings end up
 * either complete or zeroed. PrepareClassCosts then has to run for a class before the step cost
 * table is used, since loading leaves that table at zero.
 */
#include "TOK/Path/pfSettings.h"

#include <algorithm>
#include <cstdint>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crString.h"
#include "BAS/Data/dtIni.h"
#include "BAS/Files/fsException.h"

namespace TOK {

namespace {

// Water takes precedence over gates. Without water, the two masks differ only in bit 1: 9 is 8 +
// 1.
uint8_t BlockMaskOf(const PathfindClass& record)
{
    if (record.m_bWater) return 4;
    return record.m_bGates ? 8 : 9;
}

StepCost Costs(int32_t iFactor, const PathfindSettings& settings)
{
    return {BAS::Mul32(iFactor, settings.m_iHor), BAS::Mul32(iFactor, settings.m_iDiag)};
}

// A negative step cost would make a search prefer longer paths, and one
// that cannot end; so would a product past 32 bits, which wraps. Such a file
// is refused whole. Empty when every cost holds.
std::string BadCost(const PathfindSettings& settings)
{
    // The 64-bit type keeps the products below from wrapping before they are compared: factor
    // 300000 times 10000 is 3000000000, above the limit of 2147483647. The larger base suffices,
    // as the smaller one gives a smaller product.
    const int64_t iLargestBase = std::max(settings.m_iHor, settings.m_iDiag);
    if (settings.m_iHor < 0 || settings.m_iDiag < 0)
        return "a negative cost in basedefs hor or diag";
    for (int32_t n = 0; n < kPathfindClasses; ++n) {
        const PathfindClass& record = settings.m_aClasses[n];
        for (const int32_t iFactor : {record.m_iRoad0, record.m_iRoad1, record.m_iTerrain}) {
            if (iFactor < 0)
                return BAS::FormatString("a negative cost in stat%d road0, road1 or terrain", n);
            if (iFactor * iLargestBase > INT32_MAX)
                return BAS::FormatString("a cost of stat%d times hor or diag past 32 bits", n);
        }
    }
    return {};
}

} // namespace

void ReadPathfindIni(PathfindSettings& settings) { ReadPathfindIni(settings, "data/pathfind.ini"); }

void ReadPathfindIni(PathfindSettings& settings, const char* szPath)
{
    // Resetting first means that the early returns leave zeros and no values from an earlier load.
    // They also log nothing.
    settings = PathfindSettings{};
    BAS::RCPtr<BAS::IIni> pIni = BAS::CreateIni();
    try {
        if (!pIni->Load(szPath)) return;
    } catch (const BAS::FS::Exception&) {
        return;
    }
    settings.m_iHor = pIni->GetInt("basedefs", "hor");
    settings.m_iDiag = pIni->GetInt("basedefs", "diag");
    settings.m_iPqInitSize = pIni->GetInt("basedefs", "pqInitSize");
    for (int32_t n = 0; n < kPathfindClasses; ++n) {
        const std::string strSection = BAS::FormatString("stat%d", n);
        const char* szSection = strSection.c_str();
        PathfindClass& record = settings.m_aClasses[n];
        record.m_iDepth = pIni->GetInt(szSection, "depth");
        record.m_iRoad0 = pIni->GetInt(szSection, "road0");
        record.m_iRoad1 = pIni->GetInt(szSection, "road1");
        record.m_iTerrain = pIni->GetInt(szSection, "terrain");
        record.m_bGates = pIni->GetInt(szSection, "gates") != 0;
        record.m_bWater = pIni->GetInt(szSection, "water") != 0;
        // Has to follow the gates and water reads, which it is derived from.
        record.m_uBlockMask = BlockMaskOf(record);
    }
    settings.m_bBuildOnApplyClearSurfaces = pIni->GetInt("pfGeometric", "BuildOnApplyClearSurfaces") != 0;
    settings.m_bSubtractTerrainSlope = pIni->GetInt("pfGeometric", "SubtractTerrainSlope") != 0;
    if (const std::string strBad = BadCost(settings); !strBad.empty()) {
        BAS_LOG_ERROR(BAS::g_catDebug, "%s: %s; the file is not used", szPath, strBad.c_str());
        // One bad cost discards the records of all classes, their block masks and the two flags as
        // well.
        settings = PathfindSettings{};
    } else if (!pIni->HasSection("basedefs")) {
        BAS_LOG_ERROR(BAS::g_catDebug, "%s: no [basedefs] section; every step costs nothing", szPath);
    }
}

// iClass indexes the records unchecked, so it must be from 0 to 6. The settings hold one table,
// which the next call for another class overwrites, and they keep only a pointer to the terrain,
// which must outlive its use. With hor 10 and diag 14, a factor of 3 gives costs 30 and 42.
void PrepareClassCosts(PathfindSettings& settings, int32_t iClass, const Terrain& terrain)
{
    settings.m_iCurrentClass = iClass;
    settings.m_pTerrain = &terrain;
    const PathfindClass& record = settings.m_aClasses[iClass];
    StepCost* pTable = settings.m_aStepCosts;
    pTable[0] = pTable[2] = Costs(record.m_iRoad0, settings);
    pTable[1] = pTable[3] = Costs(record.m_iRoad1, settings);
    pTable[kKindOpen] = Costs(record.m_iTerrain, settings);
    // The largest signed 32-bit value: adding any positive cost to it would overflow.
    pTable[kKindBlocked] = {0x7FFFFFFF, 0x7FFFFFFF};
}

} // namespace TOK
