#pragma once
// The material cache: each material file read once and its material shared.
// A material normally gets its shader variants as it loads; one fetched
// for entity render data defers them, and precaching builds them later, so
// loading a world compiles no shader it may never draw.
#include <string>

#include "GFX/Render/reMaterial.h"
#include "GFX/Util/crResCache.h"

namespace GFX {

class MaterialCache : public ResCache<Material> {
public:
    MaterialCache() = default;
    ~MaterialCache() override { Clear(); }

    // False, out untouched, for a file that is missing or cannot be parsed.
    bool LoadObject(const char* szPath, BAS::RCPtr<Material>& out, uint32_t uFlags) override;
    void ReleaseObject(BAS::RCPtr<Material>& p) override { p = nullptr; }
    uint32_t GetRefCount(const BAS::RCPtr<Material>& p) override { return p ? uint32_t(p->GetRefCount()) : 0; }

    // Null when the material cannot be loaded. Clears the deferred-variants switch.
    void GetMaterial(BAS::RCPtr<Material>& out, const std::string& strName);
    // The same on the engine's material cache, but a material loaded here
    // has no variants until SetShaders; the switch stays set until the next
    // GetMaterial. A material cached already comes as it is.
    static void GetMaterialDeferred(BAS::RCPtr<Material>& out, const std::string& strName);
};

// The engine's material cache, null while there is none.
extern MaterialCache* g_pMaterialCache;

// Clears the deferred-variants switch.
void ResetMaterialDeferredSwitch();

} // namespace GFX
