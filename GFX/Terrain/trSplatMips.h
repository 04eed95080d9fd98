#pragma once
// The lower levels of a splat map under a changed rectangle of its top level:
// each level's texels average 2 x 2 of the level above, through the DXT
// block encoder, so a distant patch fades its layers as a near one does.
#include "Platform/D3D9/D3D9.h"

namespace GFX {

void UpdateSplatMips(IDirect3DTexture9* pTexture, const RECT& changed);

} // namespace GFX
