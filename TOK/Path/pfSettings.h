#pragma once
// The pathfinding settings of a realm, read from "data/pathfind.ini": seven
// class records, the step cost factors and the queue reserve, plus the step
// cost table that every A* search rebuilds for its class.
#include <cstdint>

namespace TOK {

class Terrain;

inline constexpr int32_t kPathfindClasses = 7;

struct PathfindClass {
    int32_t m_iDepth;
    int32_t m_iRoad0;
    int32_t m_iRoad1;
    int32_t m_iTerrain;
    bool m_bGates;
    bool m_bWater;
    // Passability bits that block the class.
    uint8_t m_uBlockMask;
};

struct StepCost {
    int32_t m_iStraight;
    int32_t m_iDiagonal;
};

// Kinds of the step cost table that the path straightening tells apart.
inline constexpr int32_t kKindOpen = 4;
inline constexpr int32_t kKindBlocked = 5;

struct PathfindSettings {
    PathfindClass m_aClasses[kPathfindClasses];
    int32_t m_iHor;
    int32_t m_iDiag;
    int32_t m_iPqInitSize;
    StepCost m_aStepCosts[6];
    int32_t m_iCurrentClass;
    const Terrain* m_pTerrain;
    bool m_bBuildOnApplyClearSurfaces;
    bool m_bSubtractTerrainSlope;
};

constexpr bool IsPathfindClass(int32_t iClass) { return iClass >= 0 && iClass < kPathfindClasses; }

// Zero-filled first; a file that cannot be loaded leaves everything 0,
// blocking masks included, so nothing blocks and no search expands a tile.
void ReadPathfindIni(PathfindSettings& settings);
void ReadPathfindIni(PathfindSettings& settings, const char* szPath);

// Stores the class and the terrain and rebuilds the step cost table; the
// products wrap.
void PrepareClassCosts(PathfindSettings& settings, int32_t iClass, const Terrain& terrain);

} // namespace TOK
