/*
 * Builds the pool of grass slots and the class and material tables, and moves cells in and out of
 * the slots as frames pass. BeginFrame stores the frame number and releases changed cells;
 * AcquireSlot yields a slot, AssignSlot ties it to a cell, and UploadSlot copies its CPU vertices
 * and indices to the device. Maintain deletes deferred objects and refreshes the frame stamps that
 * AcquireSlot compares. The slots' lists are what leads to the objects, so a cell must go through
 * ReleaseCell before its slots are destroyed.
 */
#include "GFX/Terrain/trGrassRenderer.h"

#include <algorithm>

#include "BAS/Core/crCriticalSection.h"
#include "BAS/Core/crDebug.h"
#include "GFX/Render/gfxStateRenderData.h"
#include "GFX/Render/reGrannyMesh.h"
#include "GFX/Render/reMesh.h"
#include "GFX/Render/reStaticMesh.h"
#include "GFX/Scene/gfxStateRenderDataBuilder.h"
#include "GFX/Terrain/trGrassBake.h"
#include "GFX/Terrain/trGrassRenderObj.h"
#include "GFX/Terrain/trGrassVars.h"
#include "GFX/Terrain/trTerrainQuadTree.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainGrass.h"

namespace GFX {

namespace {

constexpr uint32_t kMatchedMaterialFlags =
    Material::kTwoSided | Material::kAlphaTest | Material::kDepthWrite | Material::kTerrainShaded;

// Kilobytes to whole records, in 64 bits; negative sizes give nothing.
uint64_t Capacity(int32_t iKb, uint64_t uRecordBytes)
{
    // The division rounds down, so a partial record is not counted: 64 KB of 24-byte vertices
    // gives 65536 / 24 = 2730. Widening before the multiplication keeps large settings from
    // overflowing 32 bits.
    return iKb <= 0 ? 0 : uint64_t(iKb) * 1024 / uRecordBytes;
}

// The mesh copy of the class's default state: null without a static or
// Granny mesh whose vertices could be copied.
std::unique_ptr<GrassMeshCopy> CopyMesh(const IMesh& mesh)
{
    auto pCopy = std::make_unique<GrassMeshCopy>();
    if (mesh.GetType() == kMeshStatic) {
        LoadStaticMeshData(mesh.GetName(), *pCopy);
    } else if (mesh.GetType() == kMeshGranny) {
        GrannyMeshCache* pCache = GetGrannyMeshCache();
        if (!pCache) return nullptr;
        pCache->m_uLoadFlags = 1;
        pCache->m_iInstances = 1;
        pCache->LoadMeshData(mesh.GetName().c_str(), *pCopy);
    }
    // The copy itself tells whether loading worked: a mesh of another type, or a load that brought
    // no vertices, ends here as null.
    if (pCopy->uKind == kCopyUnfilled || pCopy->uVertexCount == 0) return nullptr;
    return pCopy;
}

} // namespace

bool GrassMaterialsMatch(const Material& a, const Material& b)
{
    return (a.m_uFlags & kMatchedMaterialFlags) == (b.m_uFlags & kMatchedMaterialFlags) &&
           a.m_iBlendMode == b.m_iBlendMode && a.m_textures[kMapDiffuse] == b.m_textures[kMapDiffuse] &&
           a.m_textures[kMapNormal] == b.m_textures[kMapNormal];
}

// The struct declares the capacities before the CPU arrays, so they are set by the time the arrays
// are sized from them. 2048 KB would hold 87381 vertices and is cut to 65536.
GrassSlot::GrassSlot(int32_t iVertexKb, int32_t iIndexKb)
    : uVertexCapacity(uint32_t(std::min(Capacity(iVertexKb, sizeof(GrassVertex)), kMaxGrassSlotVertices))),
      // The index buffer's bytes must fit 32 bits.
      uIndexCapacity(uint32_t(std::min<uint64_t>(Capacity(iIndexKb, sizeof(uint16_t)), 0x7FFFFFFFu))),
      cpuVertices(uVertexCapacity),
      cpuIndices(uIndexCapacity)
{
}

// The cell coordinates and uLastFrameUsed keep their old values; Holds tests bFree first, so a
// stale cell does not match. Device buffers and CPU arrays stay allocated for the next cell.
void GrassSlot::Reset()
{
    bFree = true;
    bHidden = false;
    uVerticesUsed = uIndicesUsed = 0;
    std::fill(std::begin(sphere), std::end(sphere), 0.0f);
    std::fill(std::begin(boxMin), std::end(boxMin), 0.0f);
    std::fill(std::begin(boxMax), std::end(boxMax), 0.0f);
    bBoxValid = false;
    objects.clear();
}

void GrassSlot::CopyBounds(const GrassSlot& other)
{
    bBoxValid = other.bBoxValid;
    std::copy(std::begin(other.sphere), std::end(other.sphere), sphere);
    std::copy(std::begin(other.boxMin), std::end(other.boxMin), boxMin);
    std::copy(std::begin(other.boxMax), std::end(other.boxMax), boxMax);
}

GrassRenderer::GrassRenderer(TOK::Terrain& terrain, TerrainQuadTree& quadTree)
    : BAS::StatsSender(kGrassStatsOrder), DeviceLostRestorer(kRestorePass2), m_terrain(terrain), m_quadTree(quadTree)
{
    ClearGrassMeshCache();
    m_pDecl = CreateGrassVertexDecl();
    if (!m_pDecl) BAS::FatalError("Grass Renderer vertex declaration failed");
    SetGrassVertexDecl(m_pDecl);
    // Stored before CreateSlots, which sizes the slots from these members; Maintain later compares
    // them with the variables to detect a change.
    m_iVertexKb = g_varGrassVertexBufferSize.Get();
    m_iIndexKb = g_varGrassIndexBufferSize.Get();
    CreateSlots(true);
    for (const BAS::StringKey& classKey : TOK::GetGrassClasses()) AddClass(classKey);
}

GrassRenderer::~GrassRenderer()
{
    // Releasing one cell frees all of its slots, so further slots of the same cell fail the bFree
    // test. Nothing is deferred, as no Maintain follows.
    for (const std::unique_ptr<GrassSlot>& pSlot : m_slots)
        if (!pSlot->bFree) ReleaseCell(pSlot->cellX, pSlot->cellY, false);
    for (GrassRenderObj* pObject : m_pendingDelete) delete pObject;
    m_slots.clear();
    // The shared pointer is cleared only while it still names this renderer's declaration, so one
    // set by another renderer survives.
    if (GetGrassVertexDecl() == m_pDecl) SetGrassVertexDecl(nullptr);
    m_pDecl->Release();
}

// An entry is added even when the class info, the state data or the mesh is missing, so a class's
// index stays equal to its place in GetGrassClasses. Only the first level and its first material
// are used.
void GrassRenderer::AddClass(const BAS::StringKey& classKey)
{
    Material* pMaterial = nullptr;
    std::unique_ptr<GrassMeshCopy> pMesh;
    const TOK::StaticClassInfo* pInfo = TOK::LookupStaticClassInfo(classKey);
    StateRenderData* pData = pInfo && pInfo->entity ? GetStateRenderData(*pInfo->entity, TOK::GetIdleStateIndex()) : nullptr;
    if (pData && pData->m_nLevels > 0) {
        const StateMeshLevel& level = pData->m_pLevels[0];
        if (!level.m_materials.empty()) pMaterial = level.m_materials.front().m_pMaterial.Get();
        if (level.m_pMesh) pMesh = CopyMesh(*level.m_pMesh);
    }
    AddClassEntry(pMaterial, std::move(pMesh));
}

void GrassRenderer::AddClassEntry(Material* pMaterial, std::unique_ptr<GrassMeshCopy> pMesh)
{
    GrassClassEntry entry;
    // Without a material there is nothing to draw the mesh with.
    if (pMaterial) {
        entry.uMaterial = FindOrAddMaterial(*pMaterial);
        if (pMesh) {
            // Taken before the move empties pMesh. The pointer stays valid as m_meshCopies grows,
            // because only the owning unique_ptr moves, not the copy.
            entry.pMesh = pMesh.get();
            m_meshCopies.push_back(std::move(pMesh));
        }
    }
    m_classes.push_back(entry);
}

// The first material of a matching group stands for the later ones, so properties
// GrassMaterialsMatch does not compare come from the class added first.
uint8_t GrassRenderer::FindOrAddMaterial(Material& material)
{
    for (size_t k = 0; k < m_materials.size(); ++k)
        if (GrassMaterialsMatch(*m_materials[k], material)) return uint8_t(k);
    m_materials.emplace_back(&material);
    return uint8_t(m_materials.size() - 1);
}

void GrassRenderer::CreateSlots(bool bWithBuffers)
{
    for (int32_t k = 0; k < g_varDefaultGrassSlots.Get(); ++k) {
        auto pSlot = std::make_unique<GrassSlot>(m_iVertexKb, m_iIndexKb);
        if (bWithBuffers) CreateSlotBuffers(*pSlot);
        m_slots.push_back(std::move(pSlot));
    }
}

bool GrassRenderer::CreateSlotBuffers(GrassSlot& slot)
{
    if (slot.bBuffersCreated) return true;
    if (!CreateVertexBuffer(slot.vertices, slot.uVertexCapacity, sizeof(GrassVertex), kVertexBufferManaged) ||
        !CreateIndexBuffer16(slot.indices, slot.uIndexCapacity)) {
        // Either both buffers exist or neither: when the index buffer fails, the vertex buffer is
        // given back too, and a later AssignSlot can try again.
        ReleaseSlotBuffers(slot);
        return false;
    }
    slot.bBuffersCreated = true;
    return true;
}

void GrassRenderer::ReleaseSlotBuffers(GrassSlot& slot)
{
    slot.vertices.Free();
    slot.indices.Free();
    slot.bBuffersCreated = false;
}

GrassSlot* GrassRenderer::AcquireSlot()
{
    for (const std::unique_ptr<GrassSlot>& pSlot : m_slots)
        if (pSlot->bFree) return pSlot.get();
    // The strict comparison protects cells used in this frame: stamped 12, a slot is passed over
    // in frame 12 and can be taken from frame 13 on. Its old cell loses all its slots, and the
    // objects are deleted at once.
    for (const std::unique_ptr<GrassSlot>& pSlot : m_slots)
        if (pSlot->uLastFrameUsed < m_frame.uFrame) {
            ReleaseCell(pSlot->cellX, pSlot->cellY, false);
            return pSlot.get();
        }
    // Compared as signed 64-bit values, so a negative maximum just forbids growth. The new slot
    // has no device buffers and stays free until AssignSlot; another call before that returns a
    // free slot again, possibly this one.
    if (int64_t(m_slots.size()) < int64_t(g_varMaxGrassSlots.Get())) {
        m_slots.push_back(std::make_unique<GrassSlot>(m_iVertexKb, m_iIndexKb));
        return m_slots.back().get();
    }
    return nullptr;
}

bool GrassRenderer::AssignSlot(GrassSlot& slot, int32_t x, int32_t y)
{
    // The cell is recorded only once the buffers exist, so a failure leaves the slot free.
    if (!CreateSlotBuffers(slot)) return false;
    slot.cellX = x;
    slot.cellY = y;
    slot.bFree = false;
    slot.uLastFrameUsed = m_frame.uFrame;
    return true;
}

void GrassRenderer::ReleaseCell(int32_t x, int32_t y, bool bDeferred)
{
    // The pointers are taken from one slot only, since collecting every slot's list would delete
    // each object several times. They outlive the locked scope, and the quadtree and the deletes
    // are handled after it.
    std::vector<GrassRenderObj*> taken;
    {
        BAS::ScopedLock lock(&TOK::GetGrassLock());
        for (const std::unique_ptr<GrassSlot>& pSlot : m_slots) {
            if (!pSlot->Holds(x, y)) continue;
            // Every slot of the cell lists all of the cell's objects.
            if (taken.empty()) taken.swap(pSlot->objects);
            pSlot->Reset();
        }
    }
    for (GrassRenderObj* pObject : taken) {
        // Both paths take the object out of the tree now, so a deferred object can no longer be
        // reached through it while it waits for Maintain.
        m_quadTree.RemoveObject(*pObject);
        if (bDeferred)
            m_pendingDelete.push_back(pObject);
        else
            delete pObject;
    }
}

void GrassRenderer::UploadSlot(GrassSlot& slot)
{
    // The wrappers report a failed lock; the slot keeps its CPU copy.
    if (!slot.bBuffersCreated) return;
    if (slot.uVerticesUsed > 0)
        if (void* p = slot.vertices.Lock(0, slot.uVerticesUsed, kLockNoOverwrite)) {
            std::copy_n(slot.cpuVertices.data(), slot.uVerticesUsed, static_cast<GrassVertex*>(p));
            slot.vertices.Unlock();
        }
    if (slot.uIndicesUsed > 0)
        if (void* p = slot.indices.Lock(kLockNoOverwrite, 0, slot.uIndicesUsed)) {
            std::copy_n(slot.cpuIndices.data(), slot.uIndicesUsed, static_cast<uint16_t*>(p));
            slot.indices.Unlock();
        }
}

void GrassRenderer::BeginFrame(const GrassFrame& frame)
{
    m_frame = frame;
    std::vector<TOK::GrassCellRef> changed;
    {
        BAS::ScopedLock lock(&TOK::GetGrassLock());
        // One lock spans the copy and the clearing; a change recorded between the two would
        // otherwise be wiped without its cell being released.
        TOK::CopyGrassCell(m_terrain, changed);
        TOK::ClearGrassChangedList(m_terrain);
    }
    for (const TOK::GrassCellRef& cell : changed) ReleaseCell(int32_t(cell.x), int32_t(cell.y), true);
}

void GrassRenderer::Maintain()
{
    BAS::ScopedLock lock(&TOK::GetGrassLock());
    for (GrassRenderObj* pObject : m_pendingDelete) delete pObject;
    m_pendingDelete.clear();
    for (const std::unique_ptr<GrassSlot>& pSlot : m_slots) {
        if (pSlot->bFree) continue;
        // The stamp only rises: a slot assigned in frame 10 whose object was last drawn in frame
        // 12 becomes 12.
        for (GrassRenderObj* pObject : pSlot->objects)
            pSlot->uLastFrameUsed = std::max(pSlot->uLastFrameUsed, pObject->m_uLastDrawnFrame);
    }
    if (g_varGrassVertexBufferSize.Get() == m_iVertexKb && g_varGrassIndexBufferSize.Get() == m_iIndexKb) return;
    // Must come before m_slots is cleared, while the slots still list their objects. The new slots
    // start without device buffers, which AssignSlot makes on demand.
    OnDeviceLost();
    m_iVertexKb = g_varGrassVertexBufferSize.Get();
    m_iIndexKb = g_varGrassIndexBufferSize.Get();
    m_slots.clear();
    CreateSlots(false);
}

void GrassRenderer::OnDeviceLost()
{
    // Maintain already holds this lock when it calls here, and ReleaseCell takes it once more, so
    // the lock has to be re-entrant.
    BAS::ScopedLock lock(&TOK::GetGrassLock());
    // Only cells a slot holds have anything to release.
    for (const std::unique_ptr<GrassSlot>& pSlot : m_slots)
        if (!pSlot->bFree) ReleaseCell(pSlot->cellX, pSlot->cellY, false);
    for (const std::unique_ptr<GrassSlot>& pSlot : m_slots)
        if (pSlot->bBuffersCreated) ReleaseSlotBuffers(*pSlot);
}

} // namespace GFX
