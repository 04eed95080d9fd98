/*
 * Walks the script classes once and marks the entity of each class that descends from CDTObject.
 */
#include "GFX/Scene/gfxEntityPropertyCollector.h"

#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/World/geEntity.h"

namespace GFX {

namespace {

bool s_bScanned = false;

} // namespace

void CEntityPropertyCollector::OnClass(BAS::StringKey cls)
{
    static const BAS::StringKey s_cdtObject("CDTObject");
    const TOK::StaticClassInfo* pInfo = TOK::LookupStaticClassInfo(cls);
    if (!pInfo || !pInfo->entity || !TOK::g_pClassManager) return;
    if (TOK::g_pClassManager->IsDescendantOf(cls, s_cdtObject)) pInfo->entity->m_bCDTObject = true;
}

void ScanEntityClassesOnce()
{
    if (s_bScanned) return;
    // Set before the class manager is checked, so a call made without one also uses up the single
    // scan until ResetEntityClassScan.
    s_bScanned = true;
    if (!TOK::g_pClassManager) return;
    CEntityPropertyCollector collector;
    TOK::g_pClassManager->EnumClasses(collector);
}

void ResetEntityClassScan() { s_bScanned = false; }

} // namespace GFX
