#pragma once
// The device kind of cursor: the renderer draws the image as a quad over
// the interface every frame, its hotspot on the mouse position. Nothing is
// drawn while the window is inactive or a script hid the cursor. The
// hotspot file is read only when the image's texture changes.
#include <cstdint>
#include <optional>

#include "GFX/UI/gfxCursor.h"
#include "Platform/D3D9/D3D9.h"

namespace GFX {

// Position and texture coordinates, the layout of CreatePositionUvDecl.
struct CursorVertex {
    float x, y, z, u, v;
};

// The two triangles of the image at pixels [iX0, iX0 + w) x [iY0, iY0 + h)
// of a screen, in clip space with the device's half-pixel shift.
void BuildCursorQuad(int32_t iX0, int32_t iY0, int32_t iWidth, int32_t iHeight, int32_t iScreenWidth,
                     int32_t iScreenHeight, CursorVertex (&quad)[6]);

class DXCursor final : public Cursor {
public:
    void Update() override;
    void Shutdown() override;

private:
    void Draw(IDirect3DBaseTexture9* pTexture, int32_t iX0, int32_t iY0, int32_t iWidth, int32_t iHeight);

    int32_t m_iTexture = -1;
    // None at first: every id, 0 too, reads its hotspot once.
    std::optional<int32_t> m_hotspotTexture;
    int32_t m_iHotX = 0;
    int32_t m_iHotY = 0;
    IDirect3DVertexDeclaration9* m_pDecl = nullptr;
};

} // namespace GFX
