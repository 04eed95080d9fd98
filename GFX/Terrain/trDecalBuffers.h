#pragma once
// What every terrain decal shares: one vertex and one index buffer cut into
// ranges by BWLists, the list of live decals, the vertex declaration and
// the clip texture. A decal writes only its own ranges; when a list is full,
// or the device was lost, a rebuild flag makes the next draw repack every
// decal into a buffer grown with headroom. Used on the device thread only.
#include <cstdint>
#include <memory>

#include "GFX/Device/reBWList.h"
#include "GFX/Device/reIndexBuffer.h"
#include "GFX/Device/reVertexBuffer.h"
#include "Platform/D3D9/D3D9.h"
#include "TOK/Script/luaVar.h"

namespace GFX {

class TerrainDecalRenderObj;

// gfx.HideDecals: non-zero keeps every decal out of the queues, geometry kept.
extern TOK::LuaInt g_varHideDecals;
// gfx.DecalsNumVertices, gfx.DecalsNumIndices: the least sizes of the shared buffers.
extern TOK::LuaInt g_varDecalsNumVertices;
extern TOK::LuaInt g_varDecalsNumIndices;

inline constexpr uint32_t kDecalVertexHeadroom = 512;
inline constexpr uint32_t kDecalIndexHeadroom = 1024;

struct DecalBuffers {
    // New decals go to the head.
    TerrainDecalRenderObj* pHead = nullptr;
    std::unique_ptr<VertexBuffer> pVertices;
    BWList vertexRanges;
    std::unique_ptr<IndexBuffer> pIndices;
    BWList indexRanges;
    bool bRebuildVertices = true;
    bool bRebuildIndices = true;
    IDirect3DVertexDeclaration9* pDecl = nullptr;
    // "Common/UI/System/clip.dds", -1 until the first draw looks it up.
    int32_t iClipTexture = -1;
};

DecalBuffers& GetDecalBuffers();

// Runs the repacks whose flags are set.
void RepackDecalBuffers();
// Device loss: both buffers go, every decal keeps its copies but no range.
void ReleaseDecalBuffers();
// Joins the device's lost callbacks unless it is there already.
void RegisterDecalBufferRelease();
// Created on first use; null when it cannot be.
IDirect3DVertexDeclaration9* GetDecalVertexDecl();
// Engine shutdown: the buffers and the declaration.
void ShutdownDecals();

// Writes the decal's copy into a new range of its list, after giving back
// the one it had; a full list sets the rebuild flag and keeps no range.
void UploadDecalVertices(TerrainDecalRenderObj& decal);
void UploadDecalIndices(TerrainDecalRenderObj& decal);

} // namespace GFX
