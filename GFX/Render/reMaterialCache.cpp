/*
 * Loads material files into shared materials, with a file-wide switch deciding whether shader
 * variants are built at once. Each getter sets the switch before asking the cache, and LoadObject
 * reads it.
 */
#include "GFX/Render/reMaterialCache.h"

#include "GFX/Render/reMaterialPersist.h"

namespace GFX {

MaterialCache* g_pMaterialCache = nullptr;

namespace {

// Set by the deferred getter; material files load on one thread at a time.
bool s_bDeferVariants = false;

} // namespace

void ResetMaterialDeferredSwitch() { s_bDeferVariants = false; }

bool MaterialCache::LoadObject(const char* szPath, BAS::RCPtr<Material>& out, uint32_t)
{
    MaterialPersist record;
    if (!MaterialPersist::LoadFile(szPath, record)) return false;
    BAS::RCPtr<Material> pMaterial = new Material();
    pMaterial->InitFromRecord(record);
    // A deferred material has no variant names yet, so GetShader answers null for it until
    // SetShaders runs.
    if (!s_bDeferVariants) pMaterial->SetShaders(pMaterial->m_strShaderName);
    out = pMaterial;
    return true;
}

void MaterialCache::GetMaterial(BAS::RCPtr<Material>& out, const std::string& strName)
{
    s_bDeferVariants = false;
    out = Get(strName);
}

void MaterialCache::GetMaterialDeferred(BAS::RCPtr<Material>& out, const std::string& strName)
{
    s_bDeferVariants = true;
    out = g_pMaterialCache ? g_pMaterialCache->Get(strName) : nullptr;
}

} // namespace GFX
