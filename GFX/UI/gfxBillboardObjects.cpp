/*
 * Keeps ready-made quads for distant objects and draws them patch by patch, all through one
 * process-wide state. Init sizes the patch table to the terrain; until it has run, Update and
 * Render do nothing. Update takes the map's dirty box and rebuilds the patches it touches: objects
 * become quads in a CPU shadow, which is then copied to the vertex buffer. Render walks the
 * visible terrain patches and draws the billboard patches that cover them. Done drops the buffers
 * and the map, after which Init can start again.
 */
#include "GFX/UI/gfxBillboardObjects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crException.h"
#include "BAS/Core/crRefCount.h"
#include "BAS/Data/dtIni.h"
#include "BAS/Files/fsGlobal.h"
#include "GFX/Device/reDXError.h"
#include "GFX/Device/reIndexBuffer.h"
#include "GFX/Device/reRenderContext.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShader.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Device/reBWList.h"
#include "GFX/Device/reVertexBuffer.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "GFX/Textures/reTextureManager.h"
#include "GFX/UI/gfxBillboardVertex.h"
#include "TOK/App/appGameLock.h"
#include "TOK/Script/luaClassManager.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/World/geTerrain.h"

namespace GFX {

// Read only in Init, so a change shows after the next Init. At 4, a billboard patch covers 4 x 4
// terrain patches.
TOK::LuaInt g_varTerrainPatchesPerBbPatch("gfx.TerrainPatchesPerBbPatch", nullptr, 4);

namespace BillboardObjects {

namespace {

constexpr const char* kIndexFile = "textures/billboards.ini";
constexpr const char* kColourAtlas = "textures/billboards.tga";
constexpr const char* kNormalAtlas = "textures/billboards_nmap.tga";
constexpr uint32_t kVerticesPerQuad = 4, kIndicesPerQuad = 6;
// The least number of vertices asked of the range list when it grows: 10240 is 2560 quads, so a
// small patch does not bring a new buffer just for itself.
constexpr uint32_t kMinGrowth = 10240;
constexpr int32_t kTerrainPatchTiles = 16;

// pRanges doubles as the mark that Init has run, as IsInitialised tests nothing else. pTerrain and
// pMap are borrowed from Init's caller and must stay alive until Done.
struct State {
    const TOK::Terrain* pTerrain = nullptr;
    TOK::IMap* pMap = nullptr;
    IDirect3DVertexDeclaration9* pDecl = nullptr;
    int32_t iColourAtlas = -1, iNormalAtlas = -1;
    int32_t iTerrainPatchesX = 0, iTerrainPatchesY = 0;
    int32_t iPatchesPer = 1;  // terrain patches a billboard patch side
    int32_t iPatchesX = 0, iPatchesY = 0;
    std::vector<BbPatchEntry> patches;
    std::unique_ptr<BWList> pRanges;
    VertexBuffer vertices;
    // CPU copy of the vertices, so that GrowBuffers can fill a new buffer without reading the old
    // one back.
    std::vector<BillboardVertex> shadow;
    IndexBuffer indices;
    uint32_t uIndexQuads = 0;
    BAS::RCPtr<Shader> pShader;
    ID3DXEffect* pHandlesOf = nullptr;
    uint32_t uHandlesGeneration = 0;
    D3DXHANDLE hTex = nullptr, hNmap = nullptr, hDistanceModifier = nullptr, hPatchOffset = nullptr;
    std::vector<bool> drawn;
    bool bCapLogged = false;
    TOK::MapObjectList objects;
};

State& GetState()
{
    static State state;
    return state;
}

// Copies a class's atlas slot from the index into its entity, where ReadSource picks it up.
// Classes without use_billboards or without an entity are left as they are.
class CIndexIniter final : public TOK::IClassEnum {
public:
    explicit CIndexIniter(BAS::IIni& index) : m_index(index) {}
    void OnClass(BAS::StringKey cls) override
    {
        const TOK::StaticClassInfo* pInfo = TOK::LookupStaticClassInfo(cls);
        if (pInfo && pInfo->use_billboards && pInfo->entity)
            pInfo->entity->m_iBillboardIndex = m_index.GetInt("BillboardMap", cls.c_str());
    }

private:
    BAS::IIni& m_index;
};

// The offsets must follow BillboardVertex field by field: 0, 8, 16 and 20, for 28 bytes in all.
// The struct's static_assert checks only the size, so a reordered field has to be moved here too.
bool CreateDecl(State& s)
{
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_SHORT4, 0, D3DDECLUSAGE_POSITION, 0},
        {0, 8, D3DDECLTYPE_SHORT4, 0, D3DDECLUSAGE_TEXCOORD, 0},
        {0, 16, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
        {0, 20, D3DDECLTYPE_SHORT4, 0, D3DDECLUSAGE_TEXCOORD, 1},
        D3DDECL_END,
    };
    // A missing device counts as a failed call, so both cases share the report below and leave
    // pDecl null.
    const HRESULT hr = g_pD3DDevice ? g_pD3DDevice->CreateVertexDeclaration(elements, &s.pDecl) : D3DERR_INVALIDCALL;
    if (SUCCEEDED(hr)) return true;
    ReportDXError(hr, "Billboard vertex declaration creation failed");
    s.pDecl = nullptr;
    return false;
}

int32_t MapWidth(const State& s) { return s.pTerrain->MapBox().max.x; }

// World units a billboard patch side.
int32_t PatchCell(const State& s)
{
    // Divides first, so the side is a whole multiple of a terrain patch: a width of 10240 over 10
    // patches gives 1024, and 4 a side gives 4096. The same side serves for x and y. Without
    // terrain patches it is 0, and Update then rebuilds nothing.
    return s.iTerrainPatchesX > 0 ? MapWidth(s) / s.iTerrainPatchesX * s.iPatchesPer : 0;
}

// A new total: a new buffer and shadow, the old quads copied over.
bool GrowBuffers(State& s, uint32_t uVertices)
{
    s.pRanges->Grow(std::max(uVertices, kMinGrowth));
    const uint32_t uTotal = s.pRanges->GetTotalSize();
    std::vector<BillboardVertex> shadow(uTotal);
    // The patch entries are not touched by a growth, so the old vertices must keep their offsets
    // in the new buffer.
    std::copy(s.shadow.begin(), s.shadow.end(), shadow.begin());
    s.vertices.Free();
    if (!CreateVertexBuffer(s.vertices, uTotal, sizeof(BillboardVertex), kVertexBufferManaged)) {
        // The shadow takes the new size even on failure, because the range list has already grown.
        s.shadow = std::move(shadow);
        return false;
    }
    if (!s.shadow.empty()) {
        if (void* p = s.vertices.Lock(0, uint32_t(s.shadow.size()), 0)) {
            std::memcpy(p, s.shadow.data(), s.shadow.size() * sizeof(BillboardVertex));
            s.vertices.Unlock();
        }
    }
    s.shadow = std::move(shadow);
    return true;
}

// Indices count from 0 in every patch, so one buffer filled for the largest patch so far serves
// them all. Quad 1 gets 4, 5, 6 and 5, 7, 6. A patch of kMaxBillboardQuads ends at index 65535,
// the last that 16 bits can hold.
void GrowIndices(State& s, uint32_t uQuads)
{
    if (s.uIndexQuads >= uQuads) return;
    s.indices.Free();
    // Stays 0 until the new buffer is filled, so a failed creation or lock is tried again at a
    // later rebuild.
    s.uIndexQuads = 0;
    if (!CreateIndexBuffer16(s.indices, uQuads * kIndicesPerQuad)) return;
    auto* p = static_cast<uint16_t*>(s.indices.Lock(0, 0, uQuads * kIndicesPerQuad));
    if (!p) return;
    for (uint32_t q = 0; q < uQuads; ++q) {
        const uint16_t v = static_cast<uint16_t>(q * kVerticesPerQuad);
        const uint16_t pattern[kIndicesPerQuad] = {v, uint16_t(v + 1), uint16_t(v + 2),
                                                   uint16_t(v + 1), uint16_t(v + 3), uint16_t(v + 2)};
        std::copy(std::begin(pattern), std::end(pattern), p + q * kIndicesPerQuad);
    }
    s.indices.Unlock();
    s.uIndexQuads = uQuads;
}

// What the object draws as; false for an object kept out of the buffer.
bool ReadSource(const State& s, TOK::GameObject& object, BillboardSource& out)
{
    TOK::Entity* pEntity = object.GetEntity();
    const TOK::StaticClassInfo* pInfo = object.GetStaticClassInfo();
    // A negative fade_distance_min keeps a whole class out of the billboards.
    if (!pEntity || !pInfo || pInfo->fade_distance_min < 0) return false;
    const TOK::EntityState* pState = pEntity->GetState(object.m_nState, false);
    // States with an animation file get no quad.
    if (!pState || !pState->m_animFile.empty()) return false;
    // Position, angle and axis are all read at this one time, so the quad shows a single pose of a
    // moving object.
    const int32_t t = object.GetTime();
    out.position = object.GetVisualPos(t);
    // A point on the ground stands at the surface under it.
    if (!out.position.HasZ()) out.position.z = TOK::GetSurfaceHeightAt(*s.pTerrain, out.position);
    out.iHeadingMinutes = object.GetVisualAngle(t);
    out.axis = object.GetVisualAxis(t);
    out.iScale = object.GetWorldScale();
    pEntity->GetBoundingSphere(object.m_nState, out.sphereCentre, out.iSphereRadius);
    out.iSlot = pEntity->m_iBillboardIndex;
    out.iFadeDistanceMin = pInfo->fade_distance_min;
    out.uColor = object.GetColor();
    return true;
}

void RebuildPatch(State& s, int32_t x, int32_t y, int32_t iCell)
{
    const BAS::Box box(BAS::Point(x * iCell, y * iCell), BAS::Point((x + 1) * iCell, (y + 1) * iCell));
    s.objects.clear();
    s.pMap->CollectBox(box, s.objects, TOK::efHasBillboard | TOK::efVisible, 0xFFFFFFFFu);
    BbPatchEntry& entry = s.patches[size_t(y) * size_t(s.iPatchesX) + size_t(x)];
    if (entry.uQuads != 0) s.pRanges->Release(entry.uFirstVertex);
    // Cleared before the early returns below, so an emptied patch or one that finds no room draws
    // nothing.
    entry.uQuads = 0;
    if (s.objects.empty()) return;
    if (s.objects.size() > kMaxBillboardQuads) {
        if (!s.bCapLogged)
            BAS::Log(BAS::g_catDebug, "Billboard patch %d, %d has %d objects; only the first %u are drawn\n", x, y,
                     int32_t(s.objects.size()), kMaxBillboardQuads);
        // Init clears this again, so the message comes once per Init, not once per crowded patch.
        s.bCapLogged = true;
        s.objects.resize(kMaxBillboardQuads);
    }
    const uint32_t uVertices = uint32_t(s.objects.size()) * kVerticesPerQuad;
    if (!s.pRanges->Allocate(entry.uFirstVertex, uVertices, false)) {
        if (!GrowBuffers(s, uVertices) || !s.pRanges->Allocate(entry.uFirstVertex, uVertices, false)) return;
    }
    GrowIndices(s, uint32_t(s.objects.size()));
    // Positions are stored relative to the patch corner to suit 16-bit fields, and Render hands
    // the corner back as PatchOffset. The origin's z is 0, so heights stay absolute.
    const BAS::Point origin(x * iCell, y * iCell, 0);
    uint32_t uQuads = 0;
    for (TOK::GameObject* pObject : s.objects) {
        BillboardSource source;
        if (!ReadSource(s, *pObject, source)) continue;
        BillboardVertex quad[kVerticesPerQuad];
        MakeBillboardQuad(source, origin, quad);
        // The shadow is written first because a later GrowBuffers refills the buffer from it; a
        // quad written only to the buffer would be lost then.
        std::copy(std::begin(quad), std::end(quad), s.shadow.begin() + entry.uFirstVertex + uQuads * kVerticesPerQuad);
        ++uQuads;
    }
    // Skipped objects leave the end of the range unused until the next rebuild.
    entry.uQuads = uQuads;
    if (uQuads == 0) return;
    if (void* p = s.vertices.Lock(entry.uFirstVertex, uQuads * kVerticesPerQuad, 0)) {
        std::memcpy(p, s.shadow.data() + entry.uFirstVertex, size_t(uQuads) * kVerticesPerQuad * sizeof(BillboardVertex));
        s.vertices.Unlock();
    }
}

void LookUpHandles(State& s, ID3DXEffect& effect)
{
    // Handles belong to one effect, so they are looked up again for another effect, and also when
    // the generation has moved on though the pointer is the same.
    if (s.pHandlesOf == &effect && s.uHandlesGeneration == GetEffectGeneration()) return;
    s.hTex = effect.GetParameterByName(nullptr, "Tex");
    s.hNmap = effect.GetParameterByName(nullptr, "Nmap");
    s.hDistanceModifier = effect.GetParameterByName(nullptr, "DistanceModifier");
    s.hPatchOffset = effect.GetParameterByName(nullptr, "PatchOffset");
    s.pHandlesOf = &effect;
    s.uHandlesGeneration = GetEffectGeneration();
}

// Grows as the camera looks down: the fade distances are horizontal.
float DistanceModifier(RenderView& view)
{
    // The third column of the view matrix is the camera's forward direction in world space, and fz
    // is its vertical part.
    const D3DXMATRIX& m = view.pContext->GetMatrix(kMatView);
    const float fx = m.m[0][2], fy = m.m[1][2], fz = m.m[2][2];
    const float fLength2 = fx * fx + fy * fy + fz * fz;
    // The horizontal share of that direction: 1 for a level view, 0 for one straight down. The max
    // keeps rounding from handing sqrt a negative number.
    const float h = fLength2 > 0.0f ? std::sqrt(std::max(0.0f, 1.0f - fz * fz / fLength2)) : 1.0f;
    // Adding 0.1 keeps the divisor above zero. With the variable at 100, a level view gives f = 1
    // and a result of 1024; straight down gives about 11 and 123904.
    const float f = 1.1f / (h + 0.1f) * g_varFadeDistanceModifier.Get() * 0.01f;
    // Squared and scaled by 1024 because MakeBillboardQuad stores the fade distance squared and
    // divided by 1024.
    return f * f * 1024.0f;
}

} // namespace

bool LoadIndex()
{
    if (!BAS::FSExists(kIndexFile)) return false;
    BAS::RCPtr<BAS::IIni> pIndex;
    try {
        pIndex = BAS::LoadIniFile(kIndexFile);
    } catch (const BAS::Exception& e) {
        BAS::Log(BAS::g_catDebug, "%s cannot be read, no billboards: %s\n", kIndexFile, BAS::DescribeException(e).c_str());
        return false;
    }
    if (!pIndex) return false;
    CIndexIniter initer(*pIndex);
    // Without a class manager no entity is filled, yet the index still counts as loaded.
    if (TOK::g_pClassManager) TOK::EnumClasses(initer);
    return true;
}

void Init(const TOK::Terrain& terrain, TOK::IMap& map)
{
    if (!LoadIndex()) return;
    // Done must run before CreateDecl overwrites pDecl, or the earlier declaration would never be
    // released.
    if (IsInitialised()) Done();
    State& s = GetState();
    s.pTerrain = &terrain;
    s.pMap = &map;
    CreateDecl(s);
    if (g_pTextureManager) {
        s.iColourAtlas = g_pTextureManager->FindOrAddTexture(kColourAtlas, TextureKind::Standalone);
        s.iNormalAtlas = g_pTextureManager->FindOrAddTexture(kNormalAtlas, TextureKind::Standalone);
    }
    // The variable may come from a mod: a side below one patch has no meaning.
    s.iPatchesPer = std::max(g_varTerrainPatchesPerBbPatch.Get(), 1);
    s.iTerrainPatchesX = terrain.m_nVertsX / kTerrainPatchTiles;
    s.iTerrainPatchesY = terrain.m_nVertsY / kTerrainPatchTiles;
    // Rounded up, so leftover terrain patches at the edge are covered too: 10 patches at 4 a side
    // give (10 + 3) / 4 = 3.
    s.iPatchesX = (s.iTerrainPatchesX + s.iPatchesPer - 1) / s.iPatchesPer;
    s.iPatchesY = (s.iTerrainPatchesY + s.iPatchesPer - 1) / s.iPatchesPer;
    s.patches.assign(size_t(s.iPatchesX) * size_t(s.iPatchesY), BbPatchEntry{});
    s.drawn.assign(s.patches.size(), false);
    // Makes IsInitialised true. The vertex and index buffers are first created in RebuildPatch,
    // when a patch has objects.
    s.pRanges = std::make_unique<BWList>();
    s.vertices.Free();
    s.indices.Free();
    s.uIndexQuads = 0;
    s.bCapLogged = false;
}

void Update()
{
    State& s = GetState();
    if (!g_varObjectBillboards.Get() || !IsInitialised()) return;
    // Held from taking the box to the end of the rebuilds, so the objects cannot change in between
    // under the same lock.
    BAS::ScopedLock lock(&GameLock);
    BAS::Box box;
    if (!s.pMap->TakeBillboardDirtyBox(box)) return;
    const int32_t iCell = PatchCell(s);
    if (iCell <= 0) return;
    // Patches outside the table are skipped: the box may reach past the map.
    const int32_t x0 = std::max(box.min.x / iCell, 0), x1 = std::min((box.max.x - 1) / iCell, s.iPatchesX - 1);
    // The box's max is taken as exclusive, hence the - 1: with cells of 1024, a box from 1024 to
    // 2048 touches index 1 alone.
    const int32_t y0 = std::max(box.min.y / iCell, 0), y1 = std::min((box.max.y - 1) / iCell, s.iPatchesY - 1);
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) RebuildPatch(s, x, y, iCell);
}

void Render(RenderView& view)
{
    State& s = GetState();
    // There is no index buffer until a patch with objects has been rebuilt, and so nothing to
    // draw.
    if (!g_varObjectBillboards.Get() || !IsInitialised() || !s.indices.m_pBuffer || !g_pD3DDevice) return;
    // Fetched at the first draw rather than in Init, and asked for again in later frames while
    // there is none.
    if (!s.pShader && g_pShaderCache) s.pShader = g_pShaderCache->GetShader("GFX/bbobject.fx");
    ID3DXEffect* pEffect = s.pShader ? s.pShader->GetEffect() : nullptr;
    if (!pEffect) return;
    LookUpHandles(s, *pEffect);
    const float fPatchSize = static_cast<float>(PatchCell(s));

    s.indices.Activate();
    g_pD3DDevice->SetVertexDeclaration(s.pDecl);
    s.pShader->BeginShader();
    s.pShader->BeginPass(0);
    if (g_pTextureManager) {
        pEffect->SetTexture(s.hTex, g_pTextureManager->GetD3DTexture(s.iColourAtlas));
        pEffect->SetTexture(s.hNmap, g_pTextureManager->GetD3DTexture(s.iNormalAtlas));
    }
    // The world matrix stays the identity for all patches; PatchOffset alone tells them apart.
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    s.pShader->SetFrameParameters();
    s.pShader->SetObjectParameters(identity, nullptr, nullptr, 0, 0, kNoShaderSlot);
    pEffect->SetFloat(s.hDistanceModifier, DistanceModifier(view));

    std::fill(s.drawn.begin(), s.drawn.end(), false);
    for (const VisiblePatch& patch : view.visiblePatches) {
        if (!(patch.uFlags & kPatchDrawn)) continue;
        for (int32_t dy = 0; dy < patch.iSize; ++dy)
            for (int32_t dx = 0; dx < patch.iSize; ++dx) {
                // At 4 a side, terrain patches 0 to 3 all fall on billboard patch 0, so without
                // the drawn flags one patch could be drawn 16 times.
                const int32_t bx = (patch.x + dx) / s.iPatchesPer, by = (patch.y + dy) / s.iPatchesPer;
                if (bx < 0 || by < 0 || bx >= s.iPatchesX || by >= s.iPatchesY) continue;
                const size_t i = size_t(by) * size_t(s.iPatchesX) + size_t(bx);
                if (s.drawn[i]) continue;
                s.drawn[i] = true;
                const BbPatchEntry& entry = s.patches[i];
                if (entry.uQuads == 0) continue;
                s.vertices.Activate(0, entry.uFirstVertex, true);
                const float afOffset[4] = {float(bx) * fPatchSize, float(by) * fPatchSize, 0.0f, 0.0f};
                pEffect->SetVector(s.hPatchOffset, afOffset);
                // Effect parameters set inside an active pass reach the device only through
                // CommitChanges; without it a patch would be drawn with an earlier offset.
                s.pShader->CommitChanges();
                g_pD3DDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, entry.uQuads * kVerticesPerQuad, 0,
                                                   entry.uQuads * 2);
            }
    }
    s.pShader->EndPass();
    s.pShader->EndShader();
}

void Done()
{
    State& s = GetState();
    if (s.pDecl) s.pDecl->Release();
    s.pDecl = nullptr;
    s.pShader = nullptr;
    // Forces a fresh lookup after the next Init, since another effect could sit at the old
    // address.
    s.pHandlesOf = nullptr;
    s.shadow.clear();
    s.shadow.shrink_to_fit();
    s.patches.clear();
    s.drawn.clear();
    s.vertices.Free();
    s.indices.Free();
    s.uIndexQuads = 0;
    if (s.pRanges) s.pRanges->Clear();
    s.pRanges.reset();
    s.pTerrain = nullptr;
    s.pMap = nullptr;
}

bool IsInitialised() { return GetState().pRanges != nullptr; }
int32_t GetPatchesX() { return GetState().iPatchesX; }
int32_t GetPatchesY() { return GetState().iPatchesY; }
const std::vector<BbPatchEntry>& GetPatches() { return GetState().patches; }
uint32_t GetVertexCapacity() { return GetState().pRanges ? GetState().pRanges->GetTotalSize() : 0; }
IDirect3DVertexBuffer9* GetVertexBuffer() { return GetState().vertices.m_pBuffer; }

} // namespace BillboardObjects

} // namespace GFX
