// Random interface command lists, with extreme boxes and clip boxes, through
// the batch builder, the own-texture quads and the nine-slice cutter: every
// vertex stays finite and every batch inside the vertex array.
#include <vector>

#include "GFX/UI/uilBatch.h"
#include "GFX/UI/uilNineSlice.h"
#include "tests/fuzz/FuzzUiLayer.h"

namespace {

using namespace GFX::UIL;

// Index 0 is an image inside the atlas at (100, 200), 1 has a texture of its own and 2 has
// neither. Any other index is refused, so the builder also meets commands without a source.
class Sources : public IBatchSources {
public:
    bool GetImage(int32_t iIndex, ImageSource& out) const override
    {
        if (iIndex < 0 || iIndex > 2)
            return false;
        out.bInAtlas = iIndex == 0;
        out.node = BAS::Point(100, 200);
        // The pointer is a made-up address that serves as an identity: it may be copied and
        // compared, but reading through it would fault.
        out.pOwnTexture = iIndex == 1 ? reinterpret_cast<IDirect3DBaseTexture9*>(0x10) : nullptr;
        out.iWidth = 64;
        out.iHeight = 32;
        return true;
    }
    bool GetText(int32_t iIndex, TextSource& out) const override
    {
        if (iIndex < 0 || iIndex > 3)
            return false;
        // The caller may pass an object filled for an earlier text, and indices 1 to 3 must come
        // out with no strips.
        out.strips.clear();
        if (iIndex == 0)
            out.strips = {BAS::Box(BAS::Point(0, 0), BAS::Point(50, 16)), BAS::Box(BAS::Point(0, 16), BAS::Point(7, 32))};
        out.pOwnTexture = iIndex == 1 ? reinterpret_cast<IDirect3DBaseTexture9*>(0x20) : nullptr;
        // Index 3 reports a layout width of zero beside a drawn width of 56, a case that scaling
        // by the layout width has to survive.
        out.iLayoutWidth = iIndex == 3 ? 0 : 57;
        out.iWidth = 56;
        out.iHeight = 16;
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes in{data, size};
    std::vector<Command> commands;
    while (in.n > 0 && commands.size() < 256) {
        Command cmd;
        cmd.uType = in.Next() % 9;  // one past the last type too
        // Gives -1 to 4: both sources refuse -1 and 4, and GetImage also refuses 3.
        cmd.iIndex = static_cast<int32_t>(in.Next() % 6) - 1;
        cmd.uColor = in.Raw<uint32_t>();
        cmd.a = FuzzUiBox(in);
        cmd.b = FuzzUiBox(in);
        cmd.clip = FuzzUiBox(in);
        commands.push_back(cmd);
    }
    const ScreenAndTexture sizes{1 + static_cast<int32_t>(in.Next()) * 8, 1 + static_cast<int32_t>(in.Next()) * 8,
                                 256, 128};
    const Sources sources;
    CheckBatchGeometry(BuildBatchGeometry(commands, sources, sizes), sizes);
    if (!commands.empty()) {
        const Command& first = commands.front();
        size_t nSlices = 0;
        // The first point's sides stay within 1 to 64, never zero: an index of 4 gives 5, and -1
        // gives 64, since its low six bits are all set. Bits 8 and 9 of the colour choose the two
        // flags.
        SliceFrame({BAS::Point(1 + (first.iIndex & 63), 1 + (first.uColor & 63)), first.a, first.b,
                    (first.uColor >> 8 & 1) != 0, (first.uColor >> 9 & 1) != 0},
                   [&](const BAS::Box&, const BAS::Box&) { ++nSlices; });
        FuzzCheck(nSlices <= 1100u * 1100u);
    }
    return 0;
}
