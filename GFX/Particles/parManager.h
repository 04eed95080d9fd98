#pragma once
// The one particle manager: descriptions by name, read from ".par.xml"
// files; instances created from them into the live set, released onto the
// deletion list and deleted by the next tick; the global tick counter and
// the detail setting; reloading descriptions in place. Its generator is the
// only source of particle randomness and is used only under the particle
// lock, so nothing else's sequence depends on particles.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crRandom.h"
#include "BAS/Core/crStringKey.h"
#include "BAS/Data/dtXMLParser.h"
#include "GFX/Particles/parRenderObj.h"

namespace GFX::Particles {

extern BAS::DebugCategory g_catParticleManager;

// Byte-wise order of the names' texts (keys themselves order by address).
struct NameOrder {
    bool operator()(BAS::StringKey a, BAS::StringKey b) const;
};

struct CreationOrder {
    bool operator()(const RenderObj* a, const RenderObj* b) const { return a->GetSerial() < b->GetSerial(); }
};

// The name of a description file: its path without ".par.xml", ASCII lower case.
BAS::StringKey DescriptionNameOfPath(const std::string& strPath);

class ManagerImpl final : public BAS::IXmlReader {
public:
    // Registers the behaviour factories and becomes the global manager.
    explicit ManagerImpl(uint32_t uSeed);
    // Deletes every description and instance and empties the factory map.
    ~ManagerImpl();
    ManagerImpl(const ManagerImpl&) = delete;
    ManagerImpl& operator=(const ManagerImpl&) = delete;

    void OnElementBegin(BAS::IXmlElement* pElement) override;
    void OnElementEnd(BAS::IXmlElement* pElement) override;

    // The behaviours completed before any error; pbClean (when given) says
    // whether the file was read without one.
    std::unique_ptr<RenderObj> ParseParticleFile(const std::string& strPath, bool* pbClean = nullptr);
    void LoadParticleDescription(const std::string& strPath);
    bool ParticleSystemExists(BAS::StringKey name) const;
    RenderObj* GetDescription(BAS::StringKey name) const;
    // Null for a name without a description.
    RenderObj* CreateParticleSystem(BAS::StringKey name);
    // A free-standing effect that the manager releases once it has finished.
    RenderObj* PlaceParticleSystem(BAS::StringKey name, float x, float y, float z);
    // A description whose file no longer reads cleanly keeps its old state.
    void ReloadParticleDescription(BAS::StringKey name, RenderObj& description);
    void ReloadAllParticleSystems();

    void QueueForDeletion(RenderObj* pInstance);
    void DeleteReleased();
    // Deletes the released instances, then copies the live set in its order.
    std::vector<RenderObj*> TakeLiveSnapshot();
    void ReleaseFinishedPlaced();
    // Deletes every instance, live or released.
    void DeleteAllInstances();
    // Stops simulating everything: deletes the released and the placed
    // instances and empties the live set. An instance a render object owns
    // stays until its owner releases it.
    void EmptyLiveSet();
    size_t GetLiveCount() const;

    int32_t GetTickCounter() const { return m_iTickCounter; }
    void AdvanceTickCounter() { m_iTickCounter = static_cast<int32_t>(static_cast<uint32_t>(m_iTickCounter) + 1); }
    int32_t GetParticleDetail() const { return m_iDetail.load(std::memory_order_relaxed); }
    void SetParticleDetail(int32_t iPercent) { m_iDetail.store(iPercent, std::memory_order_relaxed); }
    BAS::RandomGenMercenneTwister& GetRandom() { return m_random; }
    const std::map<BAS::StringKey, std::unique_ptr<RenderObj>, NameOrder>& GetDescriptions() const
    {
        return m_descriptions;
    }

private:
    std::unique_ptr<Behavior> m_pCurrentBehavior;
    RenderObj* m_pCurrentDescription = nullptr;
    std::map<BAS::StringKey, std::unique_ptr<RenderObj>, NameOrder> m_descriptions;
    std::set<RenderObj*, CreationOrder> m_live;
    std::vector<RenderObj*> m_deletionList;
    std::vector<RenderObj*> m_placed;
    uint64_t m_uNextSerial = 0;
    int32_t m_iTickCounter = 0;
    std::atomic<int32_t> m_iDetail{100};
    BAS::RandomGenMercenneTwister m_random;
};

extern ManagerImpl* g_pParticleManager;

// Through the global manager; nothing without one.
// Whether a game object's particle effect name can be drawn; its render
// object is then made under g_ParticleLock.
bool ParticleSystemExists(BAS::StringKey name);
void QueueForDeletion(RenderObj* pInstance);
void DeleteReleasedParticleSystems();
// 100 without a manager.
int32_t GetParticleDetail();
// The live set emptied when a game ends.
void EmptyLiveParticleSystems();
void DestroyParticleManager();

} // namespace GFX::Particles
