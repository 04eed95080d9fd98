/*
 * Spreads asset loading over many short steps. SubmitPrecacheQuant is the gate: it runs a quantum
 * at once or, while the shared PrecacheCache is active, queues it there for Step to run in
 * submission order. ProgressivePrecache works through the names read by LoadPrecacheList, and its
 * entities take the same road through the installed builder. Without a builder, entity precaching
 * loads nothing.
 */
#include "GFX/Render/rePrecache.h"

#include <algorithm>

#include "BAS/Core/crDebug.h"
#include "BAS/Data/dtIni.h"
#include "BAS/Files/fsGlobal.h"
#include "GFX/Render/reGpuClass.h"
#include "GFX/Render/reShaderCache.h"
#include "GFX/Textures/reTextureManager.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"

namespace GFX {

namespace {

StateRenderDataBuilder s_pfnBuilder = nullptr;

// The values of a section's keys in the store's order.
std::deque<std::string> SectionValues(BAS::IIni& ini, const char* szSection)
{
    std::deque<std::string> values;
    if (!ini.HasSection(szSection)) return values;
    const BAS::RCPtr<BAS::IIni::IEnum> pKeys = ini.EnumKeys(szSection);
    while (pKeys && pKeys->Next())
        if (const char* szValue = ini.Get(szSection, pKeys->Name())) values.emplace_back(szValue);
    return values;
}

} // namespace

bool MeshPrecacheQuant::Run()
{
    StateMeshLevel& level = m_data.m_pLevels[m_iLevel];
    // The count is read when the quantum runs, so a material not loaded by then counts as 1. The
    // limit is raised to at least 1 because std::clamp needs a high bound no lower than its low
    // one: a count of 32 under a limit of 16 gives 16, a count of 0 gives 1.
    int32_t iInstances = 1;
    if (!level.m_materials.empty() && level.m_materials.front().m_pMaterial)
        iInstances = level.m_materials.front().m_pMaterial->m_iInstances;
    iInstances = std::clamp(iInstances, 1, std::max(GetInstanceLimit(), 1));
    return StateRenderData::LoadMesh(level.m_pMesh, m_strFile, static_cast<uint32_t>(iInstances), m_bInstanced);
}

bool ShaderPrecacheQuant::Run()
{
    StateMeshLevel& level = m_data.m_pLevels[m_iLevel];
    if (m_uMaterial >= level.m_materials.size()) return true;
    Material* pMaterial = level.m_materials[m_uMaterial].m_pMaterial.Get();
    if (!pMaterial) return true;
    // The mesh is looked up only now, so it must be loaded before this quantum runs for its own
    // way to be tried.
    if (!level.m_pMesh || !level.m_pMesh->PrepareShaders(pMaterial)) pMaterial->SetShaders(pMaterial->m_strShaderName);
    return true;
}

void PrecacheCache::Begin()
{
    // Set before the pass: the quanta submitted below would otherwise run at once inside Begin
    // instead of waiting for Step.
    m_bActive = true;
    for (const BAS::StringKey& name : TOK::g_entityTables.m_entityNames)
        if (TOK::Entity* pEntity = TOK::FindEntityByKey(name)) PrecacheEntityStates(*pEntity);
}

void PrecacheCache::Step()
{
    if (m_quanta.empty()) return;
    std::unique_ptr<IPrecacheQuant> pQuant = std::move(m_quanta.front());
    // Taken off the queue before it runs, so a quantum submitted meanwhile simply joins the end.
    // The result of Run is dropped; a failed load does not stop the rest.
    m_quanta.pop_front();
    pQuant->Run();
}

void PrecacheCache::Reset()
{
    m_quanta.clear();
    m_bActive = false;
}

PrecacheCache& GetPrecacheCache()
{
    static PrecacheCache s_cache;
    return s_cache;
}

bool SubmitPrecacheQuant(std::unique_ptr<IPrecacheQuant> pQuant)
{
    PrecacheCache& cache = GetPrecacheCache();
    if (!cache.IsActive()) return pQuant->Run();
    cache.Add(std::move(pQuant));
    return true;
}

void SetStateRenderDataBuilder(StateRenderDataBuilder pfnBuilder) { s_pfnBuilder = pfnBuilder; }

void PrecacheEntityStates(TOK::Entity& entity)
{
    if (!s_pfnBuilder) return;
    for (int32_t iState = entity.GetNextState(-1); iState != -1; iState = entity.GetNextState(iState))
        s_pfnBuilder(entity, iState);
}

void ProgressivePrecache::Step()
{
    // One item a call, and a list is started only when the ones before it are empty: shaders, then
    // entities, then textures. An item is removed even when its manager is null, so the lists
    // still run out.
    if (!m_shaders.empty()) {
        if (g_pShaderCache) g_pShaderCache->GetShader(m_shaders.front());
        m_shaders.pop_front();
    } else if (!m_entities.empty()) {
        PrecacheEntity(m_entities.front());
        m_entities.pop_front();
    } else if (!m_textures.empty()) {
        if (g_pTextureManager) g_pTextureManager->FindOrAddTexture(m_textures.front().c_str(), TextureKind::Dynamic);
        m_textures.pop_front();
    }
}

void ProgressivePrecache::PrecacheEntity(const std::string& strName)
{
    const BAS::StringKey name(strName.c_str());
    TOK::Entity* pEntity = name.IsEmpty() ? nullptr : TOK::FindEntityByKey(name);
    if (!pEntity) {
        BAS_LOG(BAS::g_catDebug, "Unable to precache entity %s!", strName.c_str());
        return;
    }
    BAS_LOG(BAS::g_catDebug, "Precaching entity %s...", strName.c_str());
    PrecacheEntityStates(*pEntity);
}

std::unique_ptr<ProgressivePrecache> LoadPrecacheList()
{
    static constexpr char kList[] = "data/precache.ini";
    const bool bExists = BAS::FSExists(kList);
    // A missing file gives an empty store, and so an empty list with no error logged.
    const BAS::RCPtr<BAS::IIni> pIni = bExists ? BAS::LoadIniFile(kList) : BAS::CreateIni();
    auto pList = std::make_unique<ProgressivePrecache>(SectionValues(*pIni, "Shaders"), SectionValues(*pIni, "Entity"),
                                                       SectionValues(*pIni, "Textures"));
    // A damaged list reads as one that names nothing: say so rather than load slower unseen.
    if (bExists && pList->IsDone())
        BAS_LOG_ERROR(BAS::g_catDebug, "%s names nothing under [Shaders], [Entity] or [Textures]; nothing is precached",
                      kList);
    return pList;
}

} // namespace GFX
