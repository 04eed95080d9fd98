/*
 * Records what game objects ask of their map as text lines, in a session that a test can switch on
 * and adjust. Both maps append to one shared vector, so the order of calls is kept even across
 * maps, and each line starts with the map's name. SetUp only wires the maps into the session; game
 * code sees it once StartSession stores it in the global pointer, which TearDown clears again.
 * Entities are put straight into the global entity tables, without loading any files.
 */
#pragma once
// Game objects over the bundled base classes, in a session whose realm has
// two recording maps, with entities entered by hand.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BAS/Core/crString.h"
#include "tests/TOK/ClassFixture.h"
#include "tests/TOK/LogCapture.h"
#include "TOK/App/appGameSession.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geGameObject.h"
#include "tests/TOK/ObjectOnlyMap.h"

// Keeps enum flags and writes every call into a shared log.
class RecordingMap : public ObjectOnlyMap {
public:
    // Keeps the name pointer and the reference as given, so both must outlive the map.
    RecordingMap(const char* szName, std::vector<std::string>& calls) : m_szName(szName), m_calls(calls) {}

    void Persist(BAS::IPersistStream&) override {}
    uint32_t GetPersistId() override { return BAS::PersistCode("_map"); }
    void Move(TOK::GameObject& o, const BAS::Point& pt) override
    {
        // Only x and y are written: moving an object of class Door on the main map to (3, 4, 5)
        // gives "main.Move Door 3,4".
        Note("Move", o, BAS::FormatString(" %d,%d", pt.x, pt.y));
    }
    void Detach(TOK::GameObject& o) override { Note("Detach", o); }
    void ForgetDetached(TOK::GameObject& o) override
    {
        Note("ForgetDetached", o);
        // Dropping the entry keeps a later object at the same address from inheriting these flags;
        // Detach leaves them in place.
        m_flags.erase(&o);
    }
    // Setting and assigning both overwrite the whole value here and write no line, so tests check
    // the result through Flags().
    void SetEnumFlags(TOK::GameObject& o, uint32_t u) override { m_flags[&o] = u; }
    uint32_t GetEnumFlags(TOK::GameObject& o) override { return m_flags[&o]; }
    void AssignEnumFlags(TOK::GameObject& o, uint32_t u) override { m_flags[&o] = u; }
    void DestroyDeferred(TOK::GameObject& o) override { Note("DestroyDeferred", o); }
    BAS::Point GetDeferredPos(TOK::GameObject& o) override
    {
        Note("GetDeferredPos", o);
        // A fixed point, so a test can recognise a position that came from this call.
        return BAS::Point(7, 8, 9);
    }
    void AddAlwaysRenderable(TOK::GameObject& o) override { Note("AddAlwaysRenderable", o); }
    void MarkBillboardDirty(const BAS::Point& pt) override
    {
        m_calls.push_back(std::string(m_szName) + BAS::FormatString(".MarkBillboardDirty %d,%d", pt.x, pt.y));
    }

    uint32_t Flags(TOK::GameObject& o) { return m_flags[&o]; }

private:
    void Note(const char* szCall, TOK::GameObject& o, const std::string& strMore = "")
    {
        // Reads the class from the object during the call, so the line stays valid after the
        // object is gone.
        m_calls.push_back(std::string(m_szName) + "." + szCall + " " + o.GetClass().c_str() + strMore);
    }

    const char* m_szName;
    std::vector<std::string>& m_calls;
    std::map<TOK::GameObject*, uint32_t> m_flags;
};

class FakeSession : public TOK::GameSession {
public:
    int32_t GetGameTime() const override { return m_tGame; }
    int32_t GetAnimTime() const override { return m_tAnim; }
    TOK::IMap* GetRealmMap(bool bSmallObjects) const override
    {
        // With m_bRealm false both maps and the terrain come back null even though their pointers
        // are set, which lets a test play a session without a realm.
        if (!m_bRealm) return nullptr;
        return bSmallObjects ? m_pSmall : m_pMain;
    }
    TOK::Terrain* GetRealmTerrain() const override { return m_bRealm ? m_pTerrain : nullptr; }

    int32_t m_tGame = 0;
    int32_t m_tAnim = 0;
    bool m_bRealm = true;
    TOK::IMap* m_pMain = nullptr;
    TOK::IMap* m_pSmall = nullptr;
    TOK::Terrain* m_pTerrain = nullptr;
};

class ObjectFixture : public ClassFixture {
protected:
    void SetUp() override
    {
        ClassFixture::SetUp();
        TOK::ShutdownEntityManager();
        m_session.m_pMain = &m_main;
        m_session.m_pSmall = &m_small;
    }

    void TearDown() override
    {
        // AddWalkingEntity fills these global state tables, so they are put back by hand to keep
        // the states from reaching the next test.
        TOK::g_entityTables.m_nIdleState = -1;
        TOK::g_entityTables.m_stateNames.clear();
        TOK::g_entityTables.m_nStates = 0;
        // The session is a member of the fixture, so the global pointer must not outlive it.
        TOK::g_pGameSession = nullptr;
        ClassFixture::TearDown();
        TOK::ShutdownEntityManager();
    }

    void StartSession() { TOK::g_pGameSession = &m_session; }

    // An entity without states; its surfaces box empty or not.
    TOK::Entity& AddEntity(const char* szName, bool bSurfaceBox)
    {
        auto pEntity = std::make_unique<TOK::Entity>();
        pEntity->m_name = szName;
        if (bSurfaceBox) pEntity->m_boxSurfaces = BAS::Box(BAS::Point(0, 0, 0), BAS::Point(10, 10, 10));
        // Taken before the move; the entity stays at its heap address, so the reference holds
        // until the table drops it. Adding the same name again replaces the entity, and the
        // earlier reference must no longer be used.
        TOK::Entity& entity = *pEntity;
        TOK::g_entityTables.m_entities[BAS::StringKey(szName)] = std::move(pEntity);
        return entity;
    }

    // The global states "idle", "walk" and "run", and an entity whose two
    // records are the first two of them.
    TOK::Entity& AddWalkingEntity(const char* szName)
    {
        TOK::g_entityTables.m_nIdleState = 0;
        TOK::g_entityTables.m_stateNames = {"idle", "walk", "run"};
        TOK::g_entityTables.m_nStates = 3;
        TOK::Entity& entity = AddEntity(szName, false);
        entity.m_nStates = 2;
        entity.m_pStates = std::make_unique<TOK::EntityState[]>(2);
        entity.m_nStateMapSize = 3;
        // Indexed by global state, holding the record number plus one, with 0 for no record:
        // "idle" (0) gives 1, so record 0; "walk" (1) gives 2, so record 1; "run" (2) gives 0, so
        // the entity lacks it.
        entity.m_pStateMap.reset(new int32_t[3]{1, 2, 0});
        entity.m_nValidStates = 2;
        return entity;
    }

    // Links a child to the parent's spot by hand.
    static void Hang(TOK::GameObject& parent, TOK::GameObject& child, int16_t iSpot)
    {
        // Both extensions must exist before m_pEx is followed below.
        parent.EnsureExtension();
        child.EnsureExtension();
        parent.m_pEx->m_attaches.push_back(&child);
        child.m_pEx->m_pParent = &parent;
        // The spot is stored on the child alone; the parent's list only holds the pointer.
        child.m_pEx->m_idxAttachSpot = iSpot;
    }

    // Declared before the maps because they bind to it when constructed, and so it is also
    // destroyed after them.
    std::vector<std::string> m_calls;
    RecordingMap m_main{"main", m_calls};
    RecordingMap m_small{"small", m_calls};
    FakeSession m_session;
    // Captures from construction to destruction, so lines logged during SetUp are in the first
    // Take() too.
    LogCapture m_log;
};
