/*
 * Turns a grass cell's packed tufts into vertices and indices in the renderer's slots, or shows
 * and hides what an earlier visit made. GenerateGrassCell looks through the slots first and bakes
 * only when none holds the cell. BakeCell thins the tufts, sorts them by material, fits a cube
 * round their feet and drives one CellBake: AddMaterial for each material, then Finish, or Abandon
 * when no slot can be had. AddGrassInstance encodes each tuft from mesh data that BatchesOf
 * converts once and keeps. That cache and the material lists are static, so two bakes must not
 * overlap.
 */
#include "GFX/Terrain/trGrassBake.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "BAS/Core/crCriticalSection.h"
#include "GFX/Render/reMaterial.h"
#include "GFX/Terrain/trGrassLanes.h"
#include "GFX/Terrain/trGrassRenderObj.h"
#include "GFX/Terrain/trGrassRenderer.h"
#include "GFX/Terrain/trGrassVars.h"
#include "GFX/Terrain/trGrassVertex.h"
#include "GFX/Terrain/trTerrainQuadTree.h"
#include "Platform/D3DXMath/D3DXMath.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainGrass.h"

namespace GFX {

namespace {

// In world units, so 10 m. A cell with a single tuft has an extent of 0, and this floor keeps the
// division in MakeGrassCellCube away from zero.
constexpr int32_t kMinCellExtent = 1000;
// The cube is fitted to the tufts' feet, so blades may reach past its faces. At a position scale
// of 300 a 16-bit word ends near 109.2, which leaves about 4.1 m beyond the faces of a 10 m cube
// before the words are clamped.
constexpr float kCubeHalfSide = 59.95f;
constexpr float kShadingScale = 300.0f;
constexpr float kPi = 3.14159265358979f;

// What the bake takes from a mesh the same way for every tuft, four
// vertices to a batch; the lanes past the last vertex are zeros.
struct MeshBatch {
    Floats4 position[3];
    // The normal, or the tangent of tangent-frame meshes.
    Floats4 direction[3];
    Floats4 binormal[3];
    Floats4 tangentSign;
    Floats4 windAmplitude;
    // All ones where the normal of a normal-only mesh points straight up.
    Ints4 up;
    int16_t uv[4][2];
};
using MeshBatches = std::vector<MeshBatch>;

std::unordered_map<const GrassMeshCopy*, MeshBatches>& MeshBatchCache()
{
    static std::unordered_map<const GrassMeshCopy*, MeshBatches> s_cache;
    return s_cache;
}

const MeshBatches& BatchesOf(const GrassMeshCopy& mesh)
{
    // The key is the mesh's address, not its content, so a mesh must stay unchanged at its address
    // until ClearGrassMeshCache runs. The returned reference survives later insertions, because an
    // unordered_map does not move its elements, but not that clearing.
    auto [it, bNew] = MeshBatchCache().try_emplace(&mesh);
    if (!bNew) return it->second;
    MeshBatches& batches = it->second;
    // Rounded up: 10 vertices give 3 batches. The two spare lanes of the last one are encoded like
    // the others, and AddGrassInstance leaves them out when it copies.
    batches.resize((mesh.vertices.size() + 3) / 4, MeshBatch{});
    const bool bNormals = mesh.uKind == kCopyWithNormals;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const MeshCopyVertex& v = mesh.vertices[i];
        MeshBatch& batch = batches[i / 4];
        const size_t k = i % 4;
        for (int a = 0; a < 3; ++a) {
            batch.position[a][k] = v.position[a];
            batch.direction[a][k] = bNormals ? v.normal[a] : v.tangent[a];
            batch.binormal[a][k] = v.binormal[a];
        }
        batch.tangentSign[k] = v.tangent[3];
        batch.windAmplitude[k] = GrassWindAmplitude(v.position[2]);
        // -1 sets every bit of the lane, the form a vector comparison would give, so EncodeBatch
        // can use the field directly as the condition of a select.
        batch.up[k] = bNormals && v.normal[0] < 0.001f && v.normal[1] < 0.001f && v.normal[2] > 0.999f ? -1 : 0;
        batch.uv[k][0] = SaturateShort(v.uv[0] * kGrassTexCoordScale);
        batch.uv[k][1] = SaturateShort(v.uv[1] * kGrassTexCoordScale);
    }
    return batches;
}

// Row vectors times the matrix's upper 3 x 3, four at a time.
inline void TurnLanes(const Floats4 (&v)[3], const D3DXMATRIX& m, Floats4 (&out)[3])
{
    for (int c = 0; c < 3; ++c) out[c] = v[0] * m.m[0][c] + v[1] * m.m[1][c] + v[2] * m.m[2][c];
}

// One tuft's transform, packed words and sway origin for its batches.
struct TuftEncoding {
    // (v R s + p) M x 300 as one matrix and offset.
    float A[3][3];
    float b[3];
    D3DXMATRIX R;
    float footX, footY;
    int16_t iShading;
    uint32_t uUp;
    bool bNormals;
};

// Writes the batch's four vertices.
void EncodeBatch(const TuftEncoding& tuft, const MeshBatch& batch, const GrassWindTable& windTable, GrassVertex* pOut)
{
    Ints4 position[3];
    for (int c = 0; c < 3; ++c)
        position[c] = SaturateShorts(batch.position[0] * tuft.A[0][c] + batch.position[1] * tuft.A[1][c] +
                                     batch.position[2] * tuft.A[2][c] + tuft.b[c]);
    Floats4 direction[3];
    TurnLanes(batch.direction, tuft.R, direction);
    Uints4 colour0, colour1;
    if (tuft.bNormals) {
        // Chosen lane by lane: where up is set the lane takes the word packed once for the whole
        // tuft, elsewhere its own turned normal. Adding to a zero vector spreads uUp over the four
        // lanes.
        colour0 = batch.up ? Uints4{} + tuft.uUp : PackDirections(direction[0], direction[1], direction[2]);
        colour1 = Uints4{};
    } else {
        Floats4 binormal[3];
        TurnLanes(batch.binormal, tuft.R, binormal);
        colour0 = PackUnitVectors4(direction[0], direction[1], direction[2], batch.tangentSign);
        colour1 = PackDirections(binormal[0], binormal[1], binormal[2]);
    }
    // The wind is looked up with the mesh's own x and y, neither turned nor scaled, plus the
    // tuft's foot in metres from the cell corner. It does not use the quantised position.
    const GrassWinds wind = GrassWindPairs(windTable, batch.position[0] + tuft.footX, batch.position[1] + tuft.footY,
                                           batch.windAmplitude);
    for (int k = 0; k < 4; ++k) {
        GrassVertex& out = pOut[k];
        for (int c = 0; c < 3; ++c) out.position[c] = int16_t(position[c][k]);
        out.position[3] = tuft.iShading;
        out.uColor0 = colour0[k];
        out.uColor1 = colour1[k];
        out.wind[0] = int16_t(wind.sine[k]);
        out.wind[1] = int16_t(wind.cosine[k]);
        out.uv[0] = batch.uv[k][0];
        out.uv[1] = batch.uv[k][1];
    }
}

// Row vector times the matrix's upper 3 x 3.
inline D3DXVECTOR3 Turn(const float* v, const D3DXMATRIX& m)
{
    return {v[0] * m.m[0][0] + v[1] * m.m[1][0] + v[2] * m.m[2][0], v[0] * m.m[0][1] + v[1] * m.m[1][1] + v[2] * m.m[2][1],
            v[0] * m.m[0][2] + v[1] * m.m[1][2] + v[2] * m.m[2][2]};
}

// Row vector times an affine matrix.
inline D3DXVECTOR3 Place(const D3DXVECTOR3& v, const D3DXMATRIX& m)
{
    const float a[3] = {v.x, v.y, v.z};
    const D3DXVECTOR3 t = Turn(a, m);
    return {t.x + m.m[3][0], t.y + m.m[3][1], t.z + m.m[3][2]};
}

// 1 for plain materials; for terrain-shaded ones the sunlight on the ground
// under the tuft relative to flat ground, times 300, within 16 bits.
int16_t ShadingWord(const Material& material, const TOK::Terrain& terrain, const BAS::Point& world,
                    const D3DXVECTOR3& sunDirWorld)
{
    if (!material.HasFlag(Material::kTerrainShaded)) return 1;
    D3DXVECTOR3 toSun{-sunDirWorld.x, -sunDirWorld.y, -sunDirWorld.z};
    D3DXVec3Normalize(&toSun, &toSun);
    // With the sun at or below the horizon the tuft gets no sunlight, and leaving here also keeps
    // the division by toSun.z below from meeting zero.
    if (toSun.z <= 0.0f) return 0;
    const BAS::Vector3f n = TOK::GetTerrainNormalAt(world, terrain);
    D3DXVECTOR3 normal{n.x, n.y, n.z};
    D3DXVec3Normalize(&normal, &normal);
    const float fLit = std::max(0.0f, normal.x * toSun.x + normal.y * toSun.y + normal.z * toSun.z);
    // With the sun 45 degrees up toSun.z is 0.707: flat ground gives 0.707 / 0.707 x 300, about
    // 300, and a slope facing the sun 1 / 0.707 x 300, about 424. A very low sun makes the
    // quotient large, hence the clamp.
    return SaturateShort(fLit / toSun.z * kShadingScale);
}

// Works in the cube's normalised space, not in metres. The first tuft replaces whatever box the
// slot still has, later ones widen it, and the sphere is derived anew from the box each time.
void GrowSlotBounds(GrassSlot& slot, const D3DXVECTOR3& centre, float fRadius)
{
    const float lo[3] = {centre.x - fRadius, centre.y - fRadius, centre.z - fRadius};
    const float hi[3] = {centre.x + fRadius, centre.y + fRadius, centre.z + fRadius};
    for (int a = 0; a < 3; ++a) {
        slot.boxMin[a] = slot.bBoxValid ? std::min(slot.boxMin[a], lo[a]) : lo[a];
        slot.boxMax[a] = slot.bBoxValid ? std::max(slot.boxMax[a], hi[a]) : hi[a];
    }
    slot.bBoxValid = true;
    float fRadiusSq = 0.0f;
    for (int a = 0; a < 3; ++a) {
        slot.sphere[a] = (slot.boxMin[a] + slot.boxMax[a]) * 0.5f;
        const float d = slot.boxMax[a] - slot.sphere[a];
        fRadiusSq += d * d;
    }
    // Half the box's diagonal, so the sphere reaches the corners: half sides of 3, 4 and 12 give a
    // radius of 13.
    slot.sphere[3] = std::sqrt(fRadiusSq);
}

// The scratch lists of the bake, one per material.
std::vector<std::vector<TOK::GrassRecord>>& MaterialLists()
{
    // Static so that the inner lists keep their capacity from one bake to the next. They still
    // hold the last cell's records, which is why BakeCell clears them before use.
    static std::vector<std::vector<TOK::GrassRecord>> s_lists;
    return s_lists;
}

// A cell may fill several slots, so the search goes on after a match. Unlike ShowCell this leaves
// uLastFrameUsed alone, and bHidden spares later visits the walk over the objects.
void HideCell(GrassRenderer& renderer, int32_t x, int32_t y)
{
    for (const std::unique_ptr<GrassSlot>& pSlot : renderer.GetSlots()) {
        if (!pSlot->Holds(x, y) || pSlot->bHidden) continue;
        for (GrassRenderObj* pObject : pSlot->objects) pObject->m_iVisible = 0;
        pSlot->bHidden = true;
    }
}

// False when no slot holds the cell.
bool ShowCell(GrassRenderer& renderer, int32_t x, int32_t y, float fDistance)
{
    bool bHeld = false;
    for (const std::unique_ptr<GrassSlot>& pSlot : renderer.GetSlots()) {
        if (!pSlot->Holds(x, y)) continue;
        bHeld = true;
        pSlot->uLastFrameUsed = renderer.GetFrame().uFrame;
        // Finish gives every slot of a cell the full list of the cell's objects, so with two slots
        // an object passes here twice in a frame. UpdateForView gathers its lights only the first
        // time.
        for (GrassRenderObj* pObject : pSlot->objects) {
            pObject->m_iVisible = 1;
            pObject->UpdateForView(fDistance, renderer.GetFrame());
        }
        pSlot->bHidden = false;
    }
    return bHeld;
}

// What one bake of a cell has made so far.
class CellBake {
public:
    CellBake(GrassRenderer& renderer, int32_t x, int32_t y, const GrassCellCube& cube, float fRadius)
        : m_renderer(renderer), m_x(x), m_y(y), m_cube(cube), m_cellParams{0.0f, 0.0f, 0.0f, fRadius}
    {
    }

    // False when no slot could be had.
    bool AddMaterial(const Material& material, const std::vector<TOK::GrassRecord>& records)
    {
        const std::vector<GrassClassEntry>& classes = m_renderer.GetClasses();
        for (const TOK::GrassRecord& record : records) {
            const GrassClassEntry& entry = classes[size_t(record.iClass)];
            // The first slot is taken only once there is a tuft to put in it; later materials go
            // on filling the same slot.
            if (!m_pSlot && !TakeSlot(nullptr)) return false;
            if (Add(entry, record, material)) continue;
            // The slot is full. The tufts added since the last close become an object, the slot is
            // uploaded, and this tuft is tried again in a fresh one, so a material that spans two
            // slots gets two objects.
            CloseRange(material);
            m_renderer.UploadSlot(*m_pSlot);
            if (!TakeSlot(m_pSlot)) return false;
            // A tuft too large for an empty slot is dropped.
            Add(entry, record, material);
        }
        CloseRange(material);
        return true;
    }

    void Finish(float fDistance)
    {
        if (!m_pSlot) return;
        // AddMaterial uploads a slot when it is full, which leaves the last one to be uploaded
        // here.
        m_renderer.UploadSlot(*m_pSlot);
        const float fX = float(m_x * TOK::kGrassCellSize + TOK::kGrassCellSize / 2) * 0.01f;
        const float fY = float(m_y * TOK::kGrassCellSize + TOK::kGrassCellSize / 2) * 0.01f;
        for (GrassSlot* pSlot : m_slots) {
            // Each new slot started with the bounds of the full one before it, so the last slot's
            // bounds have taken in every tuft added. All slots and objects of the cell now share
            // them.
            pSlot->CopyBounds(*m_pSlot);
            pSlot->objects = m_objects;
            for (GrassRenderObj* pObject : m_objects) {
                pObject->SetBounds(pSlot->sphere, pSlot->boxMin, pSlot->boxMax);
                m_renderer.GetQuadTree().AddObject(*pObject, fX, fY);
            }
        }
        // Must follow SetBounds, because the lights are gathered for the world box set there.
        for (GrassRenderObj* pObject : m_objects) pObject->UpdateForView(fDistance, m_renderer.GetFrame());
    }

    // Gives back everything taken: the cell is tried again at its next visit.
    void Abandon()
    {
        // The slots learn of the objects only in Finish. Until then this bake alone holds them, so
        // it has to delete them itself.
        m_renderer.ReleaseCell(m_x, m_y, false);
        for (GrassRenderObj* pObject : m_objects) delete pObject;
        m_objects.clear();
    }

private:
    bool TakeSlot(const GrassSlot* pFull)
    {
        GrassSlot* pSlot = m_renderer.AcquireSlot();
        if (!pSlot) return false;
        m_slots.push_back(pSlot);
        if (pFull) pSlot->CopyBounds(*pFull);
        if (!m_renderer.AssignSlot(*pSlot, m_x, m_y)) return false;
        // Set only once the assignment has worked, and the starts are read after it, so that the
        // first range begins at the fill level the slot then has.
        m_pSlot = pSlot;
        m_uVertexStart = pSlot->uVerticesUsed;
        m_uIndexStart = pSlot->uIndicesUsed;
        return true;
    }

    bool Add(const GrassClassEntry& entry, const TOK::GrassRecord& record, const Material& material)
    {
        return AddGrassInstance(entry, *m_pSlot, record, material, m_cube.toCube, m_renderer.GetTerrain(), m_x, m_y,
                                m_renderer.GetFrame().sunDirWorld);
    }

    // The range since the last close becomes one render object.
    void CloseRange(const Material& material)
    {
        if (!m_pSlot) return;
        // An empty range makes no object. It arises when a material's first tuft does not fit the
        // current slot, or when a tuft was dropped.
        if (m_pSlot->uVerticesUsed != m_uVertexStart && m_pSlot->uIndicesUsed != m_uIndexStart)
            m_objects.push_back(new GrassRenderObj(*m_pSlot, m_uVertexStart, m_pSlot->uVerticesUsed, m_uIndexStart,
                                                   m_pSlot->uIndicesUsed, material, m_cube.fromCube, m_cellParams));
        m_uVertexStart = m_pSlot->uVerticesUsed;
        m_uIndexStart = m_pSlot->uIndicesUsed;
    }

    GrassRenderer& m_renderer;
    const int32_t m_x, m_y;
    const GrassCellCube& m_cube;
    const D3DXVECTOR4 m_cellParams;
    GrassSlot* m_pSlot = nullptr;
    uint32_t m_uVertexStart = 0, m_uIndexStart = 0;
    std::vector<GrassSlot*> m_slots;
    std::vector<GrassRenderObj*> m_objects;
};

void BakeCell(GrassRenderer& renderer, int32_t x, int32_t y, float fDistance)
{
    TOK::Terrain& terrain = renderer.GetTerrain();
    TOK::GrassCell cell;
    {
        // The lock is held only while the cell's tufts are fetched; unpacking and encoding work on
        // the local cell after its release.
        BAS::ScopedLock lock(&TOK::GetGrassLock());
        const size_t uIndex = size_t(y) * size_t(terrain.m_nGrassX) + size_t(x);
        if (uIndex < terrain.m_pGrassCells.size()) cell = terrain.m_pGrassCells[uIndex];
    }
    // An empty cell takes no slot, so ShowCell does not find it and it comes back here at each
    // visit within range.
    if (cell.empty()) return;

    const std::vector<GrassClassEntry>& classes = renderer.GetClasses();
    std::vector<std::vector<TOK::GrassRecord>>& lists = MaterialLists();
    for (std::vector<TOK::GrassRecord>& list : lists) list.clear();
    lists.resize(renderer.GetMaterials().size());
    const uint32_t uThreshold = GrassDensityThreshold(g_varGrassDensity.Get());
    int32_t lo[3] = {INT32_MAX, INT32_MAX, INT32_MAX}, hi[3] = {INT32_MIN, INT32_MIN, INT32_MIN};
    float fRadius = 0.0f;
    for (uint32_t uPacked : cell) {
        if (GrassInstanceHash(uPacked) >= uThreshold) continue;
        const TOK::GrassRecord record = TOK::UnpackGrassInstance(uPacked, x, y, terrain);
        // Classes without a mesh add nothing to the bounds or the slots.
        if (size_t(record.iClass) >= classes.size() || !classes[size_t(record.iClass)].pMesh) continue;
        const GrassClassEntry& entry = classes[size_t(record.iClass)];
        lists[entry.uMaterial].push_back(record);
        const int32_t at[3] = {record.x, record.y, record.z};
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], at[a]);
            hi[a] = std::max(hi[a], at[a]);
        }
        fRadius = std::max(fRadius, entry.pMesh->fRadius);
    }
    // The radius is still 0 when thinning or missing meshes left no tuft. lo and hi then hold
    // their extreme starting values, and subtracting them below would overflow.
    if (fRadius <= 0.0f) return;

    int32_t iExtent = kMinCellExtent;
    // One extent serves all three axes, which keeps the scale uniform: the render object carries a
    // single factor to undo it.
    for (int a = 0; a < 3; ++a) iExtent = std::max(iExtent, hi[a] - lo[a]);
    const GrassCellCube cube = MakeGrassCellCube(lo, iExtent);
    CellBake bake(renderer, x, y, cube, fRadius);
    for (size_t m = 0; m < lists.size(); ++m) {
        if (lists[m].empty()) continue;
        if (!bake.AddMaterial(*renderer.GetMaterials()[m], lists[m])) {
            bake.Abandon();
            return;
        }
    }
    bake.Finish(fDistance);
}

} // namespace

// A density of 50 gives 50 x 4095 / 100 = 2047, cut from 2047.5. A negative density gives 0, which
// keeps no tuft. The product is formed in 64 bits so that it cannot overflow before the clamp.
uint32_t GrassDensityThreshold(int32_t iDensity) { return uint32_t(std::clamp(int64_t(iDensity) * 4095 / 100, int64_t(0), int64_t(UINT32_MAX))); }

// Depends on the packed word alone. For 1024: 8 x 128 = 1024, xor 16 is 1040, shifted right by 5
// is 32, xor 1024 is 1056. That tuft stays at density 50 (2047) and goes at 25 (1023).
uint32_t GrassInstanceHash(uint32_t u) { return ((((u >> 7) * (u >> 3)) ^ (u >> 6)) >> 5 ^ u) & 4095u; }

// Moves the cube's centre to the origin first and scales after. With a minimum of 0 and an extent
// of 1000 the shift is -5 m and the scale 119.9 / 10 = 11.99, so 0 m lands on -59.95 and 10 m on
// 59.95. The extent must be above zero.
GrassCellCube MakeGrassCellCube(const int32_t (&min)[3], int32_t iExtent)
{
    const float fExtent = float(iExtent) * 0.01f;
    D3DXMATRIX translation, scaling;
    D3DXMatrixTranslation(&translation, -(float(min[0]) * 0.01f + fExtent * 0.5f), -(float(min[1]) * 0.01f + fExtent * 0.5f),
                          -(float(min[2]) * 0.01f + fExtent * 0.5f));
    const float fScale = 2.0f * kCubeHalfSide / fExtent;
    D3DXMatrixIdentity(&scaling);
    scaling.m[0][0] = scaling.m[1][1] = scaling.m[2][2] = fScale;
    GrassCellCube cube;
    D3DXMatrixMultiply(&cube.toCube, &translation, &scaling);
    D3DXMatrixInverse(&cube.fromCube, nullptr, &cube.toCube);
    return cube;
}

void ClearGrassMeshCache() { MeshBatchCache().clear(); }

bool AddGrassInstance(const GrassClassEntry& entry, GrassSlot& slot, const TOK::GrassRecord& record,
                      const Material& material, const D3DXMATRIX& toCube, const TOK::Terrain& terrain, int32_t iCellX,
                      int32_t iCellY, const D3DXVECTOR3& sunDirWorld)
{
    if (!entry.pMesh) return true;
    const GrassMeshCopy& mesh = *entry.pMesh;
    const MeshBatches& batches = BatchesOf(mesh);
    // The arrays are what is written; the counts the loader gave agree with them.
    const auto nVertices = uint32_t(mesh.vertices.size()), nIndices = uint32_t(mesh.indices.size());
    // Checked before anything is written, so a refused tuft leaves the slot as it was. An exact
    // fit is refused too: with 96 of 100 vertices used, 4 more do not go in. The 64-bit sums
    // cannot wrap.
    if (uint64_t(slot.uVerticesUsed) + nVertices >= slot.uVertexCapacity ||
        uint64_t(slot.uIndicesUsed) + nIndices >= slot.uIndexCapacity)
        return false;

    TuftEncoding tuft;
    // The record holds integers: a position of 250 is 2.5 m, a scale of 150 is 1.5, an axis
    // component of 4096 is 1.0, and the heading is in degrees.
    const D3DXVECTOR3 p{float(record.x) * 0.01f, float(record.y) * 0.01f, float(record.z) * 0.01f};
    const float s = float(record.iScale) * 0.01f;
    const D3DXVECTOR3 axis{float(record.axis.x) / 4096.0f, float(record.axis.y) / 4096.0f, float(record.axis.z) / 4096.0f};
    D3DXMatrixRotationAxis(&tuft.R, &axis, float(record.iHeading) * kPi / 180.0f);
    const D3DXMATRIX& R = tuft.R;
    const BAS::Point world(iCellX * TOK::kGrassCellSize + record.x, iCellY * TOK::kGrassCellSize + record.y);
    tuft.iShading = ShadingWord(material, terrain, world, sunDirWorld);
    // The third row of R is where the rotation takes (0, 0, 1), so this is the turned normal of
    // every vertex whose mesh normal points straight up.
    tuft.uUp = PackDirection(R.m[2][0], R.m[2][1], R.m[2][2]);
    tuft.bNormals = mesh.uKind == kCopyWithNormals;
    tuft.footX = p.x;
    tuft.footY = p.y;

    // The foot goes through the whole of toCube, while A below takes only its upper 3 x 3. The
    // cube's shift is thus applied once, through b, and not again for each vertex offset.
    const D3DXVECTOR3 at = Place(p, toCube);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            tuft.A[r][c] = (R.m[r][0] * toCube.m[0][c] + R.m[r][1] * toCube.m[1][c] + R.m[r][2] * toCube.m[2][c]) * s *
                           kGrassPositionScale;
    tuft.b[0] = at.x * kGrassPositionScale;
    tuft.b[1] = at.y * kGrassPositionScale;
    tuft.b[2] = at.z * kGrassPositionScale;

    const GrassWindTable& windTable = GetGrassWindTable();
    GrassVertex* pOut = slot.cpuVertices.data() + slot.uVerticesUsed;
    const uint32_t nWhole = nVertices / 4;
    for (uint32_t i = 0; i < nWhole; ++i) EncodeBatch(tuft, batches[i], windTable, pOut + 4 * i);
    // The last vertices go through a batch of their own: the slot may end there.
    if (const uint32_t nRest = nVertices % 4) {
        GrassVertex rest[4];
        // EncodeBatch writes four vertices each time. A mesh of 10 takes two whole batches, and
        // the last 2 vertices are copied out of this buffer.
        EncodeBatch(tuft, batches[nWhole], windTable, rest);
        std::copy_n(rest, nRest, pOut + 4 * nWhole);
    }
    uint16_t* pIndices = slot.cpuIndices.data() + slot.uIndicesUsed;
    // Indices are made absolute within the slot: with 120 vertices already there, mesh index 2
    // becomes 122. They are stored in 16 bits, so a slot must not hold more than 65536 vertices.
    // The counter may only be raised after this loop.
    for (uint32_t k = 0; k < nIndices; ++k) pIndices[k] = uint16_t(mesh.indices[k] + slot.uVerticesUsed);
    slot.uVerticesUsed += nVertices;
    slot.uIndicesUsed += nIndices;

    GrowSlotBounds(slot, {mesh.centre[0] + at.x, mesh.centre[1] + at.y, mesh.centre[2] + at.z},
                   mesh.fRadius * s * toCube.m[0][0]);
    return true;
}

void GenerateGrassCell(GrassRenderer& renderer, int32_t x, int32_t y, float fDistance, float fDistanceSq)
{
    const int64_t iFadeMax = g_varGrassFadeRangeMax.Get();
    // A maximum of 0 means no limit. With 60, a cell at distance 61 is hidden (3600 < 3721) and
    // one at exactly 60 is still shown. A cell beyond the range that was never baked stays
    // unbaked.
    if (iFadeMax != 0 && double(iFadeMax * iFadeMax) < double(fDistanceSq)) {
        HideCell(renderer, x, y);
        return;
    }
    if (ShowCell(renderer, x, y, fDistance)) return;
    BakeCell(renderer, x, y, fDistance);
}

} // namespace GFX
