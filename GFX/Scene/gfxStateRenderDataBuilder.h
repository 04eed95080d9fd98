#pragma once
// The one road to a state's render data: built on first use from the
// entity's description, the meshes shared by inheriting entities with each
// one's own animation, and error data in place of what cannot be loaded, so
// a broken entity shows instead of vanishing.
#include <cstdint>

#include "GFX/Render/gfxStateRenderData.h"

namespace TOK {
class Entity;
}

namespace GFX {

// Null when the entity has no such state.
StateRenderData* GetStateRenderData(TOK::Entity& entity, int32_t iState);

// Drops the state's own data with its meshes (and their animation) and
// materials from their caches where asked, so the next use builds it anew;
// nothing for a state the entity lacks or one without data. Model meshes
// stay cached.
void ReloadStateRenderData(TOK::Entity& entity, int32_t iState, bool bMeshes, bool bMaterials);

// Destroys the render data of every state of every entity, before the mesh
// modules and caches it holds go.
void ReleaseAllStateRenderData();

// One level with the error mesh and material; the animated kind also has
// the error animation.
void BuildErrorData(std::unique_ptr<StateRenderData>& pData, bool bStatic);

} // namespace GFX
