/*
 * Gives Lua three global functions that take a path under appdata/ and have the render engine
 * reload or unload what belongs to that file. Each gets its path from ReadReloadPath and does
 * nothing without a path or a render engine. The two entity functions visit every state of the
 * entities in g_entityTables and act through ReleaseRenderData, while the texture function calls
 * the engine directly. None of them returns a value to the script.
 */
#include "TOK/World/geEntityReload.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "BAS/Core/crString.h"
#include "TOK/App/appRenderEngine.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "lauxlib.h"

namespace TOK {
namespace {

constexpr char kPrefix[] = "appdata/";
// The terminating zero is not counted, so 8 characters are compared and cut off.
constexpr size_t kPrefixLength = sizeof(kPrefix) - 1;
// ".ent.xml" and ".reload" after the entity's name.
constexpr size_t kEntityReloadEnding = 15;

// The text after "appdata/" of the first of the two string arguments; null
// when the arguments do not fit (reported) or the path lies elsewhere.
const char* ReadReloadPath(lua_State* L)
{
    const char* szPath = nullptr;
    const char* szUnused = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szPath, szUnused)) return nullptr;
    if (std::strncmp(szPath, kPrefix, kPrefixLength) != 0) return nullptr;
    return szPath + kPrefixLength;
}

// The renderer's deferred deletions go first, so no render object is left
// pointing at render data about to be destroyed.
void ReleaseRenderData(Entity& entity, int32_t iState, bool bMeshes, bool bMaterials)
{
    g_pRenderEngine->CollectAll();
    g_pRenderEngine->ReloadEntityRenderData(entity, iState, bMeshes, bMaterials);
}

// Passing -1 to GetNextState asks for the first state, and -1 as the answer ends the walk. Names
// without an entity are passed over.
template <typename F>
void ForEachEntityState(F&& f)
{
    for (const BAS::StringKey& name : g_entityTables.m_entityNames) {
        Entity* pEntity = FindEntityByKey(name);
        if (!pEntity) continue;
        for (int32_t iState = pEntity->GetNextState(-1); iState != -1; iState = pEntity->GetNextState(iState))
            f(*pEntity, iState);
    }
}

// Ignores case, unlike the check of the appdata/ prefix.
bool SameFile(const std::string& strFile, const char* szPath) { return BAS::StrICmp(strFile.c_str(), szPath) == 0; }

int ReloadEntity(lua_State* L)
{
    const char* szPath = ReadReloadPath(L);
    if (!szPath || !g_pRenderEngine) return 0;
    const char* szDot = std::strrchr(szPath, '.');
    if (!szDot || std::strcmp(szDot + 1, "reload") != 0) return 0;
    const char* szSlash = std::strrchr(szPath, '/');
    const char* szFile = szSlash ? szSlash + 1 : szPath;
    const size_t nFile = std::strlen(szFile);
    if (nFile < kEntityReloadEnding) return 0;
    // For "tree.ent.xml.reload" the length is 19, so n is 4 and the first four letters, "tree",
    // are compared without case. Entities whose longer names begin that way match too.
    const size_t n = nFile - kEntityReloadEnding;
    ForEachEntityState([&](Entity& entity, int32_t iState) {
        if (strncasecmp(entity.m_name.c_str(), szFile, n) == 0) ReleaseRenderData(entity, iState, true, true);
    });
    return 0;
}

int ReloadEntityComponent(lua_State* L)
{
    const char* szPath = ReadReloadPath(L);
    if (!szPath || !g_pRenderEngine) return 0;
    ForEachEntityState([&](Entity& entity, int32_t iState) {
        if (const EntityState* pLogical = entity.GetState(iState, false); pLogical && SameFile(pLogical->m_animFile, szPath))
            ReleaseRenderData(entity, iState, true, true);
        const EntityState* pGeometry = entity.GetState(iState, true);
        if (!pGeometry) return;
        for (int32_t i = 0; i < pGeometry->m_nMeshes; ++i) {
            const EntityStateMesh& mesh = pGeometry->m_pMeshes[i];
            const bool bMesh = SameFile(mesh.m_file, szPath);
            bool bMaterial = false;
            // The assignment inside the condition is intended: bMaterial keeps the result, and the
            // loop stops at the first match.
            for (const EntityMaterialRef& material : mesh.m_materials)
                if ((bMaterial = SameFile(material.m_file, szPath))) break;
            if (bMesh || bMaterial) ReleaseRenderData(entity, iState, bMesh, bMaterial);
        }
    });
    return 0;
}

int ReloadTexture(lua_State* L)
{
    const char* szPath = ReadReloadPath(L);
    if (!szPath || !g_pRenderEngine) return 0;
    // A loaded image is handled by invalidating the images as a whole; only other paths are looked
    // up as textures.
    if (g_pRenderEngine->IsImageLoaded(szPath)) {
        g_pRenderEngine->InvalidateImages();
        return 0;
    }
    if (*szPath != '\0') {
        const int32_t iTexture = g_pRenderEngine->FindTextureId(szPath);
        if (iTexture != -1) g_pRenderEngine->UnloadTexture(iTexture);
    }
    return 0;
}

const luaL_Reg kReloadFunctions[] = {
    {"ReloadEntity", ReloadEntity},
    {"ReloadTexture", ReloadTexture},
    {"ReloadEntityComponent", ReloadEntityComponent},
    {nullptr, nullptr},
};

} // namespace

void RegisterReloadScriptFunctions(lua_State* L)
{
    // With a null library name luaL_register fills the table on top of the stack, here the
    // globals. The pop afterwards leaves the stack as it was.
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    luaL_register(L, nullptr, kReloadFunctions);
    lua_pop(L, 1);
}

} // namespace TOK
