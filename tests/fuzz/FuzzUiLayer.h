// Interface boxes from the fuzzer's bytes (small, huge, the clip box's
// unbounded marks 10000000 and a max.x of -1, any bit pattern), and the check
// every batch build must pass: batches inside the vertex array, whole
// primitives, finite vertices.
#pragma once

#include <cmath>
#include <cstdlib>

#include "BAS/Core/crPoint.h"
#include "GFX/UI/uilBatch.h"
#include "tests/fuzz/FuzzBytes.h"

inline void FuzzCheck(bool b)
{
    if (!b)
        std::abort();
}

inline int32_t FuzzUiCoordinate(FuzzBytes& in)
{
    switch (in.Next() % 4) {
    case 0: return static_cast<int32_t>(in.Next()) - 64;
    case 1: return in.Raw<int32_t>();
    case 2: {
        const int32_t marks[] = {10000000, -10000000, -1};
        return marks[in.Next() % 3];
    }
    default: return static_cast<int32_t>(in.Next() * 8);
    }
}

inline BAS::Box FuzzUiBox(FuzzBytes& in)
{
    const int32_t x0 = FuzzUiCoordinate(in), y0 = FuzzUiCoordinate(in), x1 = FuzzUiCoordinate(in),
                  y1 = FuzzUiCoordinate(in);
    return BAS::Box(BAS::Point(x0, y0), BAS::Point(x1, y1));
}

inline void CheckBatchGeometry(const GFX::UIL::BatchGeometry& g, const GFX::UIL::ScreenAndTexture& sizes)
{
    using namespace GFX::UIL;
    const auto finite = [](const Vertex& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v);
    };
    for (const Batch& batch : g.batches) {
        if (batch.uKind <= kLineList) {
            FuzzCheck(static_cast<size_t>(batch.uFirstVertex) + batch.uVertexCount <= g.vertices.size());
            FuzzCheck(batch.uVertexCount % (batch.uKind == kLineList ? 2 : 3) == 0);
            continue;
        }
        Vertex quad[6];
        if (BuildOwnTextureQuad(batch, sizes, quad))
            for (const Vertex& v : quad)
                FuzzCheck(finite(v));
    }
    for (const Vertex& v : g.vertices)
        FuzzCheck(finite(v));
}
