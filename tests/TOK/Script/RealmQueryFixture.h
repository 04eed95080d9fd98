#pragma once
// The surface realm with the utility, global and "game" script functions,
// a recording console and Eval, and walls: entities of two blockpass triangles
// standing in the plane x = 0, 200 wide and 400 high.
#include <string>

#include "tests/TOK/Script/EngineGlobalsFixture.h"
#include "tests/TOK/World/SurfaceFixture.h"
#include "TOK/Script/luaExports.h"
#include "TOK/Script/luaGameLib.h"
#include "TOK/Script/luaObjectPushers.h"

class RealmQueryFixture : public EngineGlobalsFixtureOn<SurfaceFixture> {
protected:
    void SetUp() override
    {
        EngineGlobalsFixtureOn<SurfaceFixture>::SetUp();
        RegisterLuaExports(L);
        RegisterGameLib(L);
        using BAS::Point;
        TOK::Entity& wall =
            MakeEntity("Wall", {{TOK::skBlockPass, 1, Point(0, -100, 0), Point(0, 100, 0), Point(0, 100, 400)},
                                {TOK::skBlockPass, 1, Point(0, -100, 0), Point(0, 100, 400), Point(0, -100, 400)}});
        // Thick enough for the box tests.
        wall.m_pDefaultState->m_boxSurfaces = BAS::Box(Point(-10, -100), Point(10, 100));
        wall.m_boxSurfaces = wall.m_pDefaultState->m_boxSurfaces;
    }

    // A wall standing at the point, also the script global of that name.
    TOK::GameObject& PlaceWall(const char* szGlobal, const BAS::Point& pt)
    {
        TOK::GameObject& o = PlaceNew("Wall", pt);
        PushLuaGameObject(L, &o);
        lua_setglobal(L, szGlobal);
        return o;
    }
};
