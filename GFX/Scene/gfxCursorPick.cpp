/*
 * Gathers what a pick needs from the running game and hands it to the picking functions. Every
 * entry point first asks for the same context, so a missing game, record, realm, controller or
 * camera state ends in an empty result or no update.
 */
#include "GFX/Scene/gfxCursorPick.h"

#include "GFX/Scene/gfxPicking.h"
#include "TOK/App/appCameraController.h"
#include "TOK/App/appGlobals.h"

namespace GFX {

namespace {

struct PickContext {
    TOK::CursorRecord* pRecord = nullptr;
    const Transform* pTransform = nullptr;
};

bool GetPickContext(PickContext& context)
{
    TOK::Game* pGame = g_pGame;
    if (!pGame || !pGame->m_pCursorRecord || !pGame->m_pCursorRecord->pRealm || !pGame->m_pCameraController)
        return false;
    const float* pState = pGame->m_pCameraController->GetCameraState();
    if (!pState)
        return false;
    context.pRecord = pGame->m_pCursorRecord.get();
    // The controller's state is a bare float array read in place as a Transform, so its layout
    // must match; the pointer is borrowed for the call and not kept.
    context.pTransform = reinterpret_cast<const Transform*>(pState);
    return true;
}

} // namespace

BAS::Point PickTerrainPointForGame(int32_t iX, int32_t iY, const CameraParams& camera)
{
    PickContext context;
    if (!GetPickContext(context))
        return BAS::Point(0, 0, BAS::Point::kNoZ);
    return PickTerrainPoint(*context.pRecord, iX, iY, *context.pTransform, camera);
}

TOK::PickResult PickAtScreenPosForGame(int32_t iX, int32_t iY, TOK::PickFilter filter, const CameraParams& camera,
                                       std::vector<TOK::GameObject*>* pAllHits)
{
    PickContext context;
    if (!GetPickContext(context))
        return {};
    return PickAtScreenPos(*context.pRecord, iX, iY, *context.pTransform, camera, filter, pAllHits);
}

void CursorPickHook::OnRender(int32_t iPoint)
{
    PickContext context;
    // The order matters: only a successful GetPickContext shows that g_pGame and its controller
    // are there to be asked about tracking.
    if (iPoint != TOK::kRenderPointFrameStart || !GetPickContext(context) ||
        !g_pGame->m_pCameraController->TracksTerrainCursor())
        return;
    UpdateCursorPick(*context.pRecord, *context.pTransform, m_camera);
}

} // namespace GFX
