#pragma once
// The render object of a skinned mesh. Before drawing it samples its
// animation at the current time into a palette of three float4 rows a
// bone, the layout the vertex shader reads; a bone map pairs each mesh bone
// with the animation bone of its name (or of its position, for animations
// without names). A mesh and an animation that cannot be paired draw nothing.
#include <array>

#include "GFX/Render/reMeshRenderObj.h"
#include "GFX/Render/reSkinMesh.h"

namespace GFX {

struct SkinBoneMapEntry {
    int32_t iAnimBone = 0;
    int32_t iMeshBone = 0;
    int32_t iUnused = 0;
};

class SkinMeshRenderObj final : public AnimatedMeshRenderObj {
public:
    ~SkinMeshRenderObj() override;

    void SetMesh(const BAS::RCPtr<IMesh>& pMesh) override;
    // The fourth value, a blend time, is not used.
    void SetAnim(const BAS::RCPtr<IRenderAnim>& pAnim, uint32_t uNow, uint32_t uStart, uint32_t) override;
    void Submit(RenderQueue* pQueue) override;
    void PrepareRender() override;
    uint32_t GetAnimDuration() override;
    int32_t FindBone(BAS::StringKey name) override;
    // The bone's animated transform as of the last PrepareRender.
    void GetBoneTransform(int32_t iBone, D3DXMATRIX* pOut) override;
    uint32_t GetTypeId() override { return kSkinMeshRenderObjId; }

    void SetParams(Shader* pShader, uint32_t uSlot) override;
    void GetIndexData(uint32_t* pVertexCount, IndexBuffer** ppBuffer, uint32_t* pStartIndex, uint32_t* pIndexCount,
                      uint32_t* pPrimitiveType) override;
    void GetVertexData(VertexBuffer** ppBuffer, uint32_t* pFirstVertex) override;
    IDirect3DVertexDeclaration9* GetVertexDecl() override;
    void GetSortKey(uint64_t* pKey) override { *pKey = GetStoredSortKey(); }

    const Matrix3x4& GetPaletteEntry(uint32_t uBone) const { return m_palette[uBone]; }
    const SkinBoneMapEntry& GetBoneMapEntry(uint32_t uBone) const { return m_boneMap[uBone]; }
    // False while a mesh and an animation are set that the map could not pair.
    bool IsBoneMapValid() const { return m_bMapValid; }

private:
    // Raises the pairing failure while "GFX" is on.
    void RebuildBoneMap();
    bool MapBones();
    uint32_t BoneCount() const;

    BAS::RCPtr<IMesh> m_pMeshRef;
    BAS::RCPtr<IRenderAnim> m_pAnimRef;
    SkinMesh* m_pMesh = nullptr;
    SkinMeshAnim* m_pAnim = nullptr;
    bool m_bMapValid = true;
    std::array<SkinBoneMapEntry, kMaxSkinBones> m_boneMap{};
    std::array<Matrix3x4, kMaxSkinBones> m_palette{};
};

// The affine composition a after b: b is applied first.
Matrix3x4 Compose3x4(const Matrix3x4& a, const Matrix3x4& b);

} // namespace GFX
