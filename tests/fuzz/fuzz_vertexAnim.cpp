// Bytes as a vertex animation, loaded against a mesh of as many vertices as
// the first byte says: an animation that loads has the mesh's vertex count
// and F - 1 segments of it, and animates and draws the mesh.
#include <vector>

#include "tests/fuzz/FuzzMeshFile.h"

namespace {

void WriteMesh(uint32_t uVertices)
{
    std::vector<uint8_t> bytes(16 + 8 * uVertices, 0);
    const uint32_t header[4] = {GFX::kVertexMeshMagic, 1, uVertices, 0};
    std::memcpy(bytes.data(), header, sizeof header);
    FuzzMeshRun::Write("m.vmsh", bytes.data(), bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize < 1 || uSize > (1u << 20)) return 0;
    FuzzMeshRun run;
    WriteMesh(pData[0]);
    FuzzMeshRun::Write("f.vanm", pData + 1, uSize - 1);
    BAS::RCPtr<GFX::IMesh> pMesh = GFX::GetVertexMesh("m.vmsh");
    if (!pMesh) __builtin_trap();
    BAS::RCPtr<GFX::IRenderAnim> pAnim =
        FuzzMeshRun::Guarded([&] { return GFX::GetVertexAnim("f.vanm", pMesh.Get()); });
    if (!pAnim) return 0;
    const auto& anim = static_cast<const GFX::VertexMeshAnim&>(*pAnim);
    if (anim.GetVertexCount() != pMesh->GetVertexCount() || anim.GetFrameCount() < 2) __builtin_trap();
    FuzzMeshRun::CheckRange(anim.GetVertexBuffer(), uint64_t(anim.GetFrameCount() - 1) * anim.GetVertexCount(), 32);
    run.Draw(pMesh, "VertexAnim.fx", pAnim);
    return 0;
}
