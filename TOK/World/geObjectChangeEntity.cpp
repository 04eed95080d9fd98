// Shape-shifting: an object of a "Shapeshifter" class shows another class's
// entity. Only the entity and what hangs on it directly change; the state is
// kept as it is (not checked against the new entity) and the terrain grids
// are not touched.
#include "BAS/Core/crDebug.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjectFlags.h"

namespace TOK {

bool GameObject::ChangeEntity(BAS::StringKey cls)
{
    const StaticClassInfo* pOwn = GetStaticClassInfo();
    if (!pOwn || !pOwn->is_Shapeshifter) return false;
    const StaticClassInfo* pTarget = LookupStaticClassInfo(cls);
    if (!pTarget || !pTarget->entity) {
        BAS_LOG_ERROR(BAS::g_catDebug, "ChangeEntity: class '%s' has %s; object [%s@%d] keeps its entity",
                      cls.c_str(), pTarget ? "no entity" : "no record", GetClass().c_str(), m_handle.Index());
        return false;
    }
    m_pClassInstance->SetStringMember(BAS::StringKey("current_class"), cls.c_str());
    BindEntity(pTarget->entity->m_name, true);
    SetEnumFlags(efNoGeometricSurf | efNoSurfaces);
    QueueRenderObjDestroy();
    const Entity* pEntity = GetEntity();
    const EntityState* pState = pEntity ? pEntity->GetState(m_nState, false) : nullptr;
    if (pState && pState->m_bTerrainDecal) m_pClassInstance->SetIntMember(BAS::StringKey("sort_key"), pOwn->sort_key);
    return true;
}

} // namespace TOK
