/*
 * Loads the meshes, animations and materials of an entity state and holds the counted references.
 * The names used in messages are shared by the whole process and are set before loading. The
 * loaders are static: they choose a resource function by file extension, write to the reference
 * they are given and return whether it was filled.
 */
#include "GFX/Render/gfxStateRenderData.h"

#include <strings.h>

#include "GFX/Render/reGrannyAnim.h"
#include "GFX/Render/reGrannyMesh.h"
#include "GFX/Render/reMaterialCache.h"
#include "GFX/Render/reSkinMesh.h"
#include "GFX/Render/reStaticMesh.h"
#include "GFX/Render/reVertexMesh.h"

namespace GFX {

BAS::DebugCategory g_catEntityPrecacheDbg("EntityPrecacheDbg", BAS::dcfConsole);

namespace {

// Builds run on one thread at a time.
std::string s_strEntity;
std::string s_strState;

// The text after the last '.', or null without one.
const char* Extension(const std::string& strFile)
{
    // "body.old.skmsh" gives "skmsh". A name that ends in a dot gives an empty text, not null, so
    // the loaders report it as unknown and not as missing. The pointer leads into strFile and must
    // not outlive it.
    const size_t uDot = strFile.rfind('.');
    return uDot == std::string::npos ? nullptr : strFile.c_str() + uDot + 1;
}

// Letter case is ignored, so "SMSH" counts as "smsh".
bool Is(const char* szExtension, const char* szKind) { return strcasecmp(szExtension, szKind) == 0; }

} // namespace

void SetStateRenderDataNames(std::string strEntity, std::string strState)
{
    s_strEntity = std::move(strEntity);
    s_strState = std::move(strState);
}

StateRenderData::StateRenderData(int32_t nLevels)
    : m_pLevels(std::make_unique<StateMeshLevel[]>(static_cast<size_t>(nLevels))), m_nLevels(nLevels)
{
}

StateRenderData::~StateRenderData()
{
    // Without these two lines the members would go in reverse order of declaration, the animation
    // before the levels.
    m_pLevels.reset();
    m_pAnim = nullptr;
}

bool StateRenderData::LoadMesh(BAS::RCPtr<IMesh>& pMesh, const std::string& strFile, uint32_t uInstances,
                               bool bInstanced)
{
    const char* szExtension = Extension(strFile);
    if (!szExtension) {
        BAS_LOG(g_catEntityPrecacheDbg, "Entity '%s': mesh file '%s' for state '%s' has no extension!",
                s_strEntity.c_str(), strFile.c_str(), s_strState.c_str());
        return false;
    }
    // Loading into a local keeps the caller's mesh in place when anything below fails.
    BAS::RCPtr<IMesh> pLoaded;
    if (Is(szExtension, "smsh"))
        pLoaded = GetStaticMesh(strFile, bInstanced ? uInstances : 1);
    else if (Is(szExtension, "skmsh"))
        pLoaded = GetSkinMesh(strFile);
    else if (Is(szExtension, "vmsh"))
        pLoaded = GetVertexMesh(strFile);
    else if (Is(szExtension, "gr2"))
        pLoaded = LoadGrannyMesh(strFile, int32_t(bInstanced ? uInstances : 1));
    else
        BAS_LOG(g_catEntityPrecacheDbg, "Entity '%s': mesh file '%s' for state '%s' has unknown extension!",
                s_strEntity.c_str(), strFile.c_str(), s_strState.c_str());
    // An unknown extension arrives here too, with pLoaded still null.
    if (!pLoaded) return false;
    pMesh = pLoaded;
    return true;
}

bool StateRenderData::LoadAnimation(BAS::RCPtr<IRenderAnim>& pAnim, const std::string& strFile, const IMesh* pMesh)
{
    pAnim = nullptr;
    const char* szExtension = Extension(strFile);
    if (!szExtension) {
        BAS_LOG(g_catEntityPrecacheDbg, "Entity '%s': animation name '%s' for state '%s' has no extention!",
                s_strEntity.c_str(), strFile.c_str(), s_strState.c_str());
        return false;
    }
    if (Is(szExtension, "skanm"))
        pAnim = GetSkinAnim(strFile);
    else if (Is(szExtension, "vanm"))
        pAnim = GetVertexAnim(strFile, pMesh);
    else if (Is(szExtension, "gr2"))
        pAnim = LoadGrannyAnim(strFile);
    else
        BAS_LOG(g_catEntityPrecacheDbg, "Entity '%s': animation file '%s' for state '%s' has unknown extension!",
                s_strEntity.c_str(), strFile.c_str(), s_strState.c_str());
    if (!pAnim) return false;
    // Without a mesh the fit is not tested and the animation is returned as loaded. A mismatch
    // clears pAnim again, so that false goes with an empty reference.
    if (pMesh && !pAnim->IsCompatible(pMesh)) {
        BAS_LOG(g_catEntityPrecacheDbg, "Entity '%s': animation '%s' don't match its mesh!", s_strEntity.c_str(),
                strFile.c_str());
        pAnim = nullptr;
        return false;
    }
    return true;
}

bool StateRenderData::LoadMaterial(BAS::RCPtr<Material>& pMaterial, const std::string& strFile)
{
    MaterialCache::GetMaterialDeferred(pMaterial, strFile);
    return pMaterial != nullptr;
}

} // namespace GFX
