/*
 * Creates a realm from a folder, or empty for a save to fill, and takes it apart in a fixed order.
 */
#include "TOK/World/geRealm.h"

#include "BAS/Core/crException.h"
#include "TOK/Script/luaClassInstance.h"

namespace TOK {

BAS::DebugCategory g_catRealm("realm");

namespace {

const BAS::PersistRegistration s_realmClass(Realm::kPersistId, []() -> BAS::IPersistent* { return Realm::Create(); });

IClassInstance* NewRealmInstance() { return new CLuaClassInstance(BAS::StringKey("Realm"), -1); }

} // namespace

// LoadRealm makes the other owned parts but no diplomacy table, so that is created here.
Realm::Realm(const char* szFolder) : GameObject(NewRealmInstance(), true), m_pDiplomacy(std::make_unique<Diplomacy>())
{
    LoadRealm(szFolder, this);
}

Realm::Realm() = default;

Realm::~Realm()
{
    // Objects destroyed with the maps must leave the grids alone.
    m_bPassEditsSuspended = true;
    m_bShuttingDown = true;
    // Left to themselves the members would go in reverse order of declaration, the finders before
    // the maps whose objects hold paths.
    m_pSceneParams.reset();
    m_pMap.reset();
    m_pSmallMap.reset();
    m_pTerrain.reset();
    m_pStraightPF.reset();
    m_pDestlockPF.reset();
    m_pPFSettings.reset();
    m_pDiplomacy.reset();
}

BAS::Box Realm::GetBox() const
{
    // Without a terrain the box shrinks to the origin.
    return {BAS::Point(0, 0), BAS::Point(m_pTerrain ? m_pTerrain->m_nSizeX : 0, m_pTerrain ? m_pTerrain->m_nSizeY : 0)};
}

void ThrowRealmError(const char* szMessage)
{
    BAS_LOG_ERROR(g_catRealm, "(%d) : %s", 0, szMessage);
    BAS_THROW(BAS::Exception);
}

} // namespace TOK
