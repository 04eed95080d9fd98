#pragma once
// Precaching: loading a state's meshes, animation, materials and shaders is
// cut into quanta. Outside the loading screen a submitted quantum runs at
// once, so first use and precaching share one road; while the precache
// cache is active (a loading-screen step) quanta wait in it and run one per
// step. Precaching an entity builds each of its states through the state
// render data builder.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "BAS/Core/crProgressiveLoad.h"
#include "BAS/Core/crRefCount.h"
#include "GFX/Render/gfxStateRenderData.h"

namespace TOK {
class Entity;
}

namespace GFX {

class IPrecacheQuant {
public:
    virtual ~IPrecacheQuant() = default;
    virtual bool Run() = 0;
};

// Loads the level's mesh; the instance count is the level's first
// material's, 1 without one, and never above the instance limit.
class MeshPrecacheQuant final : public IPrecacheQuant {
public:
    MeshPrecacheQuant(std::string strFile, StateRenderData& data, int32_t iLevel, bool bInstanced)
        : m_strFile(std::move(strFile)), m_data(data), m_iLevel(iLevel), m_bInstanced(bInstanced)
    {
    }
    bool Run() override;

private:
    std::string m_strFile;
    StateRenderData& m_data;
    int32_t m_iLevel;
    bool m_bInstanced;
};

// Loads the state's animation, checked against the mesh its first level
// holds (if any). The mesh is read when the quantum runs: while precaching,
// the mesh's own quantum has only then loaded it, and a vertex animation is
// built against that mesh.
class AnimPrecacheQuant final : public IPrecacheQuant {
public:
    AnimPrecacheQuant(std::string strFile, StateRenderData& data) : m_strFile(std::move(strFile)), m_data(data) {}
    bool Run() override
    {
        const IMesh* pMesh = m_data.m_nLevels > 0 ? m_data.m_pLevels[0].m_pMesh.Get() : nullptr;
        return StateRenderData::LoadAnimation(m_data.m_pAnim, m_strFile, pMesh);
    }

private:
    std::string m_strFile;
    StateRenderData& m_data;
};

// Fetches the material without its shader variants.
class MaterialPrecacheQuant final : public IPrecacheQuant {
public:
    MaterialPrecacheQuant(std::string strFile, BAS::RCPtr<Material>& pMaterial)
        : m_strFile(std::move(strFile)), m_pMaterial(pMaterial)
    {
    }
    bool Run() override { return StateRenderData::LoadMaterial(m_pMaterial, m_strFile); }

private:
    std::string m_strFile;
    BAS::RCPtr<Material>& m_pMaterial;
};

// Gives a level's material its shader variants: the mesh's own way first,
// else from the material's shader name. Always succeeds.
class ShaderPrecacheQuant final : public IPrecacheQuant {
public:
    ShaderPrecacheQuant(StateRenderData& data, int32_t iLevel, size_t uMaterial)
        : m_data(data), m_iLevel(iLevel), m_uMaterial(uMaterial)
    {
    }
    bool Run() override;

private:
    StateRenderData& m_data;
    int32_t m_iLevel;
    size_t m_uMaterial;
};

// The loading-screen step that collects quanta. Begin activates it and runs
// the pass over every entity's states, which submits their quanta.
class PrecacheCache final : public BAS::IProgressiveLoad {
public:
    void Begin() override;
    void Step() override;
    bool IsDone() override { return m_quanta.empty(); }
    void End() override { m_bActive = false; }

    bool IsActive() const { return m_bActive; }
    void Add(std::unique_ptr<IPrecacheQuant> pQuant) { m_quanta.push_back(std::move(pQuant)); }
    size_t GetCount() const { return m_quanta.size(); }
    // For tests: inactive and empty, without running what waits.
    void Reset();

private:
    std::deque<std::unique_ptr<IPrecacheQuant>> m_quanta;
    bool m_bActive = false;
};

PrecacheCache& GetPrecacheCache();

// Runs the quantum at once and answers its result, or while the precache
// cache is active queues it and answers true.
bool SubmitPrecacheQuant(std::unique_ptr<IPrecacheQuant> pQuant);

// The state render data builder, which fetches or builds a state's data and
// so submits its quanta; installed by the scene renderer, none until then.
using StateRenderDataBuilder = void (*)(TOK::Entity& entity, int32_t iState);
void SetStateRenderDataBuilder(StateRenderDataBuilder pfnBuilder);
// Every state of the entity, in index order, through the builder.
void PrecacheEntityStates(TOK::Entity& entity);

} // namespace GFX
