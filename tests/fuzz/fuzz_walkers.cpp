// Walkers on destination locking and on straight lines over tiny realms,
// game objects of the bundled classes. The first byte picks the mode: a
// mutated save of the handle table and a realm with walkers on both finders
// (a clean load or a refusal; what loads is walked to its ends), or a random realm
// with random walkers, requests, truncations, re-plans and cleared paths.
// Every walk ends, and no lock outlives its path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BAS/Data/dtIni.h"
#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/psPersistStream.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Path/pfDestlockPath.h"
#include "TOK/Script/luaBoxLib.h"
#include "TOK/Script/luaClassLib.h"
#include "TOK/Script/luaPointLib.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geMapEnum.h"
#include "TOK/World/geObjectFlags.h"
#include "lauxlib.h"
#include "tests/TOK/Path/TextRealmObjects.h"
#include "tests/fuzz/FuzzBytes.h"

namespace {

// Far more steps than a walk over a tiny realm takes.
constexpr int kMaxSteps = 5000;

struct World {
    World()
    {
        BAS::SetGlobalFS(BAS::CreateDispatchFS());
        g_Config = BAS::CreateIni();
        g_Config->SetInt("Engine", "LuaMemory", 16);
        L = g_LuaState = OpenLua();
        OpenPointLib(L);
        OpenBoxLib(L);
        RegisterClassLib(L);
        std::ifstream file(std::string(VL_SAMPLE_DATA) + "/Data/TOK/autorun.lua");
        std::stringstream text;
        text << file.rdbuf();
        if (luaL_dostring(L, text.str().c_str()) != 0 ||
            luaL_dostring(L, "DefineClass('FuzzWalker', { 'CObject' }, { __enumflags = 0x208, radius = 30 }) "
                             "game.ReloadStaticClasses()") != 0)
            __builtin_trap();
        // The class table lives for the process; emptied before the leak check.
        std::atexit(TOK::ClearStaticClassTable);
        TOK::HandleManager::Create(4096, 2048);
        TOK::g_pGameSession = &session;
    }

    // The session names the realm without running its mission scripts.
    void MakeCurrent(TOK::Realm* pRealm)
    {
        g_LuaState = nullptr;
        session.StartMission(pRealm);
        g_LuaState = L;
    }

    lua_State* L = nullptr;
    TOK::GameSession session;
};

World& TheWorld()
{
    static World* s_pWorld = new World;
    return *s_pWorld;
}

TOK::MapObjectList Collect(TOK::Realm& realm, uint32_t uRequired)
{
    TOK::MapObjectList objects;
    realm.m_pMap->CollectAll(objects, uRequired, TOK::kAnyEnumFlags);
    return objects;
}

// A lock per locked path at most, and none once the paths are gone.
void CheckLocks(TOK::Realm& realm)
{
    size_t nLocked = 0;
    for (TOK::GameObject* pWalker : Collect(realm, TOK::efUnit))
        if (TOK::IPath* pPath = pWalker->GetPath(); pPath && pPath->GetDestlock()) ++nLocked;
    if (Collect(realm, TOK::efDestlock).size() != nLocked) __builtin_trap();
}

// To its end; a second step in a row that does not move ends it too. A
// walk that has not ended after the steps given traps when it must end.
void WalkToEnd(TOK::IPath& path, int iMaxSteps, bool bMustEnd)
{
    BAS::Point pos(0, 0);
    for (int i = 0, nUnmoved = 0; i < iMaxSteps; ++i) {
        const BAS::Point before = pos;
        int32_t iDuration = 0;
        if (path.GetNextPoint(pos, iDuration) != TOK::pfInProgress) return;
        nUnmoved = pos == before ? nUnmoved + 1 : 0;
        if (nUnmoved == 2) return;
    }
    if (bMustEnd) __builtin_trap();
}

void WalkAllAndClear(TOK::Realm& realm, int iMaxSteps, bool bMustEnd)
{
    for (TOK::GameObject* pWalker : Collect(realm, TOK::efUnit))
        if (TOK::IPath* pPath = pWalker->GetPath()) {
            WalkToEnd(*pPath, iMaxSteps, bMustEnd);
            CheckLocks(realm);
        }
    for (TOK::GameObject* pWalker : Collect(realm, TOK::efUnit)) pWalker->SetPath(nullptr);
    if (!Collect(realm, TOK::efDestlock).empty()) __builtin_trap();
}

void FuzzSave(const uint8_t* data, size_t size)
{
    World& world = TheWorld();
    world.MakeCurrent(nullptr);
    TOK::Realm* pRealm = nullptr;
    try {
        BAS::RCPtr<BAS::IBlock> pBlock = BAS::CreateMemBlock(4096);
        pBlock->SetSize(static_cast<uint32_t>(size));
        pBlock->Write(0, data, static_cast<uint32_t>(size));
        BAS::RCPtr<BAS::IPersistStream> pStream = BAS::CreatePersistStream(0, pBlock);
        TOK::g_pHandleManager->Persist(*pStream);
        BAS::PersistOwnedAs(*pStream, pRealm);
        if (pRealm && pStream->GetOwnedCount() != 0) BAS_THROW(BAS::Persist::Exception);
    } catch (const BAS::Exception&) {
        world.MakeCurrent(pRealm);
        world.session.DiscardRealm();
        return;
    }
    if (!pRealm) return;
    *pRealm->m_pPFSettings = TestSettings();
    pRealm->m_pPFSettings->m_pTerrain = pRealm->m_pTerrain.get();
    world.MakeCurrent(pRealm);
    // A damaged save may put a walker anywhere: its walk is not bounded.
    WalkAllAndClear(*pRealm, 200, false);
    world.session.DiscardRealm();
}

void FuzzWalkers(FuzzBytes in)
{
    World& world = TheWorld();
    std::vector<std::string> rows(4 + 4 * (in.Next() % 3), std::string(4 + 4 * (in.Next() % 3), '.'));
    for (std::string& row : rows)
        for (char& c : row) c = "......#g~"[in.Next() % 9];
    TOK::Realm* pRealm = NewTextRealm(rows);
    world.MakeCurrent(pRealm);
    const int32_t w = pRealm->m_pTerrain->m_nSizeX, h = pRealm->m_pTerrain->m_nSizeY;
    auto coord = [&](int32_t extent) { return int32_t(in.Next() * (extent + 100) / 256) - 50; };
    while (in.n) {
        switch (in.Next() % 6) {
        case 0: {
            TOK::GameObject* pWalker = TOK::CreateGameObject(BAS::StringKey("FuzzWalker"));
            if (pWalker) pWalker->PlaceAt({coord(w), coord(h)});
            break;
        }
        case 1:
        case 2:
            for (TOK::GameObject* pWalker : Collect(*pRealm, TOK::efUnit)) {
                if (in.Next() % 2) continue;
                TOK::IPathfinder& finder = in.Next() % 4 ? *pRealm->m_pDestlockPF : *pRealm->m_pStraightPF;
                std::vector<BAS::Point> dests(in.Next() % 3 + 1);
                for (BAS::Point& d : dests) d = {coord(w), coord(h)};
                pWalker->SetPath(nullptr);
                pWalker->SetPath(finder.FindPath(pWalker->m_ptPos, dests.data(), dests.data() + dests.size(),
                                                 int32_t(in.Next() % 130) - 10, 1000, int32_t(in.Next() % 120),
                                                 int32_t(in.Next() % 9) - 1));
                if (pWalker->GetPath() && in.Next() % 4 == 0) pWalker->GetPath()->TruncateTo(int32_t(in.Next()) * 4);
            }
            break;
        case 3:
            for (TOK::GameObject* pWalker : Collect(*pRealm, TOK::efUnit))
                if (TOK::IPath* pPath = pWalker->GetPath())
                    for (uint32_t k = in.Next() % 8; k > 0; --k) {
                        BAS::Point p;
                        int32_t d;
                        if (pPath->GetNextPoint(p, d) != TOK::pfInProgress) break;
                        if (p.x < -100 || p.y < -100 || p.x > w + 100 || p.y > h + 100) __builtin_trap();
                        pWalker->PlaceAt(p);
                    }
            break;
        case 4:
            for (TOK::GameObject* pWalker : Collect(*pRealm, TOK::efUnit))
                if (TOK::IPath* pPath = pWalker->GetPath(); pPath && in.Next() % 2) pPath->Abort();
            break;
        default:
            for (TOK::GameObject* pWalker : Collect(*pRealm, TOK::efUnit))
                if (in.Next() % 3 == 0) pWalker->SetPath(nullptr);
            break;
        }
        CheckLocks(*pRealm);
    }
    WalkAllAndClear(*pRealm, kMaxSteps, true);
    world.session.DiscardRealm();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    if (data[0] & 1)
        FuzzSave(data + 1, size - 1);
    else
        FuzzWalkers({data + 1, size - 1});
    return 0;
}
