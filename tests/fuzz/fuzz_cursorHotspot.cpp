// Bytes as a cursor's hotspot file: read through the engine file system,
// bounded and decoded; a hotspot found lies inside the picture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "GFX/UI/gfxCursorHotspot.h"
#include "tests/fuzz/FuzzMemoryFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    MountMemoryFiles();
    PutMemoryFile("fuzz.hotspot", pData, uSize);
    int32_t iX = -1, iY = -1;
    GFX::ReadCursorHotspot("fuzz.tga", iX, iY);
    GFX::CursorPixels image;
    const bool bRead = GFX::ReadCursorPixels("fuzz.hotspot", image);
    if (iX < 0 || iY < 0 || (bRead && (iX >= image.iWidth || iY >= image.iHeight)) || (!bRead && (iX || iY)))
        std::abort();
    BAS::ShutdownGlobalFS();
    return 0;
}
