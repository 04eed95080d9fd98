#pragma once
// The grass of the loaded map: the class entries that say how each grass
// class is drawn, the distinct grass materials, and a pool of grass slots,
// each a fixed-size buffer pair that holds the baked tufts of one cell.
// A slot is taken by the rule of AcquireSlot: a free one first, then the
// first whose cell was not used in the current frame, then a new one while
// the pool may grow. All slot and cell bookkeeping runs under the grass
// lock, the lock the grass edits hold.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BAS/Core/crRefCount.h"
#include "BAS/Core/crStatsSender.h"
#include "GFX/Device/reDeviceLostRestorer.h"
#include "GFX/Device/reIndexBuffer.h"
#include "GFX/Device/reVertexBuffer.h"
#include "GFX/Render/reGrassMeshCopy.h"
#include "GFX/Render/reMaterial.h"
#include "GFX/Terrain/trGrassVertex.h"

namespace TOK {
class Terrain;
}

namespace GFX {

class GrassRenderObj;
class TerrainQuadTree;

inline constexpr int32_t kGrassStatsOrder = 550;
inline constexpr const char* kGrassShaderName = "GFX/Grass.fx";
// 16-bit indices reach no further.
inline constexpr uint64_t kMaxGrassSlotVertices = 65536;

struct GrassClassEntry {
    uint8_t uMaterial = 0;
    // Null when the class has no usable mesh.
    const GrassMeshCopy* pMesh = nullptr;
};

struct GrassSlot {
    // The sizes are the snapshot's kilobytes: negative sizes give nothing.
    GrassSlot(int32_t iVertexKb, int32_t iIndexKb);
    GrassSlot(const GrassSlot&) = delete;
    GrassSlot& operator=(const GrassSlot&) = delete;

    // Free again: no cell, no counts, no bounds, no objects.
    void Reset();
    bool Holds(int32_t x, int32_t y) const { return !bFree && cellX == x && cellY == y; }
    // Takes the other slot's bounds, as the slots of one cell share them.
    void CopyBounds(const GrassSlot& other);

    bool bFree = true;
    // The cell lies beyond the fade range; its objects are invisible.
    bool bHidden = false;
    IndexBuffer indices;
    VertexBuffer vertices;
    int32_t cellX = 0, cellY = 0;
    // Bounds in the cell's normalised space.
    float sphere[4] = {};
    float boxMin[3] = {}, boxMax[3] = {};
    uint32_t uVerticesUsed = 0, uIndicesUsed = 0;
    uint32_t uVertexCapacity = 0, uIndexCapacity = 0;
    std::vector<GrassVertex> cpuVertices;
    std::vector<uint16_t> cpuIndices;
    bool bBoxValid = false;
    bool bBuffersCreated = false;
    std::vector<GrassRenderObj*> objects;
    uint32_t uLastFrameUsed = 0;
};

// What the frame tells the grass before its views are collected.
struct GrassFrame {
    uint32_t uFrame = 0;
    // Where the sun shines to, world space, as the render context has it.
    D3DXVECTOR3 sunDirWorld{0.0f, 0.0f, -1.0f};
    float fViewportWidth = 0.0f;
    // Textures of grass seen larger than this many pixels get that priority.
    float fTextureBudget = 4294967295.0f;
};

class GrassRenderer final : public BAS::StatsSender, public DeviceLostRestorer {
public:
    // Raises the fatal error "Grass Renderer vertex declaration failed" when
    // the device refuses the declaration.
    GrassRenderer(TOK::Terrain& terrain, TerrainQuadTree& quadTree);
    ~GrassRenderer() override;

    // Cells whose grass changed since the last frame let go of their slots;
    // their objects die at the next Maintain.
    void BeginFrame(const GrassFrame& frame);
    // Pending objects die, slots take the frames their objects were drawn,
    // and a change of the slot sizes drops all grass for new slots.
    void Maintain();

    // Null when no slot can be had; the caller assigns what it gets.
    GrassSlot* AcquireSlot();
    // Buffers made when missing, then the cell. False when the buffers
    // cannot be made.
    bool AssignSlot(GrassSlot& slot, int32_t x, int32_t y);
    // Every slot of the cell goes free; its objects leave the quadtree and
    // are destroyed, at once or at the next Maintain when deferred.
    void ReleaseCell(int32_t x, int32_t y, bool bDeferred);
    void UploadSlot(GrassSlot& slot);

    // The next class index: drawn with the material, shared with earlier
    // classes whose material draws alike, and the mesh, kept here; no mesh
    // contributes nothing.
    void AddClassEntry(Material* pMaterial, std::unique_ptr<GrassMeshCopy> pMesh);

    void OnDeviceLost() override;
    bool OnDeviceReset(int32_t) override { return true; }
    std::string& GetText(std::string& strText, float, uint32_t) override { return strText; }

    TOK::Terrain& GetTerrain() { return m_terrain; }
    TerrainQuadTree& GetQuadTree() { return m_quadTree; }
    const GrassFrame& GetFrame() const { return m_frame; }
    IDirect3DVertexDeclaration9* GetVertexDecl() const { return m_pDecl; }
    const std::vector<GrassClassEntry>& GetClasses() const { return m_classes; }
    const std::vector<BAS::RCPtr<Material>>& GetMaterials() const { return m_materials; }
    const std::vector<std::unique_ptr<GrassSlot>>& GetSlots() const { return m_slots; }
    size_t GetPendingDeleteCount() const { return m_pendingDelete.size(); }

private:
    void AddClass(const BAS::StringKey& classKey);
    uint8_t FindOrAddMaterial(Material& material);
    void CreateSlots(bool bWithBuffers);
    bool CreateSlotBuffers(GrassSlot& slot);
    void ReleaseSlotBuffers(GrassSlot& slot);

    TOK::Terrain& m_terrain;
    TerrainQuadTree& m_quadTree;
    std::vector<GrassClassEntry> m_classes;
    std::vector<BAS::RCPtr<Material>> m_materials;
    std::vector<std::unique_ptr<GrassSlot>> m_slots;
    std::vector<GrassRenderObj*> m_pendingDelete;
    std::vector<std::unique_ptr<GrassMeshCopy>> m_meshCopies;
    IDirect3DVertexDeclaration9* m_pDecl = nullptr;
    int32_t m_iVertexKb = 0, m_iIndexKb = 0;
    GrassFrame m_frame;
};

// Whether two grass materials draw alike: two-sided, alpha test, depth
// write and terrain shading, the blend mode, the diffuse and normal maps.
bool GrassMaterialsMatch(const Material& a, const Material& b);

} // namespace GFX
