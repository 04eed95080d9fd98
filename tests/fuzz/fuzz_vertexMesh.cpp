// Bytes as a vertex-animated mesh file: a mesh that loads keeps a texture
// coordinate per vertex and draws inside them.
#include "tests/fuzz/FuzzMeshFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > (1u << 20)) return 0;
    FuzzMeshRun run;
    FuzzMeshRun::Write("f.vmsh", pData, uSize);
    BAS::RCPtr<GFX::IMesh> pMesh = FuzzMeshRun::Guarded([] { return GFX::GetVertexMesh("f.vmsh"); });
    if (!pMesh) return 0;
    const auto& mesh = static_cast<const GFX::VertexMesh&>(*pMesh);
    if (mesh.GetTexCoords().size() != mesh.GetVertexCount()) __builtin_trap();
    FuzzMeshRun::CheckDrawable(mesh.GetIndexBuffer(), mesh.GetVertexCount());
    return 0;
}
