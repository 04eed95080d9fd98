/*
 * Loads particle descriptions from XML, clones them into live instances and deletes those
 * instances when they are released. The parser calls back into the manager, which builds one
 * behaviour at a time and hands it to the description being read. Release only queues an instance;
 * DeleteReleased later removes it from the live and placed lists and frees it. Code that needs
 * both locks takes the particle lock first. The free functions at the end reach the manager
 * through a global pointer and still work when there is none.
 */
#include "GFX/Particles/parManager.h"

#include <algorithm>
#include <cstring>

#include "BAS/Core/crCriticalSection.h"
#include "BAS/Files/fs.h"
#include "BAS/Files/fsGlobal.h"
#include "GFX/Particles/parBehaviorFactory.h"
#include "GFX/Particles/parClock.h"
#include "GFX/Particles/parLocks.h"

namespace GFX::Particles {

BAS::DebugCategory g_catParticleManager("ParticleManager");
ManagerImpl* g_pParticleManager = nullptr;

namespace {

constexpr const char* kBehaviorElement = "my:behavior";
constexpr size_t kSuffixLength = 8; // ".par.xml"

// A description file that is well-formed XML but not a readable description.
class ExMalformedDescription : public BAS::Exception {
public:
    // Stores the pointer without copying the text, so the text must outlive the exception; the
    // throws here pass string literals.
    ExMalformedDescription(const char* szWhat, int32_t iLine) : m_szWhat(szWhat), m_iLine(iLine) {}
    const char* m_szWhat;
    int32_t m_iLine;
};

} // namespace

// Compares the characters of the names, so the order does not depend on how keys are stored.
bool NameOrder::operator()(BAS::StringKey a, BAS::StringKey b) const
{
    return std::strcmp(a.c_str(), b.c_str()) < 0;
}

// Cuts the last eight characters, keeps any directory part and lowers ASCII capitals only:
// "FX/Smoke.par.xml" becomes "fx/smoke". A path shorter than the suffix gives an empty name.
BAS::StringKey DescriptionNameOfPath(const std::string& strPath)
{
    std::string strName = strPath.substr(0, strPath.size() >= kSuffixLength ? strPath.size() - kSuffixLength : 0);
    for (char& c : strName)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return BAS::StringKey(strName.c_str());
}

// The factories are registered before the global pointer is set, so whoever finds the manager
// through it can already create behaviours.
ManagerImpl::ManagerImpl(uint32_t uSeed)
{
    m_random.Seed(uSeed);
    RegisterBehaviorFactories();
    g_pParticleManager = this;
}

ManagerImpl::~ManagerImpl()
{
    DeleteAllInstances();
    m_descriptions.clear();
    ClearBehaviorFactories();
    // If another manager has since taken over the global pointer, it is left alone.
    if (g_pParticleManager == this)
        g_pParticleManager = nullptr;
}

void ManagerImpl::OnElementBegin(BAS::IXmlElement* pElement)
{
    if (std::strcmp(pElement->GetName(), kBehaviorElement) == 0) {
        // A nested behaviour would lose the open one.
        if (m_pCurrentBehavior)
            BAS_THROW(ExMalformedDescription, "Nested behavior", pElement->GetLine());
        // Counts finished behaviours only, so the element that would exceed the limit is refused
        // before its behaviour is created.
        if (m_pCurrentDescription->GetBehaviorCount() >= kMaxBehaviors)
            BAS_THROW(ExMalformedDescription, "Too many behaviors", pElement->GetLine());
        std::string strKeyword;
        pElement->GetAttrString(strKeyword, BAS::StringKey("my:type"));
        try {
            m_pCurrentBehavior = CreateBehaviorFromKeyword(strKeyword);
        } catch (const ExInvalidBehavior&) {
            // Thrown again as a malformed description because only here is the element's line
            // known for the log.
            BAS_THROW(ExMalformedDescription, "Invalid behavior", pElement->GetLine());
        }
    } else if (m_pCurrentBehavior) {
        // Elements inside a behaviour are its settings; those outside one are ignored.
        m_pCurrentBehavior->Parse(pElement);
    }
}

void ManagerImpl::OnElementEnd(BAS::IXmlElement* pElement)
{
    if (std::strcmp(pElement->GetName(), kBehaviorElement) != 0 || !m_pCurrentBehavior)
        return;
    m_pCurrentBehavior->FinishParse();
    // The move leaves the member null, which is what lets the next behaviour element open without
    // counting as nested.
    m_pCurrentDescription->AddBehavior(std::move(m_pCurrentBehavior));
}

// Never returns null: after an error the caller gets the behaviours completed so far, and only the
// flag tells the difference. Progress is kept in members, so two parses must not overlap on one
// manager.
std::unique_ptr<RenderObj> ManagerImpl::ParseParticleFile(const std::string& strPath, bool* pbClean)
{
    auto pDescription = std::make_unique<RenderObj>();
    m_pCurrentBehavior.reset();
    m_pCurrentDescription = pDescription.get();
    bool bClean = false;
    BAS::RCPtr<BAS::IXmlParser> pParser = BAS::CreateXmlParser();
    try {
        BAS::RCPtr<BAS::IBlock> pFile =
            BAS::FSOpen(strPath.c_str(), BAS::FS::omRead | BAS::FS::omShareRead | BAS::FS::omShareWrite);
        pParser->Parse(pFile, this);
        // Reached only when the parser returns without throwing.
        bClean = true;
    } catch (const BAS::XML::ExXmlException&) {
        const char* szText = pParser->GetErrorString();
        BAS_LOG_ERROR(BAS::g_catDebug, "Error parsing xml file: %s (%d : %d) - %s", strPath.c_str(),
                      pParser->GetErrorLine(), pParser->GetErrorColumn(), szText ? szText : "");
    } catch (const ExMalformedDescription& error) {
        BAS_LOG_ERROR(BAS::g_catDebug, "%s(%d): %s", strPath.c_str(), error.m_iLine, error.m_szWhat);
    } catch (const BAS::Exception& error) {
        BAS_LOG_ERROR(BAS::g_catDebug, "Error processing xml file: %s file: %s line: %d", strPath.c_str(),
                      error.GetFile(), error.GetLine());
    }
    // An error in the middle of a behaviour leaves it half read; it is dropped here rather than
    // added.
    m_pCurrentBehavior.reset();
    pDescription->AssignRenderGroups();
    pDescription->AttachBehaviors();
    m_pCurrentDescription = nullptr;
    if (pbClean)
        *pbClean = bClean;
    return pDescription;
}

void ManagerImpl::LoadParticleDescription(const std::string& strPath)
{
    std::unique_ptr<RenderObj> pDescription = ParseParticleFile(strPath);
    // Stored even after a failed parse, so the name then exists with whatever was read.
    m_descriptions[DescriptionNameOfPath(strPath)] = std::move(pDescription);
}

bool ManagerImpl::ParticleSystemExists(BAS::StringKey name) const
{
    return m_descriptions.contains(name);
}

RenderObj* ManagerImpl::GetDescription(BAS::StringKey name) const
{
    const auto it = m_descriptions.find(name);
    return it == m_descriptions.end() ? nullptr : it->second.get();
}

// Returns null for an unknown name. The instance belongs to the manager's deletion scheme, so
// callers release it rather than delete it.
RenderObj* ManagerImpl::CreateParticleSystem(BAS::StringKey name)
{
    RenderObj* pDescription = GetDescription(name);
    if (!pDescription)
        return nullptr;
    RenderObj* pInstance = pDescription->Clone();
    pInstance->SetStartTick(m_iTickCounter);
    BAS::ScopedLock lock(&g_ParticleRegistryLock);
    // Numbered under the lock, so two simultaneous creations cannot share a serial.
    pInstance->SetSerial(m_uNextSerial++);
    m_live.insert(pInstance);
    return pInstance;
}

RenderObj* ManagerImpl::PlaceParticleSystem(BAS::StringKey name, float x, float y, float z)
{
    // Held until the position and start time are set, so no other holder of this lock meets a
    // half-placed instance.
    BAS::ScopedLock particles(&g_ParticleLock);
    RenderObj* pInstance = CreateParticleSystem(name);
    if (!pInstance)
        return nullptr;
    pInstance->SetPosition(x, y, z);
    pInstance->SetStartTime(GetParticleAnimTime());
    BAS::ScopedLock lock(&g_ParticleRegistryLock);
    // Listing it here lets ReleaseFinishedPlaced retire it without its creator's help.
    m_placed.push_back(pInstance);
    return pInstance;
}

void ManagerImpl::ReloadParticleDescription(BAS::StringKey name, RenderObj& description)
{
    bool bClean = false;
    std::unique_ptr<RenderObj> pNew = ParseParticleFile(std::string(name.c_str()) + ".par.xml", &bClean);
    // Copies into the existing object so that pointers to the description stay valid; after a
    // failed parse the old contents remain.
    if (bClean)
        description.CopyFrom(*pNew);
    else
        BAS_LOG_ERROR(BAS::g_catDebug, "Reloading of particle system %s failed", name.c_str());
}

void ManagerImpl::ReloadAllParticleSystems()
{
    BAS::ScopedLock particles(&g_ParticleLock);
    for (auto& [name, pDescription] : m_descriptions)
        ReloadParticleDescription(name, *pDescription);
    BAS::ScopedLock registry(&g_ParticleRegistryLock);
    // Runs after all descriptions are updated, so instances resynchronise with the new contents.
    for (RenderObj* pInstance : m_live)
        pInstance->Resync();
}

void ManagerImpl::QueueForDeletion(RenderObj* pInstance)
{
    BAS::ScopedLock lock(&g_ParticleRegistryLock);
    m_deletionList.push_back(pInstance);
}

// Each entry is deleted, so an instance may be queued only once. TakeLiveSnapshot and EmptyLiveSet
// call this while holding the same lock, which therefore has to be re-entrant.
void ManagerImpl::DeleteReleased()
{
    BAS::ScopedLock lock(&g_ParticleRegistryLock);
    for (RenderObj* pInstance : m_deletionList) {
        m_live.erase(pInstance);
        std::erase(m_placed, pInstance);
        delete pInstance;
    }
    m_deletionList.clear();
}

std::vector<RenderObj*> ManagerImpl::TakeLiveSnapshot()
{
    BAS::ScopedLock lock(&g_ParticleRegistryLock);
    DeleteReleased();
    // Returns a copy so the caller can let go of the registry lock before taking the particle
    // lock, as the lock order demands. Instances released afterwards stay allocated until the next
    // DeleteReleased.
    return std::vector<RenderObj*>(m_live.begin(), m_live.end());
}

void ManagerImpl::ReleaseFinishedPlaced()
{
    BAS::ScopedLock lock(&g_ParticleRegistryLock);
    std::erase_if(m_placed, [this](RenderObj* pInstance) {
        if (pInstance->GetActivity() != saFinished)
            return false;
        // Only queued here; the memory goes with the next DeleteReleased. Leaving the placed list
        // at the same time keeps a second call from queuing it again.
        m_deletionList.push_back(pInstance);
        return true;
    });
}

void ManagerImpl::DeleteAllInstances()
{
    BAS::ScopedLock lock(&g_ParticleRegistryLock);
    // A released instance may still be in the live set.
    for (RenderObj* pInstance : m_deletionList)
        m_live.erase(pInstance);
    for (RenderObj* pInstance : m_deletionList)
        delete pInstance;
    for (RenderObj* pInstance : m_live)
        delete pInstance;
    m_deletionList.clear();
    m_live.clear();
    // Placed instances are in the live set or the deletion list too, so this list is only cleared.
    m_placed.clear();
}

void ManagerImpl::EmptyLiveSet()
{
    BAS::ScopedLock lock(&g_ParticleRegistryLock);
    DeleteReleased();
    for (RenderObj* pInstance : m_placed) {
        m_live.erase(pInstance);
        delete pInstance;
    }
    m_placed.clear();
    // The remaining instances are forgotten, not deleted: their holders may still release them,
    // and DeleteReleased copes with an instance that has left the set.
    m_live.clear();
}

size_t ManagerImpl::GetLiveCount() const
{
    BAS::ScopedLock lock(&g_ParticleRegistryLock);
    return m_live.size();
}

bool ParticleSystemExists(BAS::StringKey name)
{
    return g_pParticleManager && g_pParticleManager->ParticleSystemExists(name);
}

void QueueForDeletion(RenderObj* pInstance)
{
    if (g_pParticleManager)
        g_pParticleManager->QueueForDeletion(pInstance);
    else
        delete pInstance;
}

void DeleteReleasedParticleSystems()
{
    if (g_pParticleManager)
        g_pParticleManager->DeleteReleased();
}

int32_t GetParticleDetail()
{
    return g_pParticleManager ? g_pParticleManager->GetParticleDetail() : 100;
}

void EmptyLiveParticleSystems()
{
    if (!g_pParticleManager)
        return;
    BAS::ScopedLock lock(&g_ParticleLock);
    g_pParticleManager->EmptyLiveSet();
}

void DestroyParticleManager()
{
    // Follows the lock order, since the destructor takes the registry lock. Deleting a null
    // pointer does nothing, so a second call is harmless.
    BAS::ScopedLock lock(&g_ParticleLock);
    delete g_pParticleManager;
}

} // namespace GFX::Particles
