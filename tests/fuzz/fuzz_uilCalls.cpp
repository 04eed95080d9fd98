// Random sequences of interface calls (texts in odd fonts and effects,
// extreme boxes and clip boxes, shapes, rebuilds) through the text cache on
// a small UI texture and the batch builder: every text command names an
// entry that exists, every batch lies inside the vertex array, every vertex
// is finite, and the run leaves no texture behind.
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "GFX/Scene/gfxFontFace.h"
#include "GFX/UI/uilCommandList.h"
#include "GFX/UI/uilTextCache.h"
#include "GFX/UI/uilTextCommands.h"
#include "tests/GFX/UI/FakeFontFace.h"
#include "tests/fuzz/FuzzUiLayer.h"
#include "tests/fuzz/FuzzDevice.h"

namespace {

using namespace GFX::UIL;

// Mostly words and blanks, now and then any byte.
std::string Text(FuzzBytes& in)
{
    std::string text(in.Next() % 24, ' ');
    for (char& c : text) {
        // Below 64 gives a blank and 64 to 223 a letter, so 100 becomes 'w' (100 % 26 is 22). From
        // 224 on the next value is taken as it is; it may be a zero, which ends the text early for
        // callers that pass c_str().
        const uint32_t b = in.Next();
        c = b < 64 ? ' ' : b < 224 ? char('a' + b % 26) : char(in.Next());
    }
    return text;
}

const char* Font(FuzzBytes& in)
{
    // The last two names match nothing in MakeFuzzFace and so get no face; the others give zero,
    // negative and oversized measures.
    static const char* const kFonts[] = {"fake, 5",     "fake, 1, 1",  "fake, 40, 70", "fake, 0, 0",
                                         "fake, -7, -3", "fake, 300, 2", "", "no comma"};
    return kFonts[in.Next() % std::size(kFonts)];
}

std::unique_ptr<GFX::IFontFace> MakeFuzzFace(const char* szFont)
{
    // The height of 10 stays when the name holds a single number: "fake, 5" makes a face of 5 by
    // 10. One number read is enough; an empty name or "no comma" reads none and returns null.
    int32_t w = 0, h = 10;
    if (std::sscanf(szFont, "fake, %d, %d", &w, &h) >= 1)
        return std::make_unique<FakeFace>(w, h);
    return nullptr;
}

// Texts are answered by the real cache, while images are always refused, as no call in this run
// draws one.
class TextSources : public IBatchSources {
public:
    bool GetImage(int32_t, ImageSource&) const override { return false; }
    bool GetText(int32_t iIndex, TextSource& out) const override { return GetTextSource(iIndex, out); }
};

// Runs right after UpdateTextCache, so that the commands are compared with the entries the cache
// holds at that moment.
void CheckFrame(const ScreenAndTexture& sizes)
{
    const int32_t iEntries = GetTextEntryCount();
    for (const Command& cmd : Commands())
        if (cmd.uType == uilText)
            FuzzCheck(cmd.iIndex >= 0 && cmd.iIndex < iEntries);
    CheckBatchGeometry(BuildBatchGeometry(Commands(), TextSources(), sizes), sizes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes in{data, size};
    // Set before the first call that names a font and taken back after the cache is shut down, so
    // every face of the run comes from MakeFuzzFace.
    GFX::SetFontFaceMaker(&MakeFuzzFace);
    ResetState();
    {
        // The inner block ends the device's life before the state is reset and the face maker
        // removed.
        FuzzDevice device;
        const int32_t w = 8 + int32_t(in.Next()), h = 8 + int32_t(in.Next() % 128);
        // The remainder keeps the text width below the texture's width, and it may be zero: with w
        // = 8, a value of 250 gives 2.
        const int32_t textWidth = int32_t(in.Next()) % w;
        IDirect3DTexture9 *pSystem = nullptr, *pDrawn = nullptr;
        device.pDevice->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &pSystem, nullptr);
        device.pDevice->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pDrawn, nullptr);
        InitTextCache({device.pDevice, pSystem, pDrawn, w, h, textWidth});
        const ScreenAndTexture sizes{800, 600, w, h};
        for (int calls = 0; in.n > 0 && calls < 64; ++calls) {
            // Read before the call is chosen, so even calls that take no colour use up input and
            // the loop moves towards its end.
            const uint32_t uColor = in.Raw<uint32_t>();
            switch (in.Next() % 9) {
            case 0: SetClipRect(FuzzUiBox(in)); break;
            case 1: SetFont(Font(in)); break;
            case 2: {
                const std::string text = Text(in);
                StretchText(text.c_str(), FuzzUiBox(in), Font(in), uColor);
                break;
            }
            case 3: {
                const std::string text = Text(in);
                const BAS::Box at = FuzzUiBox(in);
                DrawText(text.c_str(), at.min, Font(in), uColor);
                break;
            }
            case 4: {
                const std::string text = Text(in);
                const BAS::Box box = FuzzUiBox(in), direction = FuzzUiBox(in);
                // The effect is 0 to 3 and s runs from -8 to 39, so negative values are tried too:
                // a value of 5 gives -3.
                const int32_t effect = int32_t(in.Next() % 4), s = int32_t(in.Next() % 48) - 8;
                StretchTextEffect(box, text.c_str(), Font(in), uColor, effect, ~uColor, s, direction.min);
                break;
            }
            case 5: DrawSolidRect(uColor, FuzzUiBox(in)); break;
            case 6: DrawLine(uColor, FuzzUiBox(in).min, FuzzUiBox(in).max); break;
            case 7: ClearCommands(); break;
            default:
                // Half of these rounds change the drawn texture before the update, and half of
                // those changes set it to null, so the cache must also update without one.
                if (in.Next() & 1)
                    SetTextCacheDrawnTexture(in.Next() & 1 ? pDrawn : nullptr);
                UpdateTextCache(in.Next() & 1);
                CheckFrame(sizes);
                break;
            }
        }
        // The input may end on a drawing call; this last update and check cover whatever was
        // queued since the previous one.
        UpdateTextCache(false);
        CheckFrame(sizes);
        // The cache was given both textures, so it is shut down before the run drops its own
        // references to them.
        ShutdownTextCache();
        pSystem->Release();
        pDrawn->Release();
    }
    ResetState();
    GFX::SetFontFaceMaker(nullptr);
    return 0;
}
