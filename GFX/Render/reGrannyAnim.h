#pragma once
// Animations of the model runtime, one per file, shared by file name. The
// runtime's file stays with the animation, for controls play straight from it.
#include <cstdint>
#include <string>

#include "BAS/Files/blk.h"
#include "GFX/Render/reMesh.h"
#include "GFX/Render/reMeshCaches.h"
#include "Platform/Models/Granny.h"

namespace GFX {

class GrannyAnim final : public IRenderAnim {
public:
    GrannyAnim() = default;
    ~GrannyAnim() override;

    uint32_t GetType() const override { return kMeshGranny; }
    bool IsCompatible(const IMesh* pMesh) const override { return pMesh && pMesh->GetType() == kMeshGranny; }

    // False when the file cannot be read, is refused or holds no animation;
    // of several, the first plays.
    bool Load(const BAS::RCPtr<BAS::IBlock>& pBlock, const std::string& strName);

    const granny_animation* GetGrannyAnimation() const { return m_pAnimation; }

private:
    granny_file* m_pFile = nullptr;
    const granny_animation* m_pAnimation = nullptr;
};

// Animation templates are kept while the cache lives.
class GrannyAnimCache final : public RenderAnimCache {
public:
    ~GrannyAnimCache() override { Clear(); }
    // The flags are not used.
    bool LoadObject(const char* szPath, BAS::RCPtr<IRenderAnim>& out, uint32_t uFlags) override;
};

// Made and dropped with the model meshes' module.
void CreateGrannyAnimCache();
void DestroyGrannyAnimCache();
// Null outside the module's life.
GrannyAnimCache* GetGrannyAnimCache();

// Null when the animation cannot be loaded.
BAS::RCPtr<IRenderAnim> LoadGrannyAnim(const std::string& strName);

} // namespace GFX
