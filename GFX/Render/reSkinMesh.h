#pragma once
// Skinned meshes ("skmsh") and their bone animations ("skanm"). A mesh keeps
// its bones by lower-cased name and each vertex follows up to four of them;
// an animation keeps one 3 x 4 matrix per bone and frame. Bone indices are
// stored as row offsets (index times 3) into a palette of three float4 rows
// a bone, which holds 70 bones, so a mesh of more bones is refused.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "BAS/Core/crStringKey.h"
#include "GFX/Render/reMesh.h"
#include "GFX/Render/reMeshBuffers.h"
#include "GFX/Render/reMeshFileReader.h"
#include "GFX/Render/reMeshCaches.h"

namespace GFX {

inline constexpr uint32_t kSkinMeshMagic = 0x76ABD22Du;
inline constexpr uint32_t kSkinAnimMagic = 0x54AA321Fu;
inline constexpr uint32_t kMaxSkinBones = 70;
// Vertex formats: 1 with a normal, 2 with a tangent frame (component files only).
inline constexpr uint32_t kSkinFormatNormal = 1;
inline constexpr uint32_t kSkinFormatTangent = 2;

#pragma pack(push, 1)
struct SkinVertex32 {
    int16_t position[4];  // x, y, z, 1
    int16_t texCoords[2];
    uint32_t uNormal;
    uint32_t uBoneRows;  // 3 x the bone indices: second in bits 8 to 15, first 16 to 23, third 0 to 7, fourth 24 to 31
    int16_t weights[4];
    int16_t sway[2];
};
struct SkinVertex40 {
    int16_t position[4];  // x, y, z, first sway value
    int16_t texCoords[2];
    uint32_t uBoneRows;
    int16_t weights[4];
    int16_t tangent[4];
    int16_t binormal[4];  // x, y, z, second sway value
};
#pragma pack(pop)
static_assert(sizeof(SkinVertex32) == 32 && sizeof(SkinVertex40) == 40);

// A 3 x 4 matrix row after row: the rows are the first three columns of a
// row-vector 4 x 4 matrix, so a point p maps to M (p, 1).
using Matrix3x4 = std::array<float, 12>;
Matrix3x4 To3x4(const float matrix[16]);
// The key of a file's bone name: cut to 63 characters and lower-cased.
BAS::StringKey BoneKey(const char szName[64]);

struct SkinBone {
    BAS::StringKey name;
    int32_t iParent = -1;
    Matrix3x4 offset{};
    Matrix3x4 inverseOffset{};
    uint32_t uExtra = 0;
};

class SkinMesh final : public IMesh {
public:
    ~SkinMesh() override;

    uint32_t GetType() const override { return kMeshSkinned; }
    std::unique_ptr<IRenderObj> CreateRenderObj() const override;
    uint32_t GetVertexCount() const override { return m_uVertexCount; }
    uint32_t GetTriangleCount() const override { return m_uIndexCount / 3; }
    bool IsStatic() const override { return false; }

    bool Load(MeshFileReader& reader, const std::string& strName);

    uint32_t GetBoneCount() const { return static_cast<uint32_t>(m_bones.size()); }
    const std::vector<SkinBone>& GetBones() const { return m_bones; }
    uint32_t GetBoneExtra() const { return m_uBoneExtra; }
    uint32_t GetIndexCount() const { return m_uIndexCount; }
    uint32_t GetFormat() const { return m_uFormat; }
    const VertexBuffer& GetVertexBuffer() const { return m_vertices; }
    const IndexBuffer& GetIndexBuffer() const { return m_indices; }

private:
    uint32_t m_uVertexCount = 0, m_uIndexCount = 0, m_uBoneExtra = 0, m_uFormat = 0;
    std::vector<SkinBone> m_bones;
    VertexBuffer m_vertices;
    IndexBuffer m_indices;
    MeshBufferManagers m_managers;
};

struct SkinAnimBone {
    BAS::StringKey name;
    int32_t iParent = -1;
    float matrix[16] = {};
};

class SkinMeshAnim final : public IRenderAnim {
public:
    uint32_t GetType() const override { return kMeshSkinned; }
    // Every mesh bone must be named by the animation, or, without a bone
    // table, the mesh may have no more bones than the animation.
    bool IsCompatible(const IMesh* pMesh) const override;

    bool Load(MeshFileReader& reader, const std::string& strName);

    uint32_t GetBoneCount() const { return m_uBoneCount; }
    uint32_t GetFrameCount() const { return m_uFrameCount; }
    const float* GetSphereCentre() const { return m_centre; }
    float GetSphereRadius() const { return m_fRadius; }
    // Frame f, bone b at f x B + b.
    const std::vector<Matrix3x4>& GetFrames() const { return m_frames; }
    // Empty for files before version 3, whose bones match by position.
    const std::vector<SkinAnimBone>& GetBoneTable() const { return m_boneTable; }

private:
    uint32_t m_uBoneCount = 0, m_uFrameCount = 0;
    float m_centre[3] = {};
    float m_fRadius = 0.0f;
    std::vector<Matrix3x4> m_frames;
    std::vector<SkinAnimBone> m_boneTable;
};

class SkinMeshCache final : public MeshCache {
public:
    ~SkinMeshCache() override { Clear(); }
    bool LoadObject(const char* szPath, BAS::RCPtr<IMesh>& out, uint32_t uFlags) override;
};

class SkinAnimCache final : public CountingAnimCache {
public:
    ~SkinAnimCache() override { Clear(); }
    bool LoadObject(const char* szPath, BAS::RCPtr<IRenderAnim>& out, uint32_t uFlags) override;
};

// A second set-up while the module lives raises "SkinMeshFactory is
// singleton" while "GFX" is enabled, and otherwise replaces it.
void InitSkinMeshModule(IDirect3DDevice9* pDevice, IVBManager* pVertices, IIBManager* pIndices);
void DoneSkinMeshModule();
SkinMeshCache* GetSkinMeshCache();
SkinAnimCache* GetSkinAnimCache();
// The 32-byte declaration, or with a normal map the 40-byte one.
IDirect3DVertexDeclaration9* GetSkinMeshDeclaration(bool bNormalMap);

BAS::RCPtr<IMesh> GetSkinMesh(const std::string& strName);
BAS::RCPtr<IRenderAnim> GetSkinAnim(const std::string& strName);
void ReleaseSkinMeshAndAnim(BAS::RCPtr<IMesh>& pMesh, BAS::RCPtr<IRenderAnim>& pAnim);

} // namespace GFX
