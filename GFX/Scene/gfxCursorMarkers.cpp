/*
 * Draws debug spheres for the cursor in the main pass while the script variable is non-zero. The
 * ground marker uses the point stored in the game's cursor record, but the object marker comes
 * from a new pick at the present mouse position, so the two need not stem from the same moment.
 */
#include "GFX/Scene/gfxCursorMarkers.h"

#include "BAS/Core/crTerminal.h"
#include "GFX/Scene/gfxCameraVars.h"
#include "GFX/Scene/gfxCursorPick.h"
#include "GFX/Scene/gfxDebugRenderables.h"
#include "GFX/Scene/gfxPicking.h"
#include "TOK/App/appGlobals.h"
#include "TOK/World/geGameObject.h"

namespace GFX {

namespace {

constexpr float kCursorRadius = 1.2f;
constexpr uint32_t kCursorColour = 0xFFFFFFFF;
constexpr uint32_t kPickedColour = 0xFFFF0000;

} // namespace

void DrawCursorPoint(const TOK::CursorRecord& record)
{
    const BAS::Point& point = record.points[kCursorPoint];
    if (!point.HasZ()) return;
    DrawDebugSphere({float(point.x) * 0.01f, float(point.y) * 0.01f, float(point.z) * 0.01f, kCursorRadius},
                    kCursorColour);
}

void CursorMarkerHook::OnRender(int32_t iPoint)
{
    if (iPoint != TOK::kRenderPointMainPass || !g_varRenderTerrainCursor.Get()) return;
    TOK::Game* pGame = g_pGame;
    if (!pGame || !pGame->m_pCursorRecord) return;
    DrawCursorPoint(*pGame->m_pCursorRecord);
    int32_t iX = 0, iY = 0;
    BAS::Terminal::GetCursorClientPos(iX, iY);
    const TOK::PickResult picked = PickAtScreenPosForGame(iX, iY, TOK::PickFilter::eNone, m_camera);
    if (!picked.pNearest) return;
    BAS::Point centre;
    int32_t iRadius = 0;
    // The bounding sphere comes in game units and is drawn in metres: a radius of 250 becomes 2.5.
    picked.pNearest->GetBSphere(centre, iRadius);
    // This sphere is drawn besides the white one, which stays even when no object is picked.
    DrawDebugSphere({float(centre.x) * 0.01f, float(centre.y) * 0.01f, float(centre.z) * 0.01f,
                     float(iRadius) * 0.01f},
                    kPickedColour);
}

} // namespace GFX
