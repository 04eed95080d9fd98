#include "TOK/Script/luaSummonLib.h"

#include <cstdint>
#include <vector>

#include "TOK/App/appGameSession.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/World/geTerrain.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"

namespace {

// The passability bit of a cell nothing may be summoned on.
constexpr uint8_t kBlockedCell = 8;

// An object's ground position at its own time and the square of its
// keep-out radius.
struct KeepOut {
    int64_t x;
    int64_t y;
    int64_t iRadius2;
};

std::vector<KeepOut> CollectKeepOuts(const std::vector<TOK::GameObject*>& objects, int32_t iClearance)
{
    std::vector<KeepOut> keepOuts;
    for (TOK::GameObject* pObject : objects) {
        if (!pObject) continue;
        const int32_t t = (pObject->m_gofFlags & TOK::gofRealTimeAnim) ? TOK::g_pGameSession->GetAnimTime()
                                                                        : TOK::g_pGameSession->GetGameTime();
        const BAS::Point pos = pObject->GetVisualPos(t);
        const int64_t iRadius = int64_t{pObject->GetRadius()} + iClearance;
        keepOuts.push_back({pos.x, pos.y, iRadius * iRadius});
    }
    return keepOuts;
}

bool IsKeptOut(const std::vector<KeepOut>& keepOuts, int64_t x, int64_t y)
{
    for (const KeepOut& k : keepOuts)
        if ((x - k.x) * (x - k.x) + (y - k.y) * (y - k.y) < k.iRadius2) return true;
    return false;
}

// Candidates lie in the quarter disc of growing x and y; one outside the
// disc is drawn again without counting. Squares are 64-bit. A radius of 0
// has no disc and answers nothing without a draw.
int GetSummonPt(lua_State* L)
{
    std::vector<TOK::GameObject*> objects;
    BAS::Point* pCentre = nullptr;
    int iRadius = 0, iClearance = 0, iAttempts = 0;
    const char* szName = nullptr;
    if (!ReadLuaArgumentsOrReport(L, objects, pCentre, iRadius, szName, iClearance, iAttempts)) return 0;
    const TOK::Terrain* pTerrain = TOK::g_pGameSession ? TOK::g_pGameSession->GetRealmTerrain() : nullptr;
    if (!pTerrain || iRadius == 0) return 0;
    const std::vector<KeepOut> keepOuts = CollectKeepOuts(objects, iClearance);
    const int64_t iRadius2 = int64_t{iRadius} * iRadius;
    BAS::IRandomGenerator& random = TOK::g_pGameSession->GetSyncRandom();
    for (int iFailures = 0; iFailures < iAttempts;) {
        const int64_t dx = random.Range(0, iRadius);
        const int64_t dy = random.Range(0, iRadius);
        if (dx * dx + dy * dy >= iRadius2) continue;
        const BAS::Point candidate(static_cast<int32_t>(pCentre->x + dx), static_cast<int32_t>(pCentre->y + dy));
        const bool bBlocked = TOK::GetPassability(*pTerrain, candidate) & kBlockedCell;
        if (bBlocked || IsKeptOut(keepOuts, candidate.x, candidate.y)) {
            ++iFailures;
            continue;
        }
        return PushLuaPoint(L, candidate);
    }
    return 0;
}

} // namespace

const luaL_Reg g_LuaSummonFunctions[] = {
    {"GetSummonPt", GetSummonPt},
    {nullptr, nullptr},
};
