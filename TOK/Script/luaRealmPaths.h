#pragma once
// The path functions among the realm functions of "game" (luaRealmPaths.cpp),
// and the walk they share.
#include <cstdint>

#include "BAS/Core/crPoint.h"
#include "TOK/Path/pfPath.h"
#include "lua.h"

namespace TOK {

// The length of a step in the plane, in integers: the root of a squared
// length beyond 32 bits is taken of it divided by 4^k and shifted back.
uint32_t SegmentLength(uint64_t uSquared);

// Steps the path while it is in progress, calling onStep(state, pos) after
// each step. A path can stay in progress without moving (a walker at its
// nearest reachable tile): a second unmoving step in a row ends the walk as
// failed. The last state.
template <class OnStep>
PathState WalkPath(IPath& path, BAS::Point& pos, OnStep&& onStep)
{
    int32_t iUnmoved = 0;
    for (;;) {
        const BAS::Point before = pos;
        int32_t iDuration = 0;
        PathState state = path.GetNextPoint(pos, iDuration);
        iUnmoved = state == pfInProgress && pos == before ? iUnmoved + 1 : 0;
        if (iUnmoved == 2) state = pfFailed;
        onStep(state, pos);
        if (state != pfInProgress) return state;
    }
}

namespace RealmScript {

int AddPathTrace(lua_State* L);
int GetPathDistance(lua_State* L);
int GetMultiPathDistances(lua_State* L);

} // namespace RealmScript

} // namespace TOK
