/*
 * Looks up the terrain from the game session through its realm at each call; without a session or
 * realm the terrain is null and the height 0.
 */
#include "GFX/Scene/gfxCameraTerrain.h"

#include "GFX/Scene/gfxFrameController.h"
#include "TOK/App/appGameSession.h"
#include "TOK/World/geRealm.h"

namespace GFX {

const TOK::Terrain* CurrentCameraTerrain()
{
    TOK::Realm* pRealm = TOK::g_pGameSession ? TOK::g_pGameSession->GetRealm() : nullptr;
    return pRealm ? pRealm->GetTerrain() : nullptr;
}

int32_t CameraSurfaceHeightAt(const D3DXVECTOR3& metres)
{
    const TOK::Terrain* pTerrain = CurrentCameraTerrain();
    return pTerrain ? TOK::GetSurfaceHeightAt(*pTerrain, MetresToGamePoint(metres)) : 0;
}

} // namespace GFX
