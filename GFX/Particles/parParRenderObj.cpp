/*
 * Keeps one particle system drawable. BuildOperations makes the operations, Submit puts the object
 * on the renderer's frame list, BuildObjectVertices fills the vertex ranges and bounds, and
 * SubmitOperations sets tween and depth and queues what has vertices. m_operations owns the
 * operations, while m_submitted only points into it, so both are reset together. The recorded
 * vertex times tie the tween to the two states the vertices were built from.
 */
#include "GFX/Particles/parParRenderObj.h"

#include <algorithm>
#include <cmath>

#include "BAS/Core/crCriticalSection.h"
#include "GFX/Particles/parBehavior.h"
#include "GFX/Particles/parClock.h"
#include "GFX/Particles/parEmitterRenderDesc.h"
#include "GFX/Particles/parEngineVars.h"
#include "GFX/Particles/parIRenderObj.h"
#include "GFX/Particles/parLocks.h"
#include "GFX/Particles/parManager.h"
#include "GFX/Particles/parRenderer.h"
#include "GFX/Render/reRenderQueue.h"
#include "GFX/Scene/gfxSceneEngine.h"

namespace GFX {

ParRenderObj::ParRenderObj(BAS::StringKey name, int32_t iStartTime)
{
    m_pSystem = Particles::g_pParticleManager ? Particles::g_pParticleManager->CreateParticleSystem(name) : nullptr;
    // The caller tests the name; without a manager the object stays empty.
    if (!m_pSystem) m_pSystem = new Particles::RenderObj();
    // From here m_pSystem is not null, which the other methods rely on without testing it. The
    // renderer is told of the object last, once its operations exist.
    m_pSystem->SetStartTime(iStartTime);
    BuildOperations();
    if (g_pParRenderer) g_pParRenderer->AddObject(*this);
}

ParRenderObj::~ParRenderObj()
{
    // Taken down from user to used: the submitted pointers refer to the operations, and the
    // operations carry a pointer to the system released next.
    m_submitted.clear();
    m_operations.clear();
    if (m_pSystem) m_pSystem->Release();
    if (g_pParRenderer) g_pParRenderer->RemoveObject(*this);
}

void ParRenderObj::BuildOperations()
{
    m_operations.clear();
    m_submitted.clear();
    m_iSubmittedCount = 0;
    m_bBuilt = 0;
    m_iVertexTime = m_pSystem->GetTime();
    m_iPrevVertexTime = m_pSystem->GetPrevTime();
    const int32_t iCount = 2 * m_pSystem->GetRenderGroupCount();
    m_operations.reserve(static_cast<size_t>(iCount));
    // Both passes of a group are neighbours: i = 4 is group 2, pass 0, and i = 5 is group 2, pass
    // 1.
    for (int32_t i = 0; i < iCount; ++i) {
        m_operations.push_back(std::make_unique<ParRenderOp>());
        m_operations.back()->InitParticleOperation(*m_pSystem, i / 2, static_cast<uint8_t>(i % 2));
    }
    // One slot per operation, so SubmitOperations can fill it by index without growing it.
    m_submitted.assign(static_cast<size_t>(iCount), nullptr);
    m_bSorting = 0;
    // One emitter with an order-dependent blend is enough to have the whole object sorted.
    for (int32_t i = 0, n = m_pSystem->GetBehaviorCount(); i < n; ++i) {
        const Particles::EmitterRenderDesc* pDesc = m_pSystem->GetBehavior(i)->GetRenderDesc();
        if (pDesc && (pDesc->m_uBlendMode == Particles::bmBlend || pDesc->m_uBlendMode == Particles::bmBlendAndAdd)) {
            m_bSorting = 1;
            break;
        }
    }
}

void ParRenderObj::Submit(RenderQueue* pQueue)
{
    // Leaving here also leaves a rebuilt state unacknowledged, so the rebuild is done by the next
    // Submit that gets past this test.
    if (Particles::g_varRenderParticles.Get() == 0 || !g_pParRenderer) return;
    if (m_pSystem->GetState() == Particles::ssRebuilt) {
        // Ranges are given back first, because BuildOperations destroys the operations that hold
        // them.
        ReleaseVertexRanges();
        BuildOperations();
        m_pSystem->AcknowledgeState();
    }
    g_pParRenderer->AddToFrame(*this, pQueue);
}

void ParRenderObj::Update()
{
    IRenderObj::Update();
    D3DXMATRIX view;
    D3DXMatrixIdentity(&view);
    // Without a scene engine or camera the system gets an identity view.
    if (g_pSceneEngine && g_pSceneEngine->GetCamera()) view = g_pSceneEngine->GetCamera()->view;
    // The tick reads the transform on the simulation thread.
    BAS::ScopedLock lock(&Particles::g_ParticleLock);
    m_pSystem->SetTransform(GetWorldMatrix(), view);
}

void ParRenderObj::ReleaseVertexRanges()
{
    // The operations themselves stay and can be filled again by BuildObjectVertices.
    for (const auto& pOp : m_operations) pOp->m_vertices.Free();
    m_bBuilt = 0;
}

void ParRenderObj::BuildObjectVertices(const D3DXVECTOR3& vViewDirection)
{
    const ParticleSortEntry* pOrder = nullptr;
    int32_t iOrderCount = 0;
    std::vector<Particles::Particle>& particles = m_pSystem->GetParticles();
    ParticleSortEntry* pSortArray = g_pParRenderer ? g_pParRenderer->GetSortArray() : nullptr;
    const int32_t iBudget = g_pParRenderer ? g_pParRenderer->GetBudget() : 0;
    // The sort array belongs to the renderer and is used only for systems within its budget; a
    // larger system is built in stored order, with pOrder left null.
    if (m_bSorting && pSortArray && static_cast<int64_t>(particles.size()) <= iBudget) {
        iOrderCount = static_cast<int32_t>(particles.size());
        for (int32_t i = 0; i < iOrderCount; ++i) {
            const D3DXVECTOR3& p = particles[static_cast<size_t>(i)].m_aState[0].m_vPos;
            // Depth along the view direction without the plane's offset, which would shift every
            // key equally and not change the order. For direction (0, 0, 1), particles at z = 2
            // and z = 7 get keys 2 and 7, and the descending sort puts 7 first.
            pSortArray[i] = {vViewDirection.x * p.x + vViewDirection.y * p.y + vViewDirection.z * p.z, i};
        }
        std::sort(pSortArray, pSortArray + iOrderCount,
                  [](const ParticleSortEntry& a, const ParticleSortEntry& b) { return a.fDepth > b.fDepth; });
        pOrder = pSortArray;
    }
    // The one order covers the whole system; each operation picks its own group and pass from it.
    for (const auto& pOp : m_operations) GenerateOperationVertices(*pOp, GetWorldMatrix(), pOrder, iOrderCount);

    for (size_t i = 0; i < m_operations.size(); ++i) {
        const float* b = m_operations[i]->m_afBounds;
        // The first box is copied, not merged, so bounds from an earlier build cannot widen the
        // new ones. The layout is three minima, then three maxima.
        if (i == 0) {
            std::copy(b, b + 6, m_afBoundBox);
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            m_afBoundBox[k] = std::min(m_afBoundBox[k], b[k]);
            m_afBoundBox[k + 3] = std::max(m_afBoundBox[k + 3], b[k + 3]);
        }
    }
    const D3DXVECTOR3 vMin{m_afBoundBox[0], m_afBoundBox[1], m_afBoundBox[2]};
    const D3DXVECTOR3 vMax{m_afBoundBox[3], m_afBoundBox[4], m_afBoundBox[5]};
    const D3DXVECTOR3 vDiagonal{vMax.x - vMin.x, vMax.y - vMin.y, vMax.z - vMin.z};
    m_afBoundSphere[0] = (vMin.x + vMax.x) * 0.5f;
    m_afBoundSphere[1] = (vMin.y + vMax.y) * 0.5f;
    m_afBoundSphere[2] = (vMin.z + vMax.z) * 0.5f;
    // Half the diagonal reaches every corner: a box from (0, 0, 0) to (2, 4, 4) has centre (1, 2,
    // 2), diagonal 6 and radius 3.
    m_afBoundSphere[3] = 0.5f * std::sqrt(D3DXVec3Dot(&vDiagonal, &vDiagonal));
    m_iVertexTime = m_pSystem->GetTime();
    m_iPrevVertexTime = m_pSystem->GetPrevTime();
    m_bBuilt = 1;
}

void ParRenderObj::SubmitOperations(RenderQueue* pQueue, const D3DXPLANE& viewPlane)
{
    // The local bounds may have changed in BuildObjectVertices, so the world sphere is refreshed
    // before the depth below uses it.
    IRenderObj::Update();
    m_iSubmittedCount = 0;
    if (m_operations.empty() || m_iVertexTime == 0) return;
    // The subtraction is done in 64 bits so that times far apart cannot overflow.
    const int64_t iSpan = int64_t{m_iVertexTime} - m_iPrevVertexTime;
    const int64_t iSince = int64_t{Particles::GetParticleClockNow()} - m_iPrevVertexTime;
    // Equal times: the newer state is all there is.
    const float fTween = iSpan <= 0 ? 1.0f : std::clamp(static_cast<float>(iSince) / static_cast<float>(iSpan), 0.0f, 1.0f);
    const Sphere& sphere = GetWorldSphere();
    const float fCentreDepth = viewPlane.a * sphere.x + viewPlane.b * sphere.y + viewPlane.c * sphere.z + viewPlane.d;
    for (const auto& pOp : m_operations) {
        if (!pOp->m_vertices.HasRange()) continue;
        pOp->m_fTween = fTween;
        pOp->m_iObjectShaderValue = m_iObjectShaderValue;
        // The key is the depth of the sphere's nearest point plus the bias: centre depth 50,
        // radius 10 and bias 2 give 42.
        pOp->SetDistance(fCentreDepth - sphere.radius + pOp->m_fDrawOrderBias);
        pOp->m_world = GetWorldMatrix();
        m_submitted[static_cast<size_t>(m_iSubmittedCount++)] = pOp.get();
        // Without a queue the operation is still recorded, and can be fetched through GetOpCount
        // and GetOp.
        if (pQueue) pQueue->AddOp(pOp.get());
    }
    // Counted once for the object, not once per operation.
    if (g_pParRenderer) g_pParRenderer->CountDrawn(m_pSystem->GetParticleCount());
}

} // namespace GFX
