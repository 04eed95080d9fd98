// Realm folders written into a temporary folder through the engine's own
// grid writers, the disk file system over it, log lines caught in a file,
// and a session that names the current realm's maps.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include "tests/BAS/DiskFolderFS.h"
#include "BAS/Core/crDebug.h"
#include "tests/TOK/MapFixture.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geTerrainPassLimits.h"

// A session whose maps are those of m_pRealm, which it does not own. Whoever destroys that realm
// has to clear the pointer first; with null there is no map of either kind.
class RealmSession : public MapSession {
public:
    TOK::IMap* GetRealmMap(bool bSmallObjects) const override
    {
        if (!m_pRealm) return nullptr;
        return bSmallObjects ? m_pRealm->m_pSmallMap.get() : m_pRealm->m_pMap.get();
    }
    TOK::Realm* m_pRealm = nullptr;
};

// Fixed limits in place of the configured ones, so passability in the tests does not depend on any
// settings.
inline void WalkableForTests(int32_t& iSlope, int32_t& iDepth)
{
    iSlope = 30;
    iDepth = 20;
}

class RealmFixture : public DiskFolderFS {
protected:
    void SetUp() override
    {
        // The base comes first, as test.log is opened by a relative path and should land in its
        // folder.
        DiskFolderFS::SetUp();
        TOK::HandleManager::Create(1024, 512);
        TOK::g_pGameSession = &m_session;
        m_savedHooks = TOK::g_objectHooks;
        TOK::SetPassabilityVariablesReader(WalkableForTests);
        // The reset follows the change of reader, here and in TearDown, so that limits from the
        // previous reader do not linger.
        TOK::ResetPassabilityLimits();
        BAS::SetDebuggerOutput(false);
        m_iLog = ::open("test.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        BAS::SetLogFile(m_iLog);
    }

    void TearDown() override
    {
        // Undone in reverse: the session lets go of the realm before it is destroyed, and the log
        // is detached before its descriptor is closed.
        m_session.m_pRealm = nullptr;
        m_pRealm.reset();
        BAS::SetLogFile(-1);
        ::close(m_iLog);
        BAS::SetDebuggerOutput(true);
        TOK::SetPassabilityVariablesReader(TOK::ReadPassabilityVariables);
        TOK::ResetPassabilityLimits();
        TOK::g_objectHooks = m_savedHooks;
        TOK::g_pGameSession = nullptr;
        TOK::HandleManager::FreeTables();
        DiskFolderFS::TearDown();
    }

    // A realm folder of 5 x 5 vertices: a slope, a pond, terrain.ini and
    // every grid file named after the base, the visible heights only when
    // asked.
    static void WriteRealm(const std::string& strFolder, const std::string& strBase, bool bVisible = true)
    {
        std::filesystem::create_directories(strFolder);
        TOK::Terrain terrain;
        terrain.Resize(5, 5);
        // Heights rise from 100 to 140 along each row, and the middle vertex, 12, gets water at
        // 200 over ground at 120. The 5 x 5 vertices enclose 16 tiles, so i from 16 on wraps and
        // overwrites tiles 0 to 8: tile 0 ends as 16 % 3 = 1.
        for (int32_t i = 0; i < 25; ++i) {
            terrain.m_pHeight[size_t(i)] = uint16_t(100 + 10 * (i % 5));
            terrain.m_pWater[size_t(i)] = i == 12 ? 200 : 0;
            terrain.m_pType[size_t(i % 16)] = uint8_t(i % 3);
        }
        terrain.m_pVisibleHeight = terrain.m_pHeight;
        // One vertex differs, 777 against 130, so a test can tell which of the two height sets was
        // loaded.
        terrain.m_pVisibleHeight[3] = 777;
        const std::string strPath = strFolder + "/" + strBase;
        terrain.SaveHeightsUncompressed(strPath + ".terrain", false);
        terrain.WriteTerrainIni(strPath + ".visible.terrain", true);
        if (!bVisible) std::filesystem::remove(strPath + ".visible.terrain");
        terrain.SaveWater(strPath + ".water");
        terrain.SaveTypes(strPath + ".type");
        terrain.SaveRoads(strPath + ".road");
    }

    TOK::Realm& LoadCurrent(const char* szFolder)
    {
        // Cleared first because the assignment below destroys the previous realm. The session
        // names no realm while the new one is being built, and the returned reference lasts until
        // the next call or TearDown.
        m_session.m_pRealm = nullptr;
        m_pRealm = std::make_unique<TOK::Realm>(szFolder);
        m_session.m_pRealm = m_pRealm.get();
        return *m_pRealm;
    }

    std::string LogText()
    {
        return ReadHostFile("test.log");
    }

    RealmSession m_session;
    std::unique_ptr<TOK::Realm> m_pRealm;
    TOK::ObjectHooks m_savedHooks;
    int m_iLog = -1;
};
