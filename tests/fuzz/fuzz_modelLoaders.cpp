// Bytes as a model file through both loaders: a model that loads draws
// inside its buffers, and its render object, playing the file's own
// animation where it has one, cross-fades, samples and binds every mesh to
// bones of its skeleton; the run leaves no resource behind.
#include "GFX/Render/reGrannyRenderObj.h"
#include "tests/fuzz/FuzzMeshFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > (1u << 20)) return 0;
    FuzzMeshRun run;
    FuzzMeshRun::Write("f.gr2", pData, uSize);
    BAS::RCPtr<GFX::IRenderAnim> pAnim = GFX::LoadGrannyAnim("f.gr2");
    BAS::RCPtr<GFX::IMesh> pMesh = GFX::LoadGrannyMesh("f.gr2", int32_t(1 + uSize % 3));
    if (!pMesh) return 0;
    const auto& mesh = static_cast<const GFX::GrannyMesh&>(*pMesh);
    for (const auto& pRecord : mesh.GetRecords())
        FuzzMeshRun::CheckDrawable(pRecord->indices, uint32_t(pRecord->iVertexCount) * mesh.GetInstanceCount());
    BAS::RCPtr<GFX::Material> pMaterial(new GFX::Material);
    pMaterial->MakeSubMaterials(2);
    GFX::GrannyRenderObj obj;
    obj.SetMesh(pMesh);
    obj.SetMaterial(pMaterial);
    obj.SetAnim(pAnim, 0, 0, 0);
    obj.SetAnim(nullptr, 0, 0, 0);
    obj.SetAnim(pAnim, 10, 5, 200);
    for (uint32_t uTime : {0u, 100u, 250u, 100000u}) {
        obj.AdvanceTime(uTime);
        obj.PrepareRender();
    }
    for (uint32_t i = 0; i < obj.GetOpCount(); ++i) {
        const auto& op = static_cast<const GFX::GrannyRenderObj::RenderOp&>(*obj.GetOp(i));
        if (!op.GetMaterial()) __builtin_trap();
        if (!op.GetBinding()) continue;
        const int32_t n = GrannyGetMeshBindingBoneCount(op.GetBinding());
        if (n > int32_t(GFX::kGrannyMaxBones)) __builtin_trap();
        const granny_int32* pBones = GrannyGetMeshBindingToBoneIndices(op.GetBinding());
        for (int32_t k = 0; k < n; ++k)
            if (pBones[k] < 0 || pBones[k] >= obj.GetBoneCount()) __builtin_trap();
    }
    return 0;
}
