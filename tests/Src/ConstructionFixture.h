#pragma once
// Game objects of the construction test entities (tests/data/construction),
// one class per entity named after it, with the construction functions in
// "game", the class manager of a running game and a flat terrain for the
// session's realm. The footprint cache is empty before and after each test.
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsTrans.h"
#include "BAS/Files/fsWin.h"
#include "Src/appConstructionLib.h"
#include "Src/appShapeCache.h"
#include "tests/TOK/ObjectFixture.h"
#include "tests/TOK/World/TinyTerrain.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaStaticClassManager.h"
#include "TOK/World/geEntityScan.h"

namespace BAS {
inline void PrintTo(const Point& p, std::ostream* pOut)
{
    *pOut << "(" << p.x << ", " << p.y;
    if (p.HasZ()) *pOut << ", " << p.z;
    *pOut << ")";
}
inline void PrintTo(const Box& b, std::ostream* pOut)
{
    PrintTo(b.min, pOut);
    *pOut << "-";
    PrintTo(b.max, pOut);
}
} // namespace BAS

inline const char* const kConstructionEntities[] = {"Block400", "Boxed",   "Decal", "Hut",     "Jetty",
                                                    "LaneBare", "LaneToOrigin", "Lanes", "Piles", "Post",
                                                    "Protest",  "Tilted"};

class ConstructionFixture : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        ResetShapeCache();
        const char* szData = std::getenv("VL_TEST_DATA");
        BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
        pTable->Mount(BAS::CreateTransFS(std::string(szData ? szData : ".") + "/construction/", BAS::CreateWinFS()), "");
        BAS::SetGlobalFS(pTable);
        TOK::EntityFileTable files;
        TOK::ScanEntityFiles(files, "Buildings");
        BAS::IProgressiveLoad* pLoad = TOK::InitEntityManager(std::move(files));
        pLoad->Begin();
        while (!pLoad->IsDone()) pLoad->Step();
        pLoad->End();
        OpenConstructionFunctions(L);
        std::string strClasses = "DefineClass('Shapeshifter', { 'CObject' }, {})\n"
                                 "DefineClass('Shifter', { 'Shapeshifter' }, { entity = 'Hut' })\n";
        for (const char* szName : kConstructionEntities)
            strClasses += std::string("DefineClass('") + szName + "', { 'CObject' }, { entity = '" + szName + "' })\n";
        Run(strClasses + "game.ReloadStaticClasses()");
        TOK::SetClassManager(TOK::NewStaticClassManager());
        m_terrain = MakeTerrain(5, 5);
        m_session.m_pTerrain = &m_terrain;
        StartSession();
    }

    void TearDown() override
    {
        // Children, placed after their parents, go first.
        while (!m_objects.empty()) m_objects.pop_back();
        ResetShapeCache();
        ObjectFixture::TearDown();
        BAS::ShutdownGlobalFS();
    }

    // An object of the class at the position, turned by whole degrees; kept
    // until the test ends and, when a global is named, that global's value.
    TOK::GameObject& Place(const char* szClass, const BAS::Point& pos, int32_t iDegrees = 0,
                           const char* szGlobal = nullptr)
    {
        TOK::GameObject* pObject = TOK::CreateGameObject(szClass);
        EXPECT_NE(pObject, nullptr) << szClass;
        m_objects.emplace_back(pObject);
        pObject->SetPos(pos, 0, 0);
        pObject->SetAngle(iDegrees * 60, 0, 0);
        if (szGlobal) {
            auto& peer = dynamic_cast<TOK::CLuaClassInstance&>(*pObject->m_pClassInstance);
            TOK::PushLuaObjRef(L, peer.GetHandle());
            lua_setglobal(L, szGlobal);
        }
        return *pObject;
    }

    // The results of the expression, each as tostring gives it, joined by ", ".
    std::string Eval(const std::string& strExpression)
    {
        Run("__r = {" + strExpression + "}");
        Run("for i = 1, #__r do __r[i] = tostring(__r[i]) end __r = table.concat(__r, ', ')");
        return Global("__r");
    }

    TOK::Terrain m_terrain;
    std::vector<std::unique_ptr<TOK::GameObject>> m_objects;
};
