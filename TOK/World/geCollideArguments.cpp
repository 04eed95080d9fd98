/*
 * Reads script arguments for the movement collision functions by trying two layouts in turn, and
 * writes the caller's struct only when one of them fits.
 */
#include "TOK/World/geCollideArguments.h"

namespace TOK {

namespace {

// Tries the boolean form, then the string form; the args of the form that
// fitted are kept.
template <typename... Trailing>
LuaReadResult ReadEitherForm(lua_State* L, CollideArguments& args, Trailing&... trailing)
{
    // Each attempt fills its own fresh struct, so nothing from a failed boolean read reaches the
    // string form.
    CollideArguments boolean;
    LuaReadResult result =
        LuaLeadingArgumentReader(L, boolean.pPos, boolean.iRadius, boolean.pDelta, boolean.bUseUnitClass, trailing...);
    if (result.error.empty()) {
        args = boolean;
        return result;
    }
    CollideArguments named;
    result = LuaLeadingArgumentReader(L, named.pPos, named.iRadius, named.pDelta, named.unitClass, trailing...);
    if (result.error.empty()) args = named;
    return result;
}

} // namespace

LuaReadResult ReadTeleportArguments(lua_State* L, CollideArguments& args) { return ReadEitherForm(L, args); }

LuaReadResult ReadCollideArguments(lua_State* L, CollideArguments& args)
{
    // Kept outside args, which ReadEitherForm overwrites whole on success.
    bool bSlide = false;
    LuaReadResult result = ReadEitherForm(L, args, bSlide);
    if (result.error.empty()) args.bSlide = bSlide;
    return result;
}

} // namespace TOK
