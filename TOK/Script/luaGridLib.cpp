// The methods of "TOK.grid" and its creating globals. Results are pushed as
// userdata before their grid is built, so the forced collection never meets
// a half-made result and a failed allocation leaves only an empty grid.
#include "TOK/Script/luaGridLib.h"

#include <cmath>
#include <cstdint>
#include <limits>

#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crRandom.h"
#include "BAS/Files/fsGlobal.h"
#include "TOK/Script/luaGridUserdata.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaValueReaders.h"
#include "TOK/World/geWriteTGA.h"
#include "lauxlib.h"
#include "lua.h"

namespace TOK {

namespace {

// Every sixteenth pushed grid forces a full collection.
constexpr int kGridsPerCollection = 16;
constexpr float kLogFloor = 1e-9f;
constexpr float kMinLogBase = 0.001f;
constexpr float kImageLevels = 255.0f;

// One counter for the process, shared by all Lua states.
int s_iGridsSinceCollection = 0;

// The block Lua owns. It holds only the pointer, and a null pointer is the empty grid that
// operations answer when an operand is missing or does not fit.
struct GridUserdata {
    ScriptGridPtr pGrid;
};

uint32_t CheckSizeArg(lua_State* L, int iArg)
{
    return ScriptGrid::NextPowerOfTwo(static_cast<uint32_t>(luaL_checkinteger(L, iArg)));
}

float CheckValueArg(lua_State* L, int iArg) { return FromScriptNumber(luaL_checkinteger(L, iArg)); }

int PushEmptyGrid(lua_State* L)
{
    PushGridUserdata(L);
    return 1;
}

// out[i] = f(a[i], b[i]) into a fresh array, eight at a time: at this
// optimisation level the compiler vectorises only loops of a known count,
// and only where the result cannot overlap its operands. A large result goes
// past the caches: the collection every few grids keeps several alive, so it
// would not be in them when read again, and reading its old lines in first
// would cost a third more memory traffic.
template <class Fn>
void ApplyElementwise(const float* __restrict a, const float* __restrict b, float* __restrict out, size_t n, Fn f)
{
    size_t i = 0;
#ifdef __SSE2__
    // Counted in elements: 262144 floats are 1 MiB, so a grid of side 512 is streamed and one of
    // side 256 is not.
    constexpr size_t kStreamFrom = size_t(1) << 18;
    if (n >= kStreamFrom) {
        // _mm_stream_ps needs a 16-byte aligned target. Single elements are written until out
        // reaches one; an address 8 bytes past a boundary takes two.
        for (; i < n && reinterpret_cast<uintptr_t>(out + i) % 16 != 0; ++i) out[i] = f(a[i], b[i]);
        for (; i + 8 <= n; i += 8) {
            // Computed in a small aligned block first, since the loop of eight can be vectorised
            // there and the aligned load requires it.
            alignas(16) float block[8];
            for (size_t k = 0; k < 8; ++k) block[k] = f(a[i + k], b[i + k]);
            _mm_stream_ps(out + i, _mm_load_ps(block));
            _mm_stream_ps(out + i + 4, _mm_load_ps(block + 4));
        }
        // Streamed stores are weakly ordered; the fence completes them before any store that
        // follows.
        _mm_sfence();
    }
#endif
    // After the streaming branch fewer than eight elements are left, so this loop does nothing and
    // the last one finishes them.
    for (; i + 8 <= n; i += 8)
        for (size_t k = i; k < i + 8; ++k) out[k] = f(a[k], b[k]);
    for (; i < n; ++i) out[i] = f(a[i], b[i]);
}

// A new grid of the receiver's side with f applied to each element.
template <class Fn>
int PushMapped(lua_State* L, const ScriptGrid& from, Fn f)
{
    // The reference points into the new userdata, which stays on the stack and is not moved by
    // Lua. The receiver is still on the stack too, so the collection this push may force cannot
    // free the source.
    ScriptGridPtr& pResult = PushGridUserdata(L);
    pResult = ScriptGrid::ForOverwrite(from.GetSize());
    // The source is passed as both operands and the second value is ignored. Both pointers are
    // only read, so sharing them does not break the __restrict promise.
    ApplyElementwise(from.Data(), from.Data(), pResult->Data(), from.Count(), [&](float e, float) { return f(e); });
    return 1;
}

// Receiver and number, or two grids of one side. The number's value is
// turned into the operand k once; withNumber (e, k) and withGrid (a, b).
template <class NumberOperand, class WithNumber, class WithGrid>
int Arithmetic(lua_State* L, NumberOperand operand, WithNumber withNumber, WithGrid withGrid)
{
    const ScriptGrid* pA = CheckGridArg(L, 1);
    // lua_isnumber also accepts a string that converts to a number, so "5" takes this branch and
    // not the grid one.
    if (lua_isnumber(L, 2)) {
        const float k = operand(lua_tointeger(L, 2));
        if (!pA) return PushEmptyGrid(L);
        return PushMapped(L, *pA, [&](float e) { return withNumber(e, k); });
    }
    const ScriptGrid* pB = CheckGridArg(L, 2);
    // Grids of different sides are not resized to match; the answer is an empty grid, not an
    // error.
    if (!pA || !pB || pA->GetSize() != pB->GetSize()) return PushEmptyGrid(L);
    ScriptGridPtr& pResult = PushGridUserdata(L);
    pResult = ScriptGrid::ForOverwrite(pA->GetSize());
    ApplyElementwise(pA->Data(), pB->Data(), pResult->Data(), pA->Count(), withGrid);
    return 1;
}

int Add(lua_State* L)
{
    return Arithmetic(L, FromScriptNumber, [](float e, float k) { return e + k; },
                      [](float a, float b) { return a + b; });
}

int Mul(lua_State* L)
{
    return Arithmetic(L, FromScriptNumber, [](float e, float k) { return e * k; },
                      [](float a, float b) { return a * b; });
}

int Sub(lua_State* L)
{
    // Subtraction of a number is addition of its negative: 512 gives k = -0.5. Negating in 64 bits
    // matters for the lowest 32-bit value, whose negative does not fit in 32.
    return Arithmetic(L, [](int32_t v) { return float(-int64_t(v)) * kGridInverseScale; },
                      [](float e, float k) { return e + k; }, [](float a, float b) { return a - b; });
}

// Divides by v × 1024, not by the value v / 1024; v = 0 gives infinities.
int Div(lua_State* L)
{
    return Arithmetic(L, [](int32_t v) { return kGridInverseScale / float(v); },
                      [](float e, float k) { return e * k; }, [](float a, float b) { return a / b; });
}

// Runs f (L, grid) for a receiver with a grid, else pushes an empty grid.
template <class Fn>
int WithReceiver(lua_State* L, Fn f)
{
    const ScriptGrid* pA = CheckGridArg(L, 1);
    if (!pA) return PushEmptyGrid(L);
    return f(*pA);
}

// The grid that make (receiver) answers, for a receiver with a grid.
template <class Fn>
int PushMade(lua_State* L, Fn make)
{
    return WithReceiver(L, [&](const ScriptGrid& a) {
        ScriptGridPtr& pResult = PushGridUserdata(L);
        pResult = make(a);
        return 1;
    });
}

int Unm(lua_State* L)
{
    return WithReceiver(L, [L](const ScriptGrid& a) { return PushMapped(L, a, [](float e) { return e * -1.0f; }); });
}

int Gc(lua_State* L)
{
    // Lua frees the block itself, so only the destructor runs here, and it releases the grid.
    if (auto* pUserdata = static_cast<GridUserdata*>(CheckLuaUserdata(L, 1, kLuaGridMetatable)))
        pUserdata->~GridUserdata();
    return 0;
}

int Call(lua_State* L)
{
    const ScriptGrid* pA = CheckGridArg(L, 1);
    const int32_t x = luaL_checkinteger(L, 2);
    const int32_t y = luaL_checkinteger(L, 3);
    lua_pushinteger(L, pA ? ToScriptNumber(pA->Get(x, y)) : 0);
    return 1;
}

int Size(lua_State* L)
{
    const ScriptGrid* pA = CheckGridArg(L, 1);
    // Capped so that a large unsigned side cannot turn negative in the script's integer.
    lua_pushinteger(L, pA ? lua_Integer(std::min<uint32_t>(pA->GetSize(), INT32_MAX)) : 0);
    return 1;
}

// Maps 0..1 to grey, below 0 to blue and above 1 to red. For example 0.5 gives 127.5, cut to 127,
// so the pixel is 0xFF7F7F7F. NaN fails both comparisons and is drawn black, as converting it to
// an integer would be undefined.
uint32_t ImagePixel(float e)
{
    constexpr uint32_t kOpaque = 0xFF000000u;
    if (e < 0.0f) return kOpaque | 0x0000FFu; // blue, first in the file
    if (e > 1.0f) return kOpaque | 0xFF0000u;
    const uint32_t g = uint32_t(std::isnan(e) ? 0.0f : e * kImageLevels);
    return kOpaque | g << 16 | g << 8 | g;
}

int Write(lua_State* L)
{
    const ScriptGrid* pA = CheckGridArg(L, 1);
    // A missing name or an empty grid ends the call quietly, before any file is opened or
    // truncated.
    if (!lua_isstring(L, 2) || !pA) return 0;
    const char* szName = lua_tostring(L, 2);
    std::vector<uint8_t> pixels(pA->Count() * 4);
    for (size_t i = 0; i < pA->Count(); ++i) {
        const uint32_t uPixel = ImagePixel(pA->Data()[i]);
        // Stored lowest byte first by shifting, so the order blue, green, red, alpha does not
        // depend on the machine.
        for (int c = 0; c < 4; ++c) pixels[i * 4 + c] = uint8_t(uPixel >> (8 * c));
    }
    BAS::RCPtr<BAS::IBlock> pBlock =
        BAS::FSOpen(szName, BAS::FS::omWrite | BAS::FS::omCreate | BAS::FS::omTruncate);
    WriteTGA(pBlock, pixels.data(), pA->GetSize(), pA->GetSize(), 32);
    return 0;
}

int Clamp(lua_State* L)
{
    // The bounds are read before the receiver, so a bad bound raises its error even for an empty
    // grid.
    const float lo = CheckValueArg(L, 2), hi = CheckValueArg(L, 3);
    return WithReceiver(L, [=](const ScriptGrid& a) {
        return PushMapped(L, a, [=](float e) { return e < lo ? lo : e > hi ? hi : e; });
    });
}

int Band(lua_State* L)
{
    const float lo = CheckValueArg(L, 2), hi = CheckValueArg(L, 3);
    return WithReceiver(L, [=](const ScriptGrid& a) {
        // The lower bound is excluded and the upper included, so bands that meet at a value never
        // both keep an element. Elements outside become 0.
        return PushMapped(L, a, [=](float e) { return lo < e && e <= hi ? e : 0.0f; });
    });
}

int Normalize(lua_State* L)
{
    return WithReceiver(L, [L](const ScriptGrid& a) {
        float fMin = 0.0f, fMax = 0.0f;
        a.MinMax(fMin, fMax);
        // A constant grid has no range: every element reads 0.
        const float s = fMax > fMin ? 1.0f / (fMax - fMin) : 0.0f;
        // The offset folds the subtraction of the minimum into one multiply and add. With a range
        // of 2 to 6, s is 0.25 and o is -0.5, so 2 gives 0, 4 gives 0.5 and 6 gives 1.
        const float o = -s * fMin;
        return PushMapped(L, a, [=](float e) { return e * s + o; });
    });
}

int Log(lua_State* L)
{
    const float fBase = CheckValueArg(L, 2);
    return WithReceiver(L, [=](const ScriptGrid& a) {
        // Refuses zero and negative bases, whose logarithm does not exist, along with tiny ones.
        if (!(fBase >= kMinLogBase)) return PushEmptyGrid(L);
        const float fInverseLogBase = 1.0f / std::log(fBase);
        // Change of base by a factor computed once: with base 2 the element 8 gives 3. Elements
        // below kLogFloor, zero and negatives included, are raised to it, which keeps the
        // logarithm finite.
        return PushMapped(L, a, [=](float e) { return std::log(std::max(e, kLogFloor)) * fInverseLogBase; });
    });
}

int Exp(lua_State* L)
{
    const double dBase = double(luaL_checkinteger(L, 2)) / kGridScale;
    return WithReceiver(L, [=](const ScriptGrid& a) {
        // The element is the exponent here and the argument the base; Power has them the other way
        // round.
        return PushMapped(L, a, [=](float e) { return float(std::pow(dBase, double(e))); });
    });
}

int Power(lua_State* L)
{
    const double dPower = double(luaL_checkinteger(L, 2)) / kGridScale;
    return WithReceiver(L, [=](const ScriptGrid& a) {
        // A negative element with a fractional power gives NaN, which stays in the grid and reads
        // as 0 through ToScriptNumber.
        return PushMapped(L, a, [=](float e) { return float(std::pow(double(e), dPower)); });
    });
}

// Changes the receiver in place and returns nothing, unlike the operations that push a new grid.
// Every script variable holding the same userdata sees the new value.
int Set(lua_State* L)
{
    ScriptGrid* pA = CheckMutableGridArg(L, 1);
    const int32_t x = luaL_checkinteger(L, 2), y = luaL_checkinteger(L, 3);
    const float fValue = CheckValueArg(L, 4);
    if (pA) pA->Set(x, y, fValue);
    return 0;
}

int Offset(lua_State* L)
{
    const int32_t dx = luaL_checkinteger(L, 2), dy = luaL_checkinteger(L, 3);
    return PushMade(L, [=](const ScriptGrid& a) { return OffsetGrid(a, dx, dy); });
}

int Extend(lua_State* L)
{
    const uint32_t uSize = CheckSizeArg(L, 2);
    const float fFill = CheckValueArg(L, 3);
    return PushMade(L, [=](const ScriptGrid& a) { return ExtendGrid(a, uSize, fFill); });
}

int Resize(lua_State* L)
{
    const uint32_t uSize = CheckSizeArg(L, 2);
    return PushMade(L, [=](const ScriptGrid& a) { return ResizeGrid(a, uSize); });
}

int Level(lua_State* L)
{
    const ScriptGrid* pA = CheckGridArg(L, 1);
    const float fFraction = CheckValueArg(L, 2);
    lua_pushinteger(L, pA ? ToScriptNumber(GridLevel(*pA, fFraction)) : 0);
    return 1;
}

// An empty grid answers 0 and 0, so the script gets two numbers either way.
int MinMax(lua_State* L)
{
    const ScriptGrid* pA = CheckGridArg(L, 1);
    float fMin = 0.0f, fMax = 0.0f;
    if (pA) pA->MinMax(fMin, fMax);
    lua_pushinteger(L, ToScriptNumber(fMin));
    lua_pushinteger(L, ToScriptNumber(fMax));
    return 2;
}

int GetBounds(lua_State* L)
{
    const ScriptGrid* pA = CheckGridArg(L, 1);
    const float fThreshold = CheckValueArg(L, 2);
    // Without a grid the box is built from a default GridBounds. Both corners carry kNoZ because a
    // grid has no height range.
    const GridBounds b = pA ? GetGridBounds(*pA, fThreshold) : GridBounds{};
    PushLuaBox(L, b.iMinX, b.iMinY, BAS::Point::kNoZ, b.iMaxX, b.iMaxY, BAS::Point::kNoZ);
    return 1;
}

int Convolve(lua_State* L)
{
    const ScriptGrid* pA = CheckGridArg(L, 1);
    const ScriptGrid* pKernel = CheckGridArg(L, 2);
    if (!pA || !pKernel) return PushEmptyGrid(L);
    ScriptGridPtr& pResult = PushGridUserdata(L);
    pResult = ConvolveGrid(*pA, *pKernel);
    return 1;
}

int Abs(lua_State* L)
{
    return WithReceiver(L, [L](const ScriptGrid& a) { return PushMapped(L, a, [](float e) { return std::fabs(e); }); });
}

int DistanceTransform(lua_State* L)
{
    return PushMade(L, [](const ScriptGrid& a) { return DistanceTransformGrid(a); });
}

int NewGrid(lua_State* L)
{
    int iSize = 0, iSeed = 0;
    // Any argument count except one takes the seeded form, so a call without arguments is reported
    // by the reader of two.
    const bool bRandom = lua_gettop(L) != 1;
    if (bRandom ? !ReadLuaArgumentsOrReport(L, iSize, iSeed) : !ReadLuaArgumentsOrReport(L, iSize)) return 0;
    ScriptGridPtr& pResult = PushGridUserdata(L);
    pResult = std::make_unique<ScriptGrid>(ScriptGrid::NextPowerOfTwo(static_cast<uint32_t>(iSize)));
    if (bRandom) {
        // The generator is local and seeded on each call, so the same size and seed fill the same
        // grid whatever ran before.
        BAS::RandomGenMercenneTwister generator;
        generator.Seed(static_cast<uint32_t>(iSeed));
        float* pOut = pResult->Data();
        for (size_t i = 0, n = pResult->Count(); i < n; ++i) pOut[i] = FromScriptNumber(generator.Rand(1024));
    }
    return 1;
}

int GridScale(lua_State* L)
{
    lua_pushinteger(L, lua_Integer(kGridScale));
    return 1;
}

// Operators and named methods share one list because the metatable serves as its own __index.
const luaL_Reg kMethods[] = {
    {"resize", Resize},
    {"__add", Add},
    {"__mul", Mul},
    {"__sub", Sub},
    {"__div", Div},
    {"__unm", Unm},
    {"__gc", Gc},
    {"__call", Call},
    {"size", Size},
    {"write", Write},
    {"clamp", Clamp},
    {"band", Band},
    {"normalize", Normalize},
    {"log", Log},
    {"exp", Exp},
    {"power", Power},
    {"set", Set},
    {"offset", Offset},
    {"extend", Extend},
    {"level", Level},
    {"minmax", MinMax},
    {"SetTerrainType", GridSetTerrainType},
    {"GetBounds", GetBounds},
    {"convolve", Convolve},
    {"abs", Abs},
    {"DistanceTransform", DistanceTransform},
    {nullptr, nullptr},
};

const luaL_Reg kGlobals[] = {
    {"grid", NewGrid},
    {"gridscale", GridScale},
    {"GetHeightGrid", GetHeightGrid},
    {"GetTerrainGrid", GetTerrainGrid},
    {"GetWaterMaskGrid", GetWaterMaskGrid},
    {nullptr, nullptr},
};

// Never answers null, as luaL_argerror does not return. The grid inside may still be null, so
// callers of the two Check functions below test their result.
GridUserdata* CheckGridUserdata(lua_State* L, int iArg)
{
    auto* pUserdata = static_cast<GridUserdata*>(CheckLuaUserdata(L, iArg, kLuaGridMetatable));
    if (!pUserdata) luaL_argerror(L, iArg, "'grid' expected");
    return pUserdata;
}

} // namespace

ScriptGridPtr& PushGridUserdata(lua_State* L)
{
    // Constructed before the metatable is attached, so __gc cannot meet an unconstructed object.
    auto* pUserdata = new (lua_newuserdata(L, sizeof(GridUserdata))) GridUserdata;
    luaL_getmetatable(L, kLuaGridMetatable);
    lua_setmetatable(L, -2);
    // Lua counts only the small userdata towards its collection pace, not the float array behind
    // it, so dead grids could pile up. The new userdata is already on the stack and survives the
    // collection.
    if (++s_iGridsSinceCollection >= kGridsPerCollection) {
        lua_gc(L, LUA_GCCOLLECT, 0);
        s_iGridsSinceCollection = 0;
    }
    return pUserdata->pGrid;
}

const ScriptGrid* CheckGridArg(lua_State* L, int iArg) { return CheckGridUserdata(L, iArg)->pGrid.get(); }
ScriptGrid* CheckMutableGridArg(lua_State* L, int iArg) { return CheckGridUserdata(L, iArg)->pGrid.get(); }

// Scales and cuts towards zero: 0.75 gives 768. Values out of range saturate and NaN gives 0,
// because converting either to an integer would be undefined.
int32_t ToScriptNumber(float fValue)
{
    // Done in double, which holds both 32-bit limits exactly; a float would round the upper one up
    // to 2147483648.
    const double d = double(fValue) * kGridScale;
    if (std::isnan(d)) return 0;
    if (d >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (d <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(d);
}

void RegisterGridLibrary(lua_State* L)
{
    // Has to run before the first grid is pushed, since PushGridUserdata looks the metatable up by
    // name.
    luaL_newmetatable(L, kLuaGridMetatable);
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "__index");
    // With a null name luaL_register fills the table on top of the stack, here the metatable.
    luaL_register(L, nullptr, kMethods);
    lua_pop(L, 1);
    for (const luaL_Reg* pGlobal = kGlobals; pGlobal->name; ++pGlobal) lua_register(L, pGlobal->name, pGlobal->func);
}

// Lets a test start from a known count, so that the sixteenth push after it is the one that
// collects.
void ResetGridCollectionCounterForTests() { s_iGridsSinceCollection = 0; }

} // namespace TOK
