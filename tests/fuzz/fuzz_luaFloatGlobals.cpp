// Any 32-bit integers through the script functions that compute in single
// precision (rays, spheres, boxes, curves, colour blends): no conversion may
// be undefined, every result has its function's shape, and the scalar
// Hermite curve meets its ends exactly.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "TOK/Script/luaEngineGlobals.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaSplineScalar.h"
#include "lua.h"
#include "tests/fuzz/FuzzLuaCalls.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OpenFuzzLuaState();
    RegisterEngineGlobals();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > 1024)
        return 0;
    Numbers in{pData, uSize};
    Call(in, "TestRaySphere", {kPoint, kPoint, kPoint, kNumber}, {"b"});
    Call(in, "RayIntersectsSphere", {kPoint, kPoint, kPoint, kNumber}, {"b", "bp"});
    Call(in, "SegmentIntersectsSphere", {kPoint, kPoint, kPoint, kNumber}, {"b", "bp"});
    Call(in, "SphereTestSphere", {kPoint, kNumber, kPoint, kNumber}, {"b"});
    Call(in, "RayIntersectsAABB", {kPoint, kPoint, kBox}, {"b", "pb"});
    Call(in, "SegmentIntersectsAABB", {kPoint, kPoint, kBox}, {"b", "bp"});
    Call(in, "AABBTestAABB", {kBox, kBox}, {"b"});
    Call(in, "AABBTestSphere", {kBox, kPoint, kNumber}, {"b"});
    Call(in, "GetLinearInterpolatedPoints", {kPoint, kPoint, kNumber, kNumber}, {"p"});
    Call(in, "CatmullRomSpline", {kPoint, kPoint, kPoint, kPoint, kNumber}, {"p"});
    Call(in, "HermiteSpline", {kPoint, kPoint, kPoint, kPoint, kNumber}, {"p"});
    Call(in, "HermiteSpline", {kNumber, kNumber, kNumber, kNumber, kNumber}, {"n"});
    Call(in, "InterpolateRGB", {kNumber, kNumber, kNumber, kNumber}, {"n"});

    const int32_t a1 = in.Next(), a2 = in.Next(), a3 = in.Next(), a4 = in.Next();
    if (HermiteScalar(a1, a2, a3, a4, 0) != a1 || HermiteScalar(a1, a2, a3, a4, 65536) != a3)
        __builtin_trap();
    return 0;
}
