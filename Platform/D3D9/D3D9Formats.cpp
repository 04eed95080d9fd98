/*
 * Computes sizes of pixel formats; BytesPerTexel and BytesPerBlock return 0 for formats they do
 * not cover, which RowPitch and RowCount use to tell block-compressed formats from plain ones.
 */
#include "Platform/D3D9/D3D9Types.h"

uint32_t BytesPerTexel(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_D24S8:
    case D3DFMT_R32F: return 4;
    case D3DFMT_R8G8B8: return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_D16: return 2;
    case D3DFMT_L8: return 1;
    default: return 0;
    }
}

uint32_t BytesPerBlock(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_DXT1: return 8;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5: return 16;
    default: return 0;
    }
}

uint32_t RowPitch(D3DFORMAT format, uint32_t uWidth)
{
    // Partial blocks count as whole: a DXT1 row 10 texels wide takes 3 blocks, 24 bytes.
    if (const uint32_t uBlock = BytesPerBlock(format)) return (uWidth + 3) / 4 * uBlock;
    return uWidth * BytesPerTexel(format);
}

uint32_t RowCount(D3DFORMAT format, uint32_t uHeight) { return BytesPerBlock(format) ? (uHeight + 3) / 4 : uHeight; }

bool IsDepthFormat(D3DFORMAT format) { return format == D3DFMT_D16 || format == D3DFMT_D24S8; }
