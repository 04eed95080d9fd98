#pragma once
// Static meshes ("smsh"): triangle lists that never deform, quantised into
// 24- or 32-byte GPU vertices. A mesh may hold several copies (instances) of
// its geometry in one vertex and index buffer, each vertex tagged with its
// copy's number, so one draw renders several placements; the copies of all
// instances together stay addressable by 16-bit indices. The loader can
// instead hand the raw geometry to a caller as CPU records.
#include <cstdint>
#include <string>

#include "GFX/Render/reGrassMeshCopy.h"
#include "GFX/Render/reMesh.h"
#include "GFX/Render/reMeshCaches.h"
#include "GFX/Render/reMeshBuffers.h"
#include "GFX/Render/reMeshFileReader.h"

namespace GFX {

inline constexpr uint32_t kStaticMeshMagic = 0x1037DF8Eu;
inline constexpr uint32_t kStaticMeshVersion = 3;

// The vertex formats: 1 normal, 2 tangent frame, 3 normal and a second
// texture-coordinate set, 5 tangent frame and a second set.
inline constexpr uint32_t kStaticFormatNormal = 1;
inline constexpr uint32_t kStaticFormatTangent = 2;
inline constexpr uint32_t kStaticFormatNormalUV2 = 3;
inline constexpr uint32_t kStaticFormatTangentUV2 = 5;

#pragma pack(push, 1)
// Formats 1 and 3.
struct StaticVertex24 {
    int16_t position[4];  // x, y, z, instance
    uint32_t uNormal;
    int16_t texCoords[4];  // u, v, then 1, 1 or the second u, v
    int16_t sway[2];
};
// Formats 2 and 5.
struct StaticVertex32 {
    int16_t position[4];   // x, y, z, first sway value
    int16_t texCoords[4];  // u, v, then 1, instance or the second u, v
    int16_t tangent[4];
    int16_t binormal[4];  // x, y, z, second sway value
};
#pragma pack(pop)
static_assert(sizeof(StaticVertex24) == 24 && sizeof(StaticVertex32) == 32);

class StaticMesh final : public IMesh {
public:
    StaticMesh() = default;
    ~StaticMesh() override;

    uint32_t GetType() const override { return kMeshStatic; }
    std::unique_ptr<IRenderObj> CreateRenderObj() const override;
    uint32_t GetInstanceCount() const override { return m_uInstances; }
    uint32_t GetVertexCount() const override { return m_uVertexCount; }
    uint32_t GetTriangleCount() const override { return m_uIndexCount / 3; }
    bool HasTangentFrame() const override { return m_bTangentFrame; }
    bool IsStatic() const override { return true; }

    // With a record the geometry goes there and no GPU buffer is made; the
    // record is written only when the load succeeds.
    bool Load(MeshFileReader& reader, const std::string& strName, GrassMeshCopy* pRecord);
    bool Load(MeshFileReader& reader, const std::string& strName) { return Load(reader, strName, nullptr); }

    const float* GetSphereCentre() const { return m_centre; }
    float GetSphereRadius() const { return m_fRadius; }
    const float* GetBoxMin() const { return m_boxMin; }
    const float* GetBoxMax() const { return m_boxMax; }
    const VertexBuffer& GetVertexBuffer() const { return m_vertices; }
    const IndexBuffer& GetIndexBuffer() const { return m_indices; }
    uint32_t GetIndexCount() const { return m_uIndexCount; }
    uint32_t GetFormat() const { return m_uFormat; }

private:
    float m_centre[3] = {};
    float m_fRadius = 0.0f;
    float m_boxMin[3] = {}, m_boxMax[3] = {};
    VertexBuffer m_vertices;
    IndexBuffer m_indices;
    uint32_t m_uVertexCount = 0, m_uIndexCount = 0;
    uint32_t m_uInstances = 1;
    uint32_t m_uFormat = 0;
    bool m_bTangentFrame = false;
    MeshBufferManagers m_managers;
};

class StaticMeshCache final : public MeshCache {
public:
    ~StaticMeshCache() override { Clear(); }
    bool LoadObject(const char* szPath, BAS::RCPtr<IMesh>& out, uint32_t uFlags) override;
    // Reads the file into the caller's record without caching anything; a
    // missing or refused file leaves the record untouched.
    bool LoadMeshData(const std::string& strName, GrassMeshCopy& record);
};

void InitStaticMeshModule(IDirect3DDevice9* pDevice, IVBManager* pVertices, IIBManager* pIndices);
void DoneStaticMeshModule();
// Null outside the module's life.
StaticMeshCache* GetStaticMeshCache();
// The 24-byte declaration, or with a normal map the 32-byte one.
IDirect3DVertexDeclaration9* GetStaticMeshDeclaration(bool bNormalMap);

// The count takes effect only when this call loads the file: a cached mesh
// comes back with the count it was loaded with.
BAS::RCPtr<IMesh> GetStaticMesh(const std::string& strName, uint32_t uInstances = 1);
bool LoadStaticMeshData(const std::string& strName, GrassMeshCopy& record);

} // namespace GFX
