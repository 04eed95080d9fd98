// What an object asks of its settings for drawing: the opacity down its
// attach chain, the owning player's enum flag, the diplomacy's enemies and
// the mesh counts of the render object. Player p owns the flag
// 1 << ((p + 28) mod 32), the remainder taken in 0..31 so that numbers
// outside the four players still name one bit.
#include "TOK/App/appGameSession.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geRenderObj.h"

namespace TOK {

namespace {

uint32_t PlayerFlag(int32_t iPlayer)
{
    const int32_t iBit = ((iPlayer + 28) % 32 + 32) % 32;
    return uint32_t(1) << iBit;
}

} // namespace

int32_t GameObject::GetWorldOpacity() const
{
    int32_t o = GetOpacity();
    for (const GameObject* p = GetParent(); p; p = p->GetParent()) o = o * p->GetOpacity() / 100;
    return o;
}

void GameObject::SetPlayer(int8_t iPlayer)
{
    EnsureExtension();
    IMap* pMap = GetMap();
    if (pMap) pMap->AssignEnumFlags(*this, pMap->GetEnumFlags(*this) & ~PlayerFlag(m_pEx->m_nPlayer));
    m_pEx->m_nPlayer = iPlayer;
    if (pMap) SetEnumFlags(PlayerFlag(iPlayer));
}

uint32_t GameObject::GetEnemies() const
{
    const Realm* pRealm = g_pGameSession ? g_pGameSession->GetRealm() : nullptr;
    return pRealm && pRealm->m_pDiplomacy ? pRealm->m_pDiplomacy->GetEnemies(GetPlayer()) : 0;
}

int32_t GameObject::GetNumVertices()
{
    if (!GetEntity() || !g_pRendererHooks || !g_pRendererHooks->pfnGetObjectVertexCount) return 0;
    return g_pRendererHooks->pfnGetObjectVertexCount(*this);
}

int32_t GameObject::GetNumTris()
{
    if (!GetEntity() || !g_pRendererHooks || !g_pRendererHooks->pfnGetObjectTriangleCount) return 0;
    return g_pRendererHooks->pfnGetObjectTriangleCount(*this);
}

void GameObject::QueueRenderObjDestroy()
{
    if (g_pRendererHooks && g_pRendererHooks->pfnQueueRenderObjDestroy) g_pRendererHooks->pfnQueueRenderObjDestroy(*this);
}

} // namespace TOK
