#pragma once
// Models of the skeletal-model runtime converted once, at load time, into
// the engine's compact vertex formats: every mesh of the model gets its own
// vertex and 16-bit index buffer, positions quantised over the model's box.
// The runtime's file is kept only while some mesh is skinned, for the
// animated render object instantiates the model and its skeleton.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BAS/Core/crStringKey.h"
#include "BAS/Files/blk.h"
#include "GFX/Device/reIndexBuffer.h"
#include "GFX/Device/reVertexBuffer.h"
#include "GFX/Render/reGrassMeshCopy.h"
#include "GFX/Render/reMesh.h"
#include "GFX/Render/reMeshBuffers.h"
#include "GFX/Render/reMeshCaches.h"
#include "Platform/Models/Granny.h"

namespace GFX {

class Material;

// Load flags: bit 0 keeps CPU copies of vertices and indices, bit 1 makes the GPU buffers.
inline constexpr uint32_t kGrannyLoadCpuCopies = 0x1;
inline constexpr uint32_t kGrannyLoadGpuBuffers = 0x2;
inline constexpr uint32_t kGrannyMaxMeshes = 64;
// The shared local pose and the bone palette hold no more.
inline constexpr uint32_t kGrannyMaxBones = 128;
// Every instance copy must stay reachable by 16-bit indices.
inline constexpr uint32_t kGrannyMaxInstancedVertices = 65536;

struct GrannyMeshRecord {
    VertexBuffer vertices;
    IndexBuffer indices;
    std::vector<uint8_t> cpuVertices;   // the model-file vertices once per instance
    std::vector<uint16_t> cpuIndices;   // of all instances
    std::vector<BAS::StringKey> boneBindingNames;  // lower-cased
    int32_t iVertexCount = 0;  // one instance
    int32_t iIndexCount = 0;   // one instance
    int32_t iBoneBindingCount = 0;
    int32_t iFormat = -1;
    IDirect3DVertexDeclaration9* pDecl = nullptr;
    int32_t iMaxBonesPerVertex = 0;
    int32_t iMaterialIndex = 0;
    int32_t iWind = 0;
};

class GrannyMesh final : public IMesh {
public:
    GrannyMesh() = default;
    ~GrannyMesh() override;

    uint32_t GetType() const override { return kMeshGranny; }
    uint32_t GetInstanceCount() const override { return static_cast<uint32_t>(m_iInstances); }
    uint32_t GetVertexCount() const override { return static_cast<uint32_t>(m_iTotalVertices); }
    uint32_t GetTriangleCount() const override { return static_cast<uint32_t>(m_iTotalTriangles); }
    bool IsStatic() const override { return m_boneNames.empty(); }

    // False, with the reason in "GrMesh", when the file cannot be read or
    // is refused; the mesh is then empty again and nothing it queued stays.
    bool Load(const BAS::RCPtr<BAS::IBlock>& pBlock, const std::string& strName, uint32_t uLoadFlags,
              int32_t iInstances);
    // Names the shader variants of the material, or of its sub-material,
    // that each mesh draws with, unless it has names already.
    bool PrepareShaders(Material* pMaterial) override;
    std::unique_ptr<IRenderObj> CreateRenderObj() const override;
    // The record's material index 0 draws with the material, n with its
    // sub-material n - 1; an index past them with the material itself, said
    // once for the mesh.
    Material& MaterialOf(const GrannyMeshRecord& record, Material& material) const;

    const std::vector<std::unique_ptr<GrannyMeshRecord>>& GetRecords() const { return m_records; }
    int32_t GetBoneCount() const { return m_iBoneCount; }
    const std::vector<BAS::StringKey>& GetBoneNames() const { return m_boneNames; }
    // Centre x, y, z and radius.
    const float* GetSphere() const { return m_sphere; }
    // Minimum x, y, z, then maximum.
    const float* GetBox() const { return m_box; }
    const float* GetDequantisationMatrix() const { return m_dequantMatrix; }
    // Centre x, y, z and step.
    const float* GetDequantisationVector() const { return m_dequantVector; }
    granny_file* GetGrannyFile() const { return m_pFile; }
    const granny_model* GetGrannyModel() const { return m_pModel; }

private:
    bool Convert(const granny_file_info& info, uint32_t uLoadFlags, int32_t iInstances);
    // The record's material data, format, counts and box, merged into the model's.
    bool ConvertRecord(const granny_file_info& info, const granny_mesh& mesh, GrannyMeshRecord& record);
    // Empty again: file, names, records and their buffers gone, totals zero.
    void Reset();

    int32_t m_iTotalVertices = 0;
    int32_t m_iTotalTriangles = 0;
    int32_t m_iBoneCount = 0;
    float m_sphere[4] = {};
    float m_box[6] = {};
    std::vector<std::unique_ptr<GrannyMeshRecord>> m_records;
    float m_dequantMatrix[16] = {};
    float m_dequantVector[4] = {};
    std::vector<BAS::StringKey> m_boneNames;
    int32_t m_iInstances = 1;
    granny_file* m_pFile = nullptr;
    const granny_model* m_pModel = nullptr;
    MeshBufferManagers m_managers;
    mutable bool m_bMaterialIndexReported = false;
};

class GrannyMeshCache final : public MeshCache {
public:
    ~GrannyMeshCache() override { Clear(); }
    // Flags are not used: the cache's load flags and instance count are.
    bool LoadObject(const char* szPath, BAS::RCPtr<IMesh>& out, uint32_t uFlags) override;
    // A one-mesh model of format "NUV", "NUVS" or "TSUVS" into the caller's
    // record, nothing cached; anything else leaves the record untouched.
    // Callers set load flags 1 and one instance first.
    void LoadMeshData(const char* szPath, GrassMeshCopy& record);

    // Both stay as the last caller set them and apply to every later load.
    uint32_t m_uLoadFlags = 0xFFFFFFFFu;
    int32_t m_iInstances = 1;
};

// Names of the model's bones and bindings compare as their lower-cased keys.
BAS::StringKey LowerCaseGrannyName(const std::string& strName);

// The module: the buffer managers, the mesh and animation caches, the
// runtime's statistics sender and the vertex declarations.
void GrannyInit(IDirect3DDevice9* pDevice, IVBManager* pVertices, IIBManager* pIndices);
void GrannyDone();
// Null outside the module's life.
GrannyMeshCache* GetGrannyMeshCache();

// A mesh of GPU buffers only with the instance count; null when it cannot be loaded.
BAS::RCPtr<IMesh> LoadGrannyMesh(const std::string& strName, int32_t iInstances);

} // namespace GFX
