// Colours as single script numbers, 0xAARRGGBB: alpha 128 and above makes
// the number negative, so channels are taken from the unsigned bits. Bad
// arguments are reported and answered with 0, or with nothing where a
// colour is taken apart.
#include <cmath>
#include <cstdint>

#include "TOK/Script/luaEngineGlobals.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValuePushers.h"

namespace {

constexpr int kAlphaShift = 24, kRedShift = 16, kGreenShift = 8, kBlueShift = 0;

// For 0x80FF4020 and shift 16 the bits move to 0x80FF, and the mask leaves 0xFF.
uint32_t Channel(int32_t iColour, int iShift) { return (static_cast<uint32_t>(iColour) >> iShift) & 0xFFu; }

// Channels keep their low 8 bits and are not clamped: 256 becomes 0 and -1 becomes 255. The mask
// also keeps a value from spilling into its neighbours.
int32_t Pack(int32_t a, int32_t r, int32_t g, int32_t b)
{
    return static_cast<int32_t>((static_cast<uint32_t>(a) & 0xFFu) << kAlphaShift |
                                (static_cast<uint32_t>(r) & 0xFFu) << kRedShift |
                                (static_cast<uint32_t>(g) & 0xFFu) << kGreenShift |
                                (static_cast<uint32_t>(b) & 0xFFu) << kBlueShift);
}

int GetRGB(lua_State* L)
{
    int32_t iColour = 0;
    if (!ReadLuaArgumentsOrReport(L, iColour))
        return 0;
    for (int iShift : {kRedShift, kGreenShift, kBlueShift})
        PushLuaInt(L, static_cast<int32_t>(Channel(iColour, iShift)));
    return 3;
}

int GetRGBA(lua_State* L)
{
    int32_t iColour = 0;
    if (!ReadLuaArgumentsOrReport(L, iColour))
        return 0;
    // The push order is the result order, so alpha comes last although it sits in the top bits.
    for (int iShift : {kRedShift, kGreenShift, kBlueShift, kAlphaShift})
        PushLuaInt(L, static_cast<int32_t>(Channel(iColour, iShift)));
    return 4;
}

// One function per channel, since the registration table holds plain function pointers with no
// room for a shift. Setting red of 0xFF102030 to 0x80 clears it to 0xFF002030, then gives
// 0xFF802030.
template <int kShift>
int SetChannel(lua_State* L)
{
    int32_t iColour = 0, iValue = 0;
    if (!ReadLuaArgumentsOrReport(L, iColour, iValue))
        return PushLuaInt(L, 0);
    const uint32_t uMask = 0xFFu << kShift;
    const uint32_t uColour = (static_cast<uint32_t>(iColour) & ~uMask) | (static_cast<uint32_t>(iValue) & 0xFFu) << kShift;
    return PushLuaInt(L, static_cast<int32_t>(uColour));
}

int RGB(lua_State* L)
{
    int32_t r = 0, g = 0, b = 0;
    if (!ReadLuaArgumentsOrReport(L, r, g, b))
        return PushLuaInt(L, 0);
    // Full alpha sets the top bit, so the answer is always negative.
    return PushLuaInt(L, Pack(255, r, g, b));
}

int RGBA(lua_State* L)
{
    int32_t r = 0, g = 0, b = 0, a = 0;
    if (!ReadLuaArgumentsOrReport(L, r, g, b, a))
        return PushLuaInt(L, 0);
    return PushLuaInt(L, Pack(a, r, g, b));
}

// floor(v + 0.5) fits 64 bits for every step: |v| stays below 2^40.
uint32_t BlendChannel(uint32_t x1, uint32_t x2, float f)
{
    // Steps outside the range extrapolate and wrap instead of clamping: from 100 to 200, f = 0.25
    // gives 125, but f = 2 gives 300, kept as 44.
    const float v = (static_cast<float>(static_cast<int32_t>(x2) - static_cast<int32_t>(x1))) * f + static_cast<float>(x1);
    return static_cast<uint32_t>(static_cast<int64_t>(std::floor(v + 0.5f))) & 0xFFu;
}

int InterpolateRGB(lua_State* L)
{
    int32_t iColour1 = 0, iColour2 = 0, iStep = 0, iSteps = 0;
    if (!ReadLuaArgumentsOrReport(L, iColour1, iColour2, iStep, iSteps))
        return PushLuaInt(L, 0);
    // Must come before the division: an infinite or NaN quotient could not be converted to an
    // integer channel.
    if (iSteps == 0)
        return PushLuaInt(L, iColour1);
    const float f = static_cast<float>(iStep) / static_cast<float>(iSteps);
    uint32_t uColour = 0;
    for (int iShift : {kAlphaShift, kRedShift, kGreenShift, kBlueShift})
        uColour |= BlendChannel(Channel(iColour1, iShift), Channel(iColour2, iShift), f) << iShift;
    return PushLuaInt(L, static_cast<int32_t>(uColour));
}

} // namespace

// The null pair ends the list; new entries go above it.
const luaL_Reg g_LuaColourGlobals[] = {
    {"GetRGB", GetRGB},
    {"GetRGBA", GetRGBA},
    {"SetR", SetChannel<kRedShift>},
    {"SetG", SetChannel<kGreenShift>},
    {"SetB", SetChannel<kBlueShift>},
    {"SetA", SetChannel<kAlphaShift>},
    {"RGB", RGB},
    {"RGBA", RGBA},
    {"InterpolateRGB", InterpolateRGB},
    {nullptr, nullptr},
};
