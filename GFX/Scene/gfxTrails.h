#pragma once
// What every trail shares: one vertex buffer cut into fixed slots of L rows
// of up to eight vertices, one slot per live trail, one declaration, one
// shader, and one index buffer per column count. An index buffer lays the
// ring of L rows out twice, so a strip that starts at any row of the ring
// reads consecutive indices.
#include <cstdint>

#include "BAS/Core/crRefCount.h"
#include "Platform/D3D9/D3D9.h"
#include "TOK/Script/luaVar.h"

namespace GFX {

class IndexBuffer;
class Shader;
class VertexBuffer;

// gfx.MaxTrails: slots of the shared buffer, taken at the first set-up (0: no trails).
extern TOK::LuaInt g_varMaxTrails;
// gfx.MaxTrailLength: rows a slot holds.
extern TOK::LuaInt g_varMaxTrailLength;
// gfx.TrailSamplingTime: ms between samples, at least 5.
extern TOK::LuaInt g_varTrailSamplingTime;
// gfx.HideTrails: non-zero keeps every trail out of the queues; they still sample.
extern TOK::LuaInt g_varHideTrails;

// Vertices a row may have, and the texture-coordinate unit (1/2048).
inline constexpr uint32_t kMaxTrailColumns = 8;
inline constexpr int32_t kTrailTexUnit = 2048;
// Rows past this would index past 65535 within a slot.
inline constexpr uint32_t kMaxTrailRows = 8192;

struct TrailVertex {
    float x, y, z;
    int16_t u, v;
};
static_assert(sizeof(TrailVertex) == 16);

// Sets the shared state up once: the slot count from gfx.MaxTrails (a
// negative one counts as 0), L from gfx.MaxTrailLength. A buffer that
// cannot be made leaves no slots.
void InitTrails();
// Frees everything; no trail starts afterwards.
void ShutdownTrails();
// For tests: frees everything and lets the next set-up read the variables again.
void ResetTrails();

// -1 before the set-up, then the slot count.
int32_t GetTrailSlotCount();
// L, 0 before the set-up.
uint32_t GetTrailRows();
// The first free slot, now used; -1 when none is free.
int32_t TakeTrailSlot();
void FreeTrailSlot(int32_t iSlot);

VertexBuffer* GetTrailVertexBuffer();
IDirect3DVertexDeclaration9* GetTrailVertexDecl();
Shader* GetTrailShader();
// The index buffer for that many columns (2 to 8), built on first use;
// null when it cannot be.
IndexBuffer* GetTrailIndexBuffer(uint32_t uColumns);

// The ring's triangles for L rows of C columns, laid out twice:
// 12 (L - 1)(C - 1) indices.
void BuildTrailIndices(uint16_t* pIndices, uint32_t uRows, uint32_t uColumns);

} // namespace GFX
