#pragma once
// Immediate-mode drawing: a batch of vertices given one by one from the CPU,
// each carrying the current normal, point size, colour and texture
// coordinates its format asks for, drawn at its end in one user-pointer
// draw. A batch saves the whole device state as it begins and puts it back
// as it ends, so callers may change device states freely in between. It
// serves debug shapes and overlays, not the scene: one thread, one batch at
// a time.
#include <cstdint>
#include <cstring>
#include <string>

#include "Platform/D3D9/D3D9.h"

namespace GFX {

// Format bits of a batch; bit 3 selects nothing.
inline constexpr int32_t kGrDiffuse = 0x1;
inline constexpr int32_t kGrNormal = 0x2;
inline constexpr int32_t kGrTexture = 0x4;
inline constexpr int32_t kGrPointSize = 0x10;
inline constexpr int32_t kGrFormatCount = 32;

enum GrPrimitive : int32_t {
    kGrLineList = 1,
    kGrLineStrip = 2,
    kGrTriangleList = 3,
    kGrTriangleStrip = 4,
    kGrTriangleFan = 5,
    kGrPointList = 6,
};

// Sources of colour and alpha: 1 the texture, 2 the vertex colour, else neither.
inline constexpr int32_t kGrSourceTexture = 1;
inline constexpr int32_t kGrSourceDiffuse = 2;

void GrInit(IDirect3DDevice9* pDevice);
void GrShutdown();

// Sources diffuse, identity world, depth test, depth write and blending off;
// always false.
bool GrResetState();
void GrResetStateDepthWrite();

namespace GrDetail {

// The vertex being built: the attributes after x, y and z in the batch's
// layout, so a vertex is its position and a copy of them. Attributes
// the format lacks, and colour and texture coordinates outside a batch, go
// to the scratch floats, which no vertex copies.
struct Batch {
    static constexpr int32_t kScratch = 8;

    float* pVertices = nullptr;
    uint32_t uUsed = 0;         // floats of the batch
    uint32_t uCapacity = 0;     // floats
    // Never 0, so that before the first batch a vertex asks to grow, and is refused.
    uint32_t uFloatsPerVertex = 3;
    uint32_t uCount = 0;        // vertices of the batch
    float current[kScratch + 3] = {};
    int32_t iNormalAt = kScratch, iPointSizeAt = kScratch, iColourAt = kScratch, iTexCoordAt = kScratch;
};

extern Batch g_batch;

// Doubles the array until one more vertex fits; false before the first batch.
bool Grow();

} // namespace GrDetail

// A mask outside 0..31 is clamped into it. Without the effect the caller's
// program and declaration stay bound.
void GrBegin(int32_t iFormat, int32_t iPrimitive, bool bUseEffect);
// Outside a batch it does nothing.
void GrEnd();

// Appends a vertex with the current attributes; nothing before the first batch.
inline void GrVertex(float fX, float fY, float fZ)
{
    GrDetail::Batch& b = GrDetail::g_batch;
    if (b.uUsed + b.uFloatsPerVertex > b.uCapacity && !GrDetail::Grow()) return;
    float* p = b.pVertices + b.uUsed;
    p[0] = fX;
    p[1] = fY;
    p[2] = fZ;
    // Float by float: each load then comes straight from the setter's store.
    for (uint32_t i = 0, n = b.uFloatsPerVertex - 3; i < n; ++i) p[3 + i] = b.current[i];
    b.uUsed += b.uFloatsPerVertex;
    ++b.uCount;
}

// Attributes of the following vertices; GrBegin resets them.
inline void GrColor(uint32_t uArgb)
{
    std::memcpy(&GrDetail::g_batch.current[GrDetail::g_batch.iColourAt], &uArgb, sizeof uArgb);
}

inline void GrColorBytes(uint8_t uRed, uint8_t uGreen, uint8_t uBlue, uint8_t uAlpha)
{
    GrColor(uint32_t(uAlpha) << 24 | uint32_t(uRed) << 16 | uint32_t(uGreen) << 8 | uBlue);
}

inline void GrTexCoord(float fU, float fV)
{
    GrDetail::Batch& b = GrDetail::g_batch;
    b.current[b.iTexCoordAt] = fU;
    b.current[b.iTexCoordAt + 1] = fV;
}

void GrSetNormal(float fX, float fY, float fZ);
void GrSetPointSize(float fSize);

void GrSetDepthTest(bool bOn);
void GrSetDepthWrite(bool bOn);
void GrSetAlphaBlend(bool bOn);
bool GrGetDepthTest();
bool GrGetDepthWrite();
void GrSetTexture(IDirect3DBaseTexture9* pTexture);
void GrSetWorldMatrix(const float* pMatrix16);
void GrSetAlphaSource(int32_t iSource);
void GrSetColorSourceDiffuse();

// The effect variant of a format and its two sources.
std::string GrVariantName(int32_t iFormat, int32_t iColourSource, int32_t iAlphaSource);
// Floats one vertex of the format takes.
uint32_t GrFloatsPerVertex(int32_t iFormat);
// The batches' declaration of the format, for a caller drawing a batch
// without the effect through a program that reads that layout; null when
// it cannot be made.
IDirect3DVertexDeclaration9* GrGetDeclaration(int32_t iFormat);

} // namespace GFX
