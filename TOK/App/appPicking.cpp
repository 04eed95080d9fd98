/*
 * Forwards a pick to the render engine and keeps its terrain point in the game's cursor record,
 * from which GetTerrainCursorPoint later answers without picking again.
 */
#include "TOK/App/appPicking.h"

#include "TOK/App/appGame.h"
#include "TOK/App/appGlobals.h"

namespace TOK {

namespace {

CursorRecord* GetCursorRecord()
{
    return g_pGame ? g_pGame->m_pCursorRecord.get() : nullptr;
}

} // namespace

PickResult PickAtScreenPos(int32_t iX, int32_t iY, PickFilter filter)
{
    // Starts as a miss, with null objects and unset points, and is stored that way when the pick
    // is skipped, so no older point survives.
    PickResult result;
    CursorRecord* pRecord = GetCursorRecord();
    if (g_pRenderEngine && pRecord && pRecord->pRealm)
        result = g_pRenderEngine->PickAtScreenPos(iX, iY, filter);
    if (pRecord)
        pRecord->points[kCursorTerrainPoint] = result.terrainPoint;
    return result;
}

BAS::Point GetTerrainCursorPoint()
{
    const CursorRecord* pRecord = GetCursorRecord();
    return pRecord ? pRecord->points[kCursorTerrainPoint] : BAS::Point(0, 0, BAS::Point::kNoZ);
}

} // namespace TOK
