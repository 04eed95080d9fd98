/*
 * Collects the particle objects submitted during a frame, shares one particle budget among them
 * and turns them into draw operations. AddToFrame stores an object with its queue; FrameStep then
 * rebuilds vertices if a listed system has ticked, submits operations for each entry and empties
 * the list. The vertex buffer, index buffer and sort array are sized by the budget and shared by
 * all particle objects. Other code reaches the renderer through hooks that are set once it exists
 * and cleared before it is deleted.
 */
#include "GFX/Particles/parRenderer.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "BAS/Core/crCriticalSection.h"
#include "GFX/Device/reDXError.h"
#include "GFX/Device/reDynVBStack.h"
#include "GFX/Device/reLogCategories.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShader.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Particles/parEmitterRenderDesc.h"
#include "GFX/Particles/parEngineVars.h"
#include "GFX/Particles/parLocks.h"
#include "GFX/Particles/parManager.h"
#include "GFX/Particles/parParRenderObj.h"
#include "GFX/Particles/parRenderObj.h"
#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/Scene/gfxGameRenderObj.h"
#include "GFX/Scene/gfxRenderObjGC.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Textures/reTextureManager.h"
#include "TOK/World/geGameObject.h"

namespace GFX {

ParRenderer* g_pParRenderer = nullptr;

namespace {

constexpr size_t kFrameListCapacity = 3000;
// A system whose clock went back further than this rebuilds at once.
constexpr int32_t kClockBackRebuildMs = 5000;

// The position is a bit code that GetShader computes: bit 0 picks FC or FN, bit 1 adds NORMALMAP,
// bit 2 adds VIEWDEPENDENTOPACITY. Changing the order would hand out the wrong shaders.
const char* const kShaderNames[8] = {
    "GFX/ParticleFC.fx",
    "GFX/ParticleFN.fx",
    "GFX/ParticleFC.fx|NORMALMAP",
    "GFX/ParticleFN.fx|NORMALMAP",
    "GFX/ParticleFC.fx|VIEWDEPENDENTOPACITY",
    "GFX/ParticleFN.fx|VIEWDEPENDENTOPACITY",
    "GFX/ParticleFC.fx|NORMALMAP|VIEWDEPENDENTOPACITY",
    "GFX/ParticleFN.fx|NORMALMAP|VIEWDEPENDENTOPACITY",
};

// No frames gives 0 instead of a division by zero. The result is cut to a whole number: 7 over 2
// gives 3.
int32_t Quotient(int64_t iCount, int64_t iFrames) { return iFrames > 0 ? static_cast<int32_t>(iCount / iFrames) : 0; }

// The system changed since the object's vertices: it ticked, or its clock jumped back.
bool HasTicked(const ParRenderObj* pObject)
{
    const int64_t iTime = pObject->GetSystem().GetTime();
    const int64_t iVertexTime = pObject->GetVertexTime();
    // A smaller step back keeps the vertices. With vertices built at 20000, a clock of 15000
    // leaves them alone and 14999 rebuilds them.
    return iTime > iVertexTime || iTime < iVertexTime - kClockBackRebuildMs;
}

ParRenderObj* ParticlesOf(IRenderObj& renderObj)
{
    // The type id check is what makes the cast valid; other render objects give null.
    return renderObj.GetTypeId() == kParRenderObjId ? static_cast<ParRenderObj*>(&renderObj) : nullptr;
}

std::unique_ptr<IRenderObj> MakeParticles(TOK::GameObject& object)
{
    const BAS::StringKey name = object.GetParticlesId();
    if (name.IsEmpty() || !Particles::ParticleSystemExists(name)) return nullptr;
    BAS::ScopedLock lock(&Particles::g_ParticleLock);
    return std::make_unique<ParRenderObj>(name, object.GetBornAnimTime());
}

void StopParticles(IRenderObj& renderObj)
{
    if (ParRenderObj* pParticles = ParticlesOf(renderObj)) pParticles->GetSystem().Shutdown(false);
}

bool HasFinished(IRenderObj& renderObj)
{
    ParRenderObj* pParticles = ParticlesOf(renderObj);
    return pParticles && pParticles->GetSystem().GetActivity() == Particles::saFinished;
}

// Sets and clears from one list, so that each hook installed here is also taken away before the
// renderer is deleted.
void InstallHooks(bool bOn)
{
    Particles::SetRenderGroupTest(bOn ? ParticleGroupTest : nullptr);
    GetFrameSubsystems().pfnParticlesFrameStep = bOn ? ParticlesFrameStep : nullptr;
    g_objectRenderHooks.pfnHasParticleSystem = bOn ? Particles::ParticleSystemExists : nullptr;
    g_objectRenderHooks.pfnMakeParticles = bOn ? MakeParticles : nullptr;
    g_objectRenderHooks.pfnStopParticles = bOn ? StopParticles : nullptr;
    RenderObjGC::SetParticlesFinishedTest(bOn ? HasFinished : nullptr);
}

} // namespace

int32_t ParRenderer::ClampBudget(int32_t iRequested)
{
    const int32_t iBudget = std::clamp(iRequested, 0, kMaxParticleBudget);
    // The exchange runs only when clamping changed the value, so the flag is spent on the first
    // real clamp and later ones stay silent.
    if (iBudget != iRequested && !std::exchange(m_bBudgetLogged, true))
        BAS_LOG(g_catRender, "gfx.MaxParticles %d is outside 0..%d; particles drawn with %d", iRequested,
                kMaxParticleBudget, iBudget);
    return iBudget;
}

int32_t ParticleTextureId(const std::string& strName)
{
    return g_pTextureManager ? g_pTextureManager->FindOrAddTexture(strName.c_str(), TextureKind::Standalone) : -1;
}

// CreateParticleBuffers is the member here and takes no lock; the free function of that name would
// find no renderer yet and return.
ParRenderer::ParRenderer() : BAS::StatsSender(kParticleStatsOrder)
{
    CreateVertexDecls();
    CreateParticleBuffers();
    LoadShaders();
    m_frameList.shrink_to_fit();
    m_frameList.reserve(kFrameListCapacity);
}

ParRenderer::~ParRenderer()
{
    ReleaseBuffers();
    for (IDirect3DVertexDeclaration9*& pDecl : m_apDecls) {
        if (pDecl) pDecl->Release();
        pDecl = nullptr;
    }
}

// Both slots get the same 32-byte vertex: three SHORT4 fields of 8 bytes and two colours of 4.
// Without a device the slots stay null.
void ParRenderer::CreateVertexDecls()
{
    // One layout for both passes; what the fields hold differs.
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_SHORT4, 0, D3DDECLUSAGE_POSITION, 0},
        {0, 8, D3DDECLTYPE_SHORT4, 0, D3DDECLUSAGE_POSITION, 1},
        {0, 16, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
        {0, 20, D3DDECLTYPE_SHORT4, 0, D3DDECLUSAGE_TEXCOORD, 0},
        {0, 28, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 1},
        D3DDECL_END,
    };
    if (!g_pD3DDevice) return;
    for (IDirect3DVertexDeclaration9*& pDecl : m_apDecls) {
        const HRESULT hr = g_pD3DDevice->CreateVertexDeclaration(elements, &pDecl);
        if (FAILED(hr)) ReportDXError(hr, "Particle vertex declaration creation failed");
    }
}

void ParRenderer::ReleaseBuffers()
{
    m_pVertices.reset();
    m_indices.Free();
    m_sortArray.clear();
    m_sortArray.shrink_to_fit();
}

// A setting of 0 returns before anything is touched, so budget and buffers stay as they were. A
// negative setting is clamped to 0, which frees the buffers and makes no new ones. Otherwise each
// particle gets four vertices, six indices and one sort entry.
void ParRenderer::CreateParticleBuffers()
{
    const int32_t iRequested = Particles::g_varMaxParticles.Get();
    if (iRequested == 0) return;
    m_iBudget = ClampBudget(iRequested);
    ReleaseBuffers();
    if (m_iBudget <= 0) return;
    const uint32_t uQuads = static_cast<uint32_t>(m_iBudget);
    m_pVertices.reset(DynVBStack::Create(4 * uQuads));
    m_sortArray.resize(uQuads);
    if (!CreateIndexBuffer16(m_indices, 6 * uQuads)) return;
    // The wrapper reports a failed lock or unlock with the call's text.
    auto* pIndices = static_cast<uint16_t*>(m_indices.Lock(kLockNoOverwrite, 0, 6 * uQuads));
    if (!pIndices) return;
    for (uint32_t q = 0; q < uQuads; ++q) {
        // The two triangles share corners v and v + 2: quad 1 gives 4, 5, 6 and 4, 6, 7. The
        // budget's upper limit keeps these values within 16 bits.
        const uint16_t v = static_cast<uint16_t>(4 * q);
        const uint16_t quad[6] = {v, uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3)};
        std::copy(std::begin(quad), std::end(quad), pIndices + 6 * q);
    }
    m_indices.Unlock();
}

void ParRenderer::LoadShaders()
{
    if (!g_pShaderCache) return;
    for (size_t i = 0; i < std::size(kShaderNames); ++i) m_apShaders[i] = g_pShaderCache->GetShader(kShaderNames[i]);
}

Shader* ParRenderer::GetShader(uint8_t uPass, bool bNormalMap, bool bViewDependentOpacity) const
{
    // Only the low bit of the pass counts. Pass 1 with a normal map and no view-dependent opacity
    // gives 1 | 2 = 3, the FN shader with NORMALMAP.
    const size_t uIndex = (uPass & 1u) | (bNormalMap ? 2u : 0u) | (bViewDependentOpacity ? 4u : 0u);
    return m_apShaders[uIndex].Get();
}

void ParRenderer::AddObject(ParRenderObj& object)
{
    object.m_iListIndex = static_cast<int32_t>(m_objects.size());
    m_objects.push_back(&object);
}

void ParRenderer::RemoveObject(ParRenderObj& object)
{
    const auto uIndex = static_cast<size_t>(object.m_iListIndex);
    // An index of -1 turns into a huge unsigned value and fails the size check, so removing an
    // object twice does nothing.
    if (uIndex >= m_objects.size() || m_objects[uIndex] != &object) return;
    // The last object fills the gap and takes over the index, so the list keeps no order. The
    // removed object may itself be the last one, which is why its own index becomes -1 only
    // afterwards.
    m_objects[uIndex] = m_objects.back();
    m_objects[uIndex]->m_iListIndex = static_cast<int32_t>(uIndex);
    m_objects.pop_back();
    object.m_iListIndex = -1;
    // A deleted object must not be built by a frame step that follows.
    std::erase_if(m_frameList, [&](const FrameEntry& e) { return e.pObject == &object; });
}

// When one listed system has ticked, all listed ones are cut to their share of the budget and
// rebuilt together, because they share one vertex buffer. Otherwise vertices from an earlier frame
// are used again. The list holds plain pointers and is emptied on both ways out.
void ParRenderer::FrameStep(const RenderView& mainView)
{
    ++m_iFrames;
    if (m_iBudget <= 0) {
        m_frameList.clear();
        return;
    }
    const D3DXMATRIX& view = mainView.camera.view;
    // The view's z row: depth along the viewing direction.
    const D3DXPLANE viewPlane{view.m[0][2], view.m[1][2], view.m[2][2], view.m[3][2]};
    const D3DXVECTOR3 vViewDirection{view.m[0][2], view.m[1][2], view.m[2][2]};

    // Creation numbers repeat from run to run where addresses do not.
    m_distinct.clear();
    // An object sent to several queues has several entries but must be counted and built once.
    // Sorting puts its repeats side by side, as std::unique needs.
    for (const FrameEntry& e : m_frameList) m_distinct.push_back(e.pObject);
    std::sort(m_distinct.begin(), m_distinct.end(),
              [](const ParRenderObj* a, const ParRenderObj* b) { return a->m_uCreationNumber < b->m_uCreationNumber; });
    m_distinct.erase(std::unique(m_distinct.begin(), m_distinct.end()), m_distinct.end());

    const bool bChanged = std::any_of(m_distinct.begin(), m_distinct.end(), HasTicked);
    if (bChanged) {
        // Covers the live objects that are not listed this frame too, so that no range from an
        // earlier build is still held when the shared buffer is filled again.
        for (ParRenderObj* pObject : m_objects) pObject->ReleaseVertexRanges();
        int64_t iTotal = 0;
        for (ParRenderObj* pObject : m_distinct) iTotal += pObject->GetSystem().GetParticleCount();
        // Taking the larger value keeps the fraction at or below 1. With a budget of 2000, systems
        // totalling 5000 are each cut to 2000 / 5000, while systems totalling 500 get 2000 / 2000.
        const auto iShareTotal = static_cast<int32_t>(std::max<int64_t>(iTotal, m_iBudget));
        for (ParRenderObj* pObject : m_distinct) {
            pObject->GetSystem().KeepFraction(m_iBudget, iShareTotal);
            pObject->BuildObjectVertices(vViewDirection);
        }
    }
    for (const FrameEntry& e : m_frameList) {
        if (!e.pObject->IsBuilt()) {
            // Outside the budget pass: a system above the budget would
            // overrun the sort array, so it is cut to the budget first.
            e.pObject->GetSystem().KeepFraction(m_iBudget, e.pObject->GetSystem().GetParticleCount());
            e.pObject->BuildObjectVertices(vViewDirection);
        }
        // Runs per entry, so an object in two queues is submitted to both from a single build.
        e.pObject->SubmitOperations(e.pQueue, viewPlane);
    }
    m_frameList.clear();
    if (m_frameList.capacity() < kFrameListCapacity) m_frameList.reserve(kFrameListCapacity);
}

// Shows averages per frame since the previous call, then restarts the counts: 1200 systems drawn
// over 60 frames print as 20. The time and frame arguments are ignored.
std::string& ParRenderer::GetText(std::string& strText, float, uint32_t)
{
    const int32_t iSimulated = Particles::g_varSimulateParticles.Get() != 0 && Particles::g_pParticleManager
                                   ? static_cast<int32_t>(Particles::g_pParticleManager->GetLiveCount())
                                   : 0;
    char szLine[160];
    std::snprintf(szLine, sizeof szLine, "ParSys( sim: %d, vis: %d )  Particles( sim: %d, vis: %d )\n", iSimulated,
                  Quotient(m_iSystemsDrawn, m_iFrames), -1, Quotient(m_iParticlesDrawn, m_iFrames));
    m_iSystemsDrawn = 0;
    m_iParticlesDrawn = 0;
    m_iFrames = 0;
    strText = szLine;
    return strText;
}

void CreateParticleRenderer()
{
    if (g_pParRenderer) return;
    g_pParRenderer = new ParRenderer();
    InstallHooks(true);
}

void DestroyParticleRenderer()
{
    if (!g_pParRenderer) return;
    InstallHooks(false);
    delete g_pParRenderer;
    g_pParRenderer = nullptr;
}

void ParticlesFrameStep(RenderView& mainView)
{
    if (!g_pParRenderer) return;
    BAS::ScopedLock lock(&Particles::g_ParticleLock);
    g_pParRenderer->FrameStep(mainView);
}

// Takes the lock so that the buffers are not replaced in the middle of a frame step.
void CreateParticleBuffers()
{
    if (!g_pParRenderer) return;
    BAS::ScopedLock lock(&Particles::g_ParticleLock);
    g_pParRenderer->CreateParticleBuffers();
}

// A behaviour that is not an emitter, or has no render description, is never grouped. Directions
// are compared exactly, so even a rounding difference keeps two emitters apart.
bool ParticleGroupTest(const Particles::Behavior& a, const Particles::Behavior& b)
{
    if (a.GetCategory() != Particles::bcEmitter || b.GetCategory() != Particles::bcEmitter) return false;
    const Particles::EmitterRenderDesc* pA = a.GetRenderDesc();
    const Particles::EmitterRenderDesc* pB = b.GetRenderDesc();
    if (!pA || !pB) return false;
    if (pA->m_uBlendMode != pB->m_uBlendMode || pA->m_bGlobal != pB->m_bGlobal ||
        pA->m_bFixedDirectionSet != pB->m_bFixedDirectionSet || pA->m_iDrawOrder != pB->m_iDrawOrder)
        return false;
    const D3DXVECTOR3& da = pA->m_vFixedDirection;
    const D3DXVECTOR3& db = pB->m_vFixedDirection;
    if (da.x != db.x || da.y != db.y || da.z != db.z) return false;
    // Without a texture manager the names stand for the ids.
    const bool bSameTexture = g_pTextureManager ? ParticleTextureId(pA->m_strTexture) == ParticleTextureId(pB->m_strTexture)
                                                : pA->m_strTexture == pB->m_strTexture;
    if (!bSameTexture) return false;
    // Two empty names match, one empty name does not. Settling this first keeps an empty name from
    // being looked up as a texture.
    if (pA->m_strNormalMap.empty() || pB->m_strNormalMap.empty())
        return pA->m_strNormalMap.empty() && pB->m_strNormalMap.empty();
    return g_pTextureManager ? ParticleTextureId(pA->m_strNormalMap) == ParticleTextureId(pB->m_strNormalMap)
                             : pA->m_strNormalMap == pB->m_strNormalMap;
}

} // namespace GFX
