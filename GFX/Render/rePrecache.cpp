#include "GFX/Render/rePrecache.h"

#include <algorithm>

#include "GFX/Device/reGpuClass.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"

namespace GFX {

namespace {

StateRenderDataBuilder s_pfnBuilder = nullptr;

} // namespace

bool MeshPrecacheQuant::Run()
{
    StateMeshLevel& level = m_data.m_pLevels[m_iLevel];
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
    if (!level.m_pMesh || !level.m_pMesh->PrepareShaders(pMaterial)) pMaterial->SetShaders(pMaterial->m_strShaderName);
    return true;
}

void PrecacheCache::Begin()
{
    m_bActive = true;
    for (const BAS::StringKey& name : TOK::g_entityTables.m_entityNames)
        if (TOK::Entity* pEntity = TOK::FindEntityByKey(name)) PrecacheEntityStates(*pEntity);
}

void PrecacheCache::Step()
{
    if (m_quanta.empty()) return;
    std::unique_ptr<IPrecacheQuant> pQuant = std::move(m_quanta.front());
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

} // namespace GFX
