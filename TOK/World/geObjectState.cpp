// Setting an object's state. Only the surface kinds whose stamps differ
// between the two states are taken out and stamped again, and children move
// to the new state's spots of the same name, spread one per spot before any
// spot takes a second.
#include <set>
#include <string>
#include <vector>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crString.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjectHooks.h"

namespace TOK {

BAS::DebugCategory g_catSetState("SetStateDbg", BAS::dcfConsole);

namespace {

// Compares the stored surface hashes kind by kind and sets bit k where they differ, so differences
// in kinds 0 and 2 alone give 5. A null state counts as hash 0 for every kind.
uint32_t ChangedSurfaceKinds(const Entity& entity, int32_t iFrom, int32_t iTo)
{
    const EntityState* pFrom = entity.GetState(iFrom, true);
    const EntityState* pTo = entity.GetState(iTo, true);
    uint32_t uMask = 0;
    for (int32_t k = 0; k < static_cast<int32_t>(kSurfaceKindCount); ++k)
        if ((pFrom ? pFrom->m_surfHash[k] : 0) != (pTo ? pTo->m_surfHash[k] : 0)) uMask |= 1u << k;
    return uMask;
}

void ReseatChildren(GameObject& object, const Entity& entity, int32_t iState)
{
    const EntityState* pState = entity.GetState(iState, false);
    int32_t iBegin = 0, iEnd = 0;
    if (pState) {
        iBegin = pState->m_nSpotsBegin;
        iEnd = pState->m_nSpotsEnd;
        if (entity.IsInheritedState(iState)) {
            // The map entry is negated to get k: an entry of -2 gives k = 2 and moves both ends up
            // by two strides, leaving the number of spots the same.
            const int32_t k = -entity.m_pStateMap[iState];
            iBegin += k * kInheritSpotStride;
            iEnd += k * kInheritSpotStride;
        }
    }
    // The max keeps a reversed range from turning into a huge size_t; the list is then empty.
    std::vector<int32_t> taken(static_cast<size_t>(std::max(iEnd - iBegin, 0)), 0);
    for (GameObject* pChild : object.m_pEx->m_attaches) {
        const BAS::StringKey name = entity.GetSpotName(pChild->GetAttachSpot());
        int32_t iChosen = -1;
        for (int32_t j = iBegin; j < iEnd; ++j) {
            if (entity.GetSpotName(j) != name) continue;
            // Strictly fewer, so a tie stays with the lower spot: three children of one name over
            // spots 10 and 11 go to 10, 11 and 10.
            if (iChosen < 0 || taken[size_t(j - iBegin)] < taken[size_t(iChosen - iBegin)]) iChosen = j;
        }
        // With no spot of that name the child keeps its old spot index and bone setting.
        if (iChosen < 0) continue;
        pChild->EnsureExtension();
        pChild->m_pEx->m_idxAttachSpot = static_cast<int16_t>(iChosen);
        pChild->SetBoneAttached(!entity.GetSpotBone(iChosen).IsEmpty());
        ++taken[size_t(iChosen - iBegin)];
    }
}

} // namespace

void GameObject::SetState(int32_t iState)
{
    const Entity* pEntity = GetEntity();
    if (pEntity && !pEntity->HasState(iState)) {
        ReportInvalidState(iState, *this);
        iState = static_cast<int16_t>(pEntity->GetNextState(-1));
    }
    m_gofFlags &= ~gofNoLoopAnim;
    // The state's clock restarts even when the same state is set again; surfaces and children are
    // reworked only on a real change.
    SetStateTime(GetTime());
    if (!pEntity) {
        m_nState = static_cast<int16_t>(iState);
        return;
    }
    // Synced children change before their parent does, and each goes through this whole method
    // with its own entity and its own synced children.
    if (m_gofFlags & gofSyncState)
        for (GameObject* pChild : m_pEx->m_attaches)
            if (pChild->m_gofFlags & gofSyncState) pChild->SetState(iState);
    if (m_nState != iState) {
        const uint32_t uKinds = ChangedSurfaceKinds(*pEntity, m_nState, iState);
        // Clearing has to run before m_nState changes and applying after it, because the surfaces
        // are collected by m_nState; otherwise the old state's stamps would stay in the grids.
        if (uKinds && g_objectHooks.pfnClearSurfaces) g_objectHooks.pfnClearSurfaces(*this, uKinds);
        m_nState = static_cast<int16_t>(iState);
        if (uKinds && g_objectHooks.pfnApplySurfaces) g_objectHooks.pfnApplySurfaces(*this, uKinds);
        if (!m_pEx->m_attaches.empty()) ReseatChildren(*this, *pEntity, iState);
    }
    // A state's own sound replaces even an explicit one; gofExplicitSound only keeps the current
    // sound when the new state has none.
    const BAS::StringKey sound = pEntity->GetStateSoundKey(iState);
    if (!sound.IsEmpty())
        SetSoundState(sound, m_pEx->m_tStateTime);
    else if (!(m_gofFlags & gofExplicitSound))
        ClearSoundState();
}

void GameObject::ReportInvalidState(int32_t iState, const GameObject& object)
{
    static std::set<std::string> s_reported;
    // The insert fails for a class and state seen before, so a repeated bad call is logged once
    // per run, whichever object makes it.
    if (!s_reported.insert(BAS::FormatString("%s%d", object.GetClass().c_str(), iState)).second) return;
    const char* szName = GetStateNameByIndex(iState);
    BAS_LOG(g_catSetState, "Invalid state %s set for object [%s@%d]", szName ? szName : "--invalid state--",
            object.GetClass().c_str(), object.m_handle.Index());
}

void GameObject::SetSoundState(BAS::StringKey sound, int32_t tStart)
{
    EnsureExtension();
    if (!m_pEx->m_pSoundState) m_pEx->m_pSoundState = std::make_unique<ObjectSoundState>();
    ObjectSoundState& state = *m_pEx->m_pSoundState;
    state.m_sound = sound;
    state.m_tStart = tStart;
    // The sound state is reused from one sound to the next, so -1 wipes the loop times the
    // previous one left.
    state.m_tLoopStart = -1;
    state.m_tLoopEnd = -1;
}

} // namespace TOK
