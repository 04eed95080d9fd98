// The limits are latched so that every passability update of a process uses
// the same rule, whatever scripts do to the variables later.
#include "TOK/World/geTerrainPassLimits.h"

#include <algorithm>
#include <optional>

#include "BAS/Core/crMath.h"
#include "TOK/Script/luaVar.h"

namespace TOK {

namespace {

LuaInt s_varMaxPassableTerrainSlope("const.MaxPassableTerrainSlope", nullptr, 0);
LuaInt s_varMaxPassableWaterDepth("const.MaxPassableWaterDepth", nullptr, 0);

PassabilityVariablesReader s_pfnReader = ReadPassabilityVariables;
std::optional<PassabilityLimits> s_limits;

} // namespace

void ReadPassabilityVariables(int32_t& iSlopeDegrees, int32_t& iWaterDepth)
{
    iSlopeDegrees = s_varMaxPassableTerrainSlope.Get();
    iWaterDepth = s_varMaxPassableWaterDepth.Get();
}

void SetPassabilityVariablesReader(PassabilityVariablesReader pfnReader)
{
    s_pfnReader = pfnReader;
}

const PassabilityLimits& GetPassabilityLimits()
{
    if (!s_limits) {
        int32_t iSlope = 0, iDepth = 0;
        if (s_pfnReader)
            s_pfnReader(iSlope, iDepth);
        BAS::SinCosFixed sc = BAS::ISinCos(std::clamp(iSlope, 0, 80));
        s_limits = PassabilityLimits{int32_t(sc.sin) * 200 / int32_t(sc.cos), iDepth};
    }
    return *s_limits;
}

void ResetPassabilityLimits()
{
    s_limits.reset();
}

} // namespace TOK
