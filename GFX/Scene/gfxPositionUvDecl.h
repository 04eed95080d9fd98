#pragma once
// The vertex layout of full-screen and sky geometry: a float3 position and
// one float2 texture coordinate, 20 bytes, the fixed-function XYZ | TEX1.
#include "Platform/D3D9/D3D9.h"

namespace GFX {

// Null, with the failure reported under the text, when it cannot be made.
IDirect3DVertexDeclaration9* CreatePositionUvDecl(const char* szFailure);

} // namespace GFX
