// Random interface command lists, with extreme boxes and clip boxes, through
// the batch builder, the own-texture quads and the nine-slice cutter: every
// vertex stays finite and every batch inside the vertex array.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "GFX/UI/uilBatch.h"
#include "GFX/UI/uilNineSlice.h"
#include "tests/fuzz/FuzzBytes.h"

namespace {

using namespace GFX::UIL;

int32_t Coordinate(FuzzBytes& in)
{
    switch (in.Next() % 4) {
    case 0: return static_cast<int32_t>(in.Next()) - 64;
    case 1: return in.Raw<int32_t>();
    case 2: return (in.Next() & 1) ? 10000000 : -10000000;
    default: return static_cast<int32_t>(in.Next() * 8);
    }
}

BAS::Box Box(FuzzBytes& in)
{
    const int32_t x0 = Coordinate(in), y0 = Coordinate(in), x1 = Coordinate(in), y1 = Coordinate(in);
    return BAS::Box(BAS::Point(x0, y0), BAS::Point(x1, y1));
}

class Sources : public IBatchSources {
public:
    bool GetImage(int32_t iIndex, ImageSource& out) const override
    {
        if (iIndex < 0 || iIndex > 2)
            return false;
        out.bInAtlas = iIndex == 0;
        out.node = BAS::Point(100, 200);
        out.pOwnTexture = iIndex == 1 ? reinterpret_cast<IDirect3DBaseTexture9*>(0x10) : nullptr;
        out.iWidth = 64;
        out.iHeight = 32;
        return true;
    }
    bool GetText(int32_t iIndex, TextSource& out) const override
    {
        if (iIndex < 0 || iIndex > 3)
            return false;
        out.strips.clear();
        if (iIndex == 0)
            out.strips = {BAS::Box(BAS::Point(0, 0), BAS::Point(50, 16)), BAS::Box(BAS::Point(0, 16), BAS::Point(7, 32))};
        out.pOwnTexture = iIndex == 1 ? reinterpret_cast<IDirect3DBaseTexture9*>(0x20) : nullptr;
        out.iLayoutWidth = iIndex == 3 ? 0 : 57;
        out.iWidth = 56;
        out.iHeight = 16;
        return true;
    }
};

void Check(bool b)
{
    if (!b)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes in{data, size};
    std::vector<Command> commands;
    while (in.n > 0 && commands.size() < 256) {
        Command cmd;
        cmd.uType = in.Next() % 9;  // one past the last type too
        cmd.iIndex = static_cast<int32_t>(in.Next() % 6) - 1;
        cmd.uColor = in.Raw<uint32_t>();
        cmd.a = Box(in);
        cmd.b = Box(in);
        cmd.clip = Box(in);
        commands.push_back(cmd);
    }
    const ScreenAndTexture sizes{1 + static_cast<int32_t>(in.Next()) * 8, 1 + static_cast<int32_t>(in.Next()) * 8,
                                 256, 128};
    const Sources sources;
    const BatchGeometry g = BuildBatchGeometry(commands, sources, sizes);
    for (const Batch& batch : g.batches) {
        if (batch.uKind <= kLineList) {
            Check(static_cast<size_t>(batch.uFirstVertex) + batch.uVertexCount <= g.vertices.size());
            Check(batch.uVertexCount % (batch.uKind == kLineList ? 2 : 3) == 0);
            continue;
        }
        Vertex quad[6];
        if (BuildOwnTextureQuad(batch, sizes, quad))
            for (const Vertex& v : quad)
                Check(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v));
    }
    for (const Vertex& v : g.vertices)
        Check(std::isfinite(v.x) && std::isfinite(v.y));
    if (!commands.empty()) {
        const Command& first = commands.front();
        size_t nSlices = 0;
        SliceFrame({BAS::Point(1 + (first.iIndex & 63), 1 + (first.uColor & 63)), first.a, first.b,
                    (first.uColor >> 8 & 1) != 0, (first.uColor >> 9 & 1) != 0},
                   [&](const BAS::Box&, const BAS::Box&) { ++nSlices; });
        Check(nSlices <= 1100u * 1100u);
    }
    return 0;
}
