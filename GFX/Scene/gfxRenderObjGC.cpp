/*
 * Destroys render objects that have gone undrawn too long and particle objects that have finished.
 * Live entries pair a render object with its game object, while detached ones are owned by the
 * collector. In both cases m_iCollectorIndex holds the slot in the list the object is in, so
 * removal needs no search, and code that moves an entry must update it. Collect examines a slice
 * of each list from a cursor kept between calls, which spreads the work over frames; CollectAll
 * empties both at once.
 */
#include "GFX/Scene/gfxRenderObjGC.h"

#include <utility>

#include "GFX/Render/gfxRenderObj.h"
#include "TOK/World/geGameObject.h"

namespace GFX {

namespace {

RenderObjGC::ParticlesFinishedTest s_pfnParticlesFinished = nullptr;
RenderObjGC::TerrainRemoval s_pfnTerrainRemoval = nullptr;

bool IsFinishedParticles(IRenderObj& renderObj)
{
    return renderObj.GetTypeId() == kParRenderObjId && s_pfnParticlesFinished && s_pfnParticlesFinished(renderObj);
}

bool IsStale(uint32_t uLastDrawn, uint32_t uFrame)
{
    // Written as a sum because uFrame - uLastDrawn would wrap to a huge number for an object drawn
    // in a later frame than uFrame.
    return uLastDrawn + kRenderObjKeepFrames < uFrame;
}

// A list below 64 entries is swept whole each step; a longer one in 64 steps.
uint32_t StepLength(size_t uCount)
{
    // 640 entries give 10 per call, and 64 to 127 give 1.
    return uint32_t(uCount < 64 ? uCount : uCount / 64);
}

} // namespace

RenderObjGC::RenderObjGC() : BAS::StatsSender(900) {}

RenderObjGC::~RenderObjGC()
{
    CollectAll();
}

void RenderObjGC::SetParticlesFinishedTest(ParticlesFinishedTest pfnTest)
{
    s_pfnParticlesFinished = pfnTest;
}

void RenderObjGC::SetTerrainRemoval(TerrainRemoval pfnRemove)
{
    s_pfnTerrainRemoval = pfnRemove;
}

bool RenderObjGC::IsTracked(const IRenderObj& renderObj) const
{
    return renderObj.m_iCollectorIndex != kNotCollected;
}

void RenderObjGC::Track(TOK::GameObject& object, IRenderObj& renderObj)
{
    if (IsTracked(renderObj))
        return;
    renderObj.m_iCollectorIndex = int32_t(m_live.size());
    m_live.push_back({&object, &renderObj});
}

void RenderObjGC::Untrack(IRenderObj& renderObj)
{
    const int32_t iSlot = renderObj.m_iCollectorIndex;
    // The index may refer to the detached list, so the live slot must be seen to hold this object
    // before it is cleared.
    if (iSlot == kNotCollected || size_t(iSlot) >= m_live.size() || m_live[size_t(iSlot)].pRenderObj != &renderObj)
        return;
    RemoveLive(uint32_t(iSlot));
}

void RenderObjGC::Untrack(TOK::GameObject& object)
{
    auto* pRenderObj = static_cast<IRenderObj*>(object.GetRenderObj());
    if (pRenderObj)
        Untrack(*pRenderObj);
}

void RenderObjGC::Add(std::unique_ptr<IRenderObj> pRenderObj)
{
    if (!pRenderObj)
        return;
    const int32_t iSlot = pRenderObj->m_iCollectorIndex;
    if (iSlot != kNotCollected && size_t(iSlot) < m_detached.size() && m_detached[size_t(iSlot)] == pRenderObj) {
        pRenderObj.release(); // NOLINT: the list owns it already
        return;
    }
    // A live entry handed over as detached leaves the live list.
    Untrack(*pRenderObj);
    pRenderObj->m_iCollectorIndex = int32_t(m_detached.size());
    m_detached.push_back(std::move(pRenderObj));
}

void RenderObjGC::RemoveLive(uint32_t uSlot)
{
    m_live[uSlot].pRenderObj->m_iCollectorIndex = kNotCollected;
    // The last entry fills the gap: removing slot 1 of A B C D leaves A D C, with D's index now 1.
    if (uSlot + 1 != m_live.size()) {
        m_live[uSlot] = m_live.back();
        m_live[uSlot].pRenderObj->m_iCollectorIndex = int32_t(uSlot);
    }
    m_live.pop_back();
}

std::unique_ptr<IRenderObj> RenderObjGC::RemoveDetached(uint32_t uSlot)
{
    std::unique_ptr<IRenderObj> pRemoved = std::move(m_detached[uSlot]);
    pRemoved->m_iCollectorIndex = kNotCollected;
    // When the slot is the last one, its pointer has just been moved out, and refilling it would
    // end in a null dereference.
    if (uSlot + 1 != m_detached.size()) {
        m_detached[uSlot] = std::move(m_detached.back());
        m_detached[uSlot]->m_iCollectorIndex = int32_t(uSlot);
    }
    m_detached.pop_back();
    return pRemoved;
}

void RenderObjGC::DestroyLive(const LiveEntry& entry)
{
    // The render object is deleted here when the game object no longer holds it; otherwise letting
    // go is left to SetRenderObj.
    if (entry.pObject->GetRenderObj() == entry.pRenderObj)
        entry.pObject->SetRenderObj(nullptr);
    else
        delete entry.pRenderObj;
}

void RenderObjGC::DestroyDetached(std::unique_ptr<IRenderObj> pRenderObj)
{
    if (s_pfnTerrainRemoval)
        s_pfnTerrainRemoval(*pRenderObj);
    pRenderObj.reset();
}

void RenderObjGC::SweepLive(uint32_t uFrame)
{
    const uint32_t uSteps = StepLength(m_live.size());
    for (uint32_t i = 0; i < uSteps && !m_live.empty(); ++i) {
        if (m_uLiveCursor >= m_live.size())
            m_uLiveCursor = 0;
        // A copy, because RemoveLive overwrites the slot before DestroyLive uses the entry.
        const LiveEntry entry = m_live[m_uLiveCursor];
        if (IsStale(entry.pRenderObj->m_uLastDrawnFrame, uFrame) || IsFinishedParticles(*entry.pRenderObj)) {
            RemoveLive(m_uLiveCursor);
            DestroyLive(entry);
        }
        // The cursor moves on after a removal too. The step count was taken beforehand and the
        // cursor wraps, so a short list is still covered: starting at a stale A in A B C D, D
        // moves to slot 0 and is reached last.
        ++m_uLiveCursor;
    }
}

void RenderObjGC::SweepDetached(uint32_t uFrame)
{
    const uint32_t uSteps = StepLength(m_detached.size());
    for (uint32_t i = 0; i < uSteps && !m_detached.empty(); ++i) {
        if (m_uDetachedCursor >= m_detached.size())
            m_uDetachedCursor = 0;
        IRenderObj& renderObj = *m_detached[m_uDetachedCursor];
        const uint32_t uLastDrawn = renderObj.m_uLastDrawnFrame;
        // A last drawn frame of 0 exempts the object from the age test, however long it waits; a
        // finished particle object goes regardless.
        if ((uLastDrawn != 0 && IsStale(uLastDrawn, uFrame)) || IsFinishedParticles(renderObj))
            DestroyDetached(RemoveDetached(m_uDetachedCursor));
        ++m_uDetachedCursor;
    }
}

void RenderObjGC::Collect(uint32_t uFrame)
{
    if (m_uLiveCursor >= m_live.size())
        m_uLiveCursor = 0;
    SweepLive(uFrame);
    if (m_uDetachedCursor >= m_detached.size())
        m_uDetachedCursor = 0;
    SweepDetached(uFrame);
}

void RenderObjGC::CollectAll()
{
    // The front is read afresh each round, so the loop does not depend on the list staying
    // unchanged while objects are destroyed.
    while (!m_live.empty()) {
        const LiveEntry entry = m_live.front();
        RemoveLive(0);
        DestroyLive(entry);
    }
    while (!m_detached.empty())
        DestroyDetached(RemoveDetached(0));
    m_uLiveCursor = 0;
    m_uDetachedCursor = 0;
}

} // namespace GFX
