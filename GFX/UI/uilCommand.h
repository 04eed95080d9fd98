#pragma once
// One queued interface drawing command. The list of them is the drawing
// order; the batches are built from it only when it changed.
#include <cstdint>

#include "BAS/Core/crPoint.h"

class IDirect3DBaseTexture9;

namespace GFX {
class BinkWrapper;
}

namespace GFX::UIL {

enum CommandType : uint32_t {
    uilImageSlice = 0,
    uilText = 1,
    uilSolidRect = 2,
    uilMinimap = 3,
    uilTexture = 4,
    uilSolidTriangle = 5,
    uilVideo = 6,
    uilLine = 7,
};

// The pointers are held without a reference: their owners keep them alive
// until the next rebuild.
struct Command {
    uint32_t uType = uilSolidRect;
    int32_t iIndex = 0;                            // image or text entry index
    IDirect3DBaseTexture9* pTexture = nullptr;     // uilTexture
    BinkWrapper* pVideo = nullptr;                 // uilVideo
    uint32_t uColor = 0;
    BAS::Box a;                                    // destination, or points 1 and 2
    BAS::Box b{BAS::Point(0, 0), BAS::Point(0, 0)};  // source, or point 3
    BAS::Box clip;
};

} // namespace GFX::UIL
