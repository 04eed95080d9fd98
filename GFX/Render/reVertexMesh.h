#pragma once
// Vertex-animated meshes ("vmsh") and their animations ("vanm"). The mesh
// holds what every frame shares: texture coordinates and indices. The
// animation holds every vertex of every frame and turns them at load into
// one vertex buffer of segments, each pairing two consecutive frames for the
// vertex shader to blend; as those vertices carry the mesh's texture
// coordinates, an animation is loaded against one mesh and must have its
// vertex count.
#include <cstdint>
#include <string>
#include <vector>

#include "GFX/Render/reCommonMeshData.h"
#include "GFX/Render/reMesh.h"
#include "GFX/Render/reMeshBuffers.h"
#include "GFX/Render/reMeshCaches.h"
#include "GFX/Render/reMeshFileReader.h"

namespace GFX {

inline constexpr uint32_t kVertexMeshMagic = 0x56AB2007u;
inline constexpr uint32_t kVertexAnimMagic = 0x667349A0u;

#pragma pack(push, 1)
struct TweenVertex {
    int16_t position0[4];  // x, y, z, 1 in the segment's first frame
    int16_t position1[4];  // and in its second
    uint32_t uNormal0, uNormal1;
    int16_t texCoords[4];  // u, v, 1, 1
};
#pragma pack(pop)
static_assert(sizeof(TweenVertex) == 32);

class VertexMesh final : public IMesh {
public:
    ~VertexMesh() override;

    uint32_t GetType() const override { return kMeshVertexAnimated; }
    std::unique_ptr<IRenderObj> CreateRenderObj() const override;
    uint32_t GetVertexCount() const override { return m_uVertexCount; }
    uint32_t GetTriangleCount() const override { return m_uIndexCount / 3; }
    bool IsStatic() const override { return false; }

    bool Load(MeshFileReader& reader, const std::string& strName);

    const std::vector<Float2>& GetTexCoords() const { return m_texCoords; }
    uint32_t GetIndexCount() const { return m_uIndexCount; }
    const IndexBuffer& GetIndexBuffer() const { return m_indices; }

private:
    std::vector<Float2> m_texCoords;
    uint32_t m_uVertexCount = 0, m_uIndexCount = 0;
    IndexBuffer m_indices;
    MeshBufferManagers m_managers;
};

class VertexMeshAnim final : public IRenderAnim {
public:
    ~VertexMeshAnim() override;

    uint32_t GetType() const override { return kMeshVertexAnimated; }
    // An animation is bound to the mesh it was loaded against.
    bool IsCompatible(const IMesh*) const override { return true; }

    // Against the module's current mesh; false without one.
    bool Load(MeshFileReader& reader, const std::string& strName);

    bool IsLooped() const { return m_bLooped; }
    uint32_t GetVertexCount() const { return m_uVertexCount; }
    uint32_t GetFrameCount() const { return m_uFrameCount; }
    const float* GetSphereCentre() const { return m_centre; }
    float GetSphereRadius() const { return m_fRadius; }
    // F - 1 segments of V vertices.
    const VertexBuffer& GetVertexBuffer() const { return m_vertices; }

private:
    bool m_bLooped = false;
    uint32_t m_uVertexCount = 0, m_uFrameCount = 0;
    float m_centre[3] = {};
    float m_fRadius = 0.0f;
    VertexBuffer m_vertices;
    MeshBufferManagers m_managers;
};

class VertexMeshCache final : public MeshCache {
public:
    ~VertexMeshCache() override { Clear(); }
    bool LoadObject(const char* szPath, BAS::RCPtr<IMesh>& out, uint32_t uFlags) override;
};

class VertexAnimCache final : public CountingAnimCache {
public:
    ~VertexAnimCache() override { Clear(); }
    bool LoadObject(const char* szPath, BAS::RCPtr<IRenderAnim>& out, uint32_t uFlags) override;
};

// A second set-up while the module lives raises "[Load error]
// VertexMeshFactory is singleton" while "GFX" is enabled, and otherwise replaces it.
void InitVertexMeshModule(IDirect3DDevice9* pDevice, IVBManager* pVertices, IIBManager* pIndices);
void DoneVertexMeshModule();
VertexMeshCache* GetVertexMeshCache();
VertexAnimCache* GetVertexAnimCache();
IDirect3DVertexDeclaration9* GetVertexMeshDeclaration();

BAS::RCPtr<IMesh> GetVertexMesh(const std::string& strName);
void ReleaseVertexMesh(BAS::RCPtr<IMesh>& pMesh);
// Null unless the mesh is vertex-animated. The pairing matters only when this
// call loads the file: a cached animation comes back as it was built.
BAS::RCPtr<IRenderAnim> GetVertexAnim(const std::string& strName, const IMesh* pMesh);

} // namespace GFX
