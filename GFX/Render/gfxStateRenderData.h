#pragma once
// What the renderer keeps in an entity state's render-data slot: one record
// per mesh level with the level's mesh and materials, and the state's
// animation. Everything held is a counted reference into the resource
// caches, so destroying the object gives each back. The loaders pick a mesh
// or animation kind by the file's extension and report in
// "EntityPrecacheDbg", naming the entity and state being built.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crRefCount.h"
#include "BAS/Core/crStringKey.h"
#include "GFX/Render/reMaterial.h"
#include "GFX/Render/reMesh.h"
#include "TOK/World/geEntity.h"

namespace GFX {

// Enabled and echoed to the console from the start.
extern BAS::DebugCategory g_catEntityPrecacheDbg;

struct StateMaterialEntry {
    // The name under which the mesh refers to the material.
    BAS::StringKey m_id;
    BAS::RCPtr<Material> m_pMaterial;
};

// Members go in reverse order, so the materials are given back before the mesh.
struct StateMeshLevel {
    int32_t m_iLod = 0;
    BAS::RCPtr<IMesh> m_pMesh;
    std::vector<StateMaterialEntry> m_materials;
    // Metres from which this level is drawn.
    uint32_t m_uSwitchDistance = 0;
};

class StateRenderData final : public TOK::Entity::StateRenderData {
public:
    StateRenderData() = default;
    // One zeroed record per level.
    explicit StateRenderData(int32_t nLevels);
    // The levels first, then the animation.
    ~StateRenderData() override;

    // False, M as it was, when the name has no extension, the extension is
    // not a mesh kind's, or the file does not load. The instance count
    // reaches a static mesh only when instanced.
    static bool LoadMesh(BAS::RCPtr<IMesh>& pMesh, const std::string& strFile, uint32_t uInstances, bool bInstanced);
    // A is released first; false and A empty when nothing loads or the
    // animation does not fit the mesh (when one is given).
    static bool LoadAnimation(BAS::RCPtr<IRenderAnim>& pAnim, const std::string& strFile, const IMesh* pMesh);
    // Through the material cache, its shader variants left to precaching.
    static bool LoadMaterial(BAS::RCPtr<Material>& pMaterial, const std::string& strFile);

    std::unique_ptr<StateMeshLevel[]> m_pLevels;
    int32_t m_nLevels = 0;
    BAS::RCPtr<IRenderAnim> m_pAnim;
    // Stands in for a state whose resources could not be loaded.
    bool m_bErrorMesh = false;
};

// The entity and state named by the loaders' messages; the builder sets
// them before it loads. Empty texts until then.
void SetStateRenderDataNames(std::string strEntity, std::string strState);

} // namespace GFX
