/*
 * Reads skinned meshes and their animations and keeps the caches, buffer managers and vertex
 * declarations they share. InitSkinMeshModule must run before a mesh loads, since SkinMesh::Load
 * takes its buffer managers from the module. Load brings two file layouts into one source form,
 * checks it, then encodes it as 32-byte or 40-byte vertices and builds the bones.
 * SkinMeshAnim::Load turns old and new files alike into 3 x 4 matrices, frame after frame. Both
 * loaders refuse bad data before they store counts or matrices. The lookups at the end answer null
 * while there is no module.
 */
#include "GFX/Render/reSkinMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "BAS/Core/crDebug.h"
#include "GFX/Device/reDXError.h"
#include "GFX/Device/reLogCategories.h"
#include "GFX/Render/reCommonMeshData.h"
#include "GFX/Render/reMeshEncoding.h"
#include "Platform/D3DXMath/D3DXMath.h"

namespace GFX {

namespace {

// The caches clear themselves when the module is destroyed. The two declarations are plain
// pointers, so DoneSkinMeshModule has to release them first.
struct Module {
    MeshBufferManagers managers;
    SkinMeshCache meshes;
    SkinAnimCache anims;
    IDirect3DVertexDeclaration9* pDecl32 = nullptr;
    IDirect3DVertexDeclaration9* pDecl40 = nullptr;
};

// Holds null before InitSkinMeshModule and again after DoneSkinMeshModule, so users test it before
// they reach through it.
std::unique_ptr<Module>& TheModule()
{
    static std::unique_ptr<Module> s_pModule;
    return s_pModule;
}

// Follows the magic and version, which SkinMesh::Load has already read as two words of their own.
struct LegacyMeshHeader {
    uint32_t uBoneCount, uBoneExtra, uVertexCount, uIndexCount, uFormat, uUnused;
};
static_assert(sizeof(LegacyMeshHeader) == 24);

// The bone record of files before version 2, without the extra value.
struct OldBoneRecord {
    char szName[64];
    int32_t iParent;
    float matrix[16];
};
static_assert(sizeof(OldBoneRecord) == 132);

#pragma pack(push, 1)
struct FileSkinVertex {
    float position[3], normal[3], uv[2];
    uint8_t bones[4];
    float weights[4];
};
struct AnimHeader {
    uint32_t uMagic, uVersion, uFlags, uFrameCount, uBoneCount;
    int32_t iDuration;
    float centre[3], fRadius;
};
#pragma pack(pop)
static_assert(sizeof(FileSkinVertex) == 52 && sizeof(AnimHeader) == 40);

// From version 3 on an animation names its bones and stores 3 x 4 matrices. Before that it stores
// 4 x 4 matrices without names.
constexpr uint32_t kFirstNamedAnimVersion = 3;
constexpr uint32_t kFirstExtraBoneVersion = 2;

bool AllFinite(const float* p, size_t n)
{
    return std::all_of(p, p + n, [](float f) { return std::isfinite(f); });
}

// The form both readers fill, so that SkinMesh::Load checks and encodes a mesh the same way
// whichever layout it came from.
struct SkinSource {
    uint32_t uVertexCount = 0, uIndexCount = 0, uBoneExtra = 0, uFormat = kSkinFormatNormal;
    std::vector<MeshBoneRecord> bones;
    std::vector<MeshSourceVertex> vertices;
    std::vector<uint16_t> indices;
};

bool ReadComponentSource(MeshFileReader& reader, SkinSource& src)
{
    CommonMeshData data;
    if (!CommonMeshData::Read(reader, data) || !CheckUnbackedCounts(reader, data)) return false;
    src.uVertexCount = data.uVertexCount;
    src.uIndexCount = data.uIndexCount;
    src.uBoneExtra = data.uBoneExtra;
    // A component file does not state its vertex format: the tangent frame flag decides it. The
    // 40-byte vertex has no room for a normal, so the normals are dropped before the vertices are
    // put together.
    src.uFormat = (data.uFlags & kComponentTangentFrame) ? kSkinFormatTangent : kSkinFormatNormal;
    src.bones = std::move(data.bones);
    if (src.uFormat == kSkinFormatTangent) data.normals.clear();
    src.vertices = AssembleVertices(data);
    // Without stored indices the list is filled with zeros up to the stated count, so its length
    // still agrees with uIndexCount.
    if (data.indices.empty()) data.indices.resize(data.uIndexCount);
    return NarrowIndices(reader, data.indices, src.uVertexCount, src.indices);
}

// Takes whatever is not a component file of the known version, and refuses it unless it has the
// skinned mesh magic. The parts are read in file order: header, bones, vertices, indices.
bool ReadLegacySource(MeshFileReader& reader, SkinSource& src, const std::string& strName, uint32_t uMagic,
                      uint32_t uVersion)
{
    LegacyMeshHeader header;
    if (!reader.ReadValue(header, "header")) return false;
    if (uMagic != kSkinMeshMagic) return MeshHeaderError("[Load error] SkinMesh '%s' has bad header!", strName.c_str());
    if (header.uFormat != kSkinFormatNormal) return reader.Refuse("vertex format", "is not 1");
    if (header.uBoneCount > kMaxSkinBones) return reader.Refuse("bone table", "has more than 70 bones");
    src.uVertexCount = header.uVertexCount;
    src.uIndexCount = header.uIndexCount;
    src.uBoneExtra = header.uBoneExtra;
    if (uVersion < kFirstExtraBoneVersion) {
        std::vector<OldBoneRecord> old;
        if (!reader.ReadArray(old, header.uBoneCount, "bone table")) return false;
        for (const OldBoneRecord& bone : old) {
            MeshBoneRecord& wide = src.bones.emplace_back();
            // The old record is the wide one without its last value, so its 132 bytes fill the
            // front of the wide record and only uExtra is left to set.
            std::memcpy(&wide, &bone, sizeof bone);
            wide.uExtra = 0;
        }
    } else if (!reader.ReadArray(src.bones, header.uBoneCount, "bone table")) {
        return false;
    }
    std::vector<FileSkinVertex> file;
    std::vector<uint16_t> indices;
    if (!reader.ReadArray(file, src.uVertexCount, "vertices") || !reader.ReadArray(indices, src.uIndexCount, "indices"))
        return false;
    src.vertices.resize(file.size());
    for (size_t i = 0; i < file.size(); ++i) {
        MeshSourceVertex& v = src.vertices[i];
        std::memcpy(v.position.data(), file[i].position, 12);
        std::memcpy(v.normal.data(), file[i].normal, 12);
        std::memcpy(v.uv.data(), file[i].uv, 8);
        std::memcpy(v.bones.data(), file[i].bones, 4);
        std::memcpy(v.weights.data(), file[i].weights, 16);
    }
    // The indices are already 16 bits wide. They are widened only to go through the same
    // NarrowIndices call, with the vertex count, as those of a component file.
    return NarrowIndices(reader, std::vector<uint32_t>(indices.begin(), indices.end()), src.uVertexCount, src.indices);
}

// Drops the weights below the format's threshold with their indices, and
// answers false when a kept index is not one of the mesh's bones.
bool ApplyWeightThreshold(MeshSourceVertex& v, uint32_t uFormat, uint32_t uBoneCount)
{
    // A weight of 0.005 is dropped in format 1 and kept in format 2. The weights that stay are not
    // scaled up to make good what was dropped.
    const float fThreshold = uFormat == kSkinFormatNormal ? 0.01f : 0.0038f;
    for (int i = 0; i < 4; ++i) {
        if (v.weights[i] < fThreshold) {
            v.weights[i] = 0.0f;
            // An unused slot may hold any index in the file. Zeroing it keeps it from refusing the
            // mesh and gives PackBoneRows a value in range.
            v.bones[i] = 0;
        } else if (v.bones[i] >= uBoneCount) {
            return false;
        }
    }
    return true;
}

// A D3DCOLOR element reaches the shader with bits 16 to 23 as x, 8 to 15 as y, 0 to 7 as z and 24
// to 31 as w, so this order gives the shader the bones in file order. Bones 1, 2, 3, 4 pack to
// 0x0C030609. With at most 70 bones the largest product is 69 x 3 = 207, which fits its byte; an
// index above 85 would spill into the next one.
uint32_t PackBoneRows(const std::array<uint8_t, 4>& b)
{
    return (uint32_t(b[0]) * 3 << 16) | (uint32_t(b[1]) * 3 << 8) | (uint32_t(b[2]) * 3) | (uint32_t(b[3]) * 3 << 24);
}

int16_t Q(float f, double dScale) { return QuantiseShort(f, dScale); }

// Writes what both layouts share. The fourth position value is left to the caller, because the two
// layouts use it differently.
void PutCommon(const MeshSourceVertex& v, int16_t* pPosition, int16_t* pTexCoords, int16_t* pWeights)
{
    for (int i = 0; i < 3; ++i) pPosition[i] = Q(v.position[i], kSkinnedPositionScale);
    pTexCoords[0] = Q(v.uv[0], kTexCoordScale);
    pTexCoords[1] = Q(v.uv[1], kTexCoordScale);
    for (int i = 0; i < 4; ++i) pWeights[i] = QuantiseWeight(v.weights[i]);
}

SkinVertex32 BuildVertex32(const MeshSourceVertex& v)
{
    SkinVertex32 out;
    PutCommon(v, out.position, out.texCoords, out.weights);
    out.position[3] = 1;
    out.uNormal = PackNormalToColor(v.normal[0], v.normal[1], v.normal[2]);
    out.uBoneRows = PackBoneRows(v.bones);
    // The sway pair comes from the unquantised position, as in BuildVertex40, so both layouts
    // carry the same values for the same point.
    const SwayPair sway = EncodeSwayPair(v.position[0], v.position[1], v.position[2]);
    out.sway[0] = sway.iSine;
    out.sway[1] = sway.iCosine;
    return out;
}

// This layout has no spare pair for the sway values: the first takes the place of the 1 in the
// position and the second fills the unused fourth binormal value.
SkinVertex40 BuildVertex40(const MeshSourceVertex& v)
{
    SkinVertex40 out;
    PutCommon(v, out.position, out.texCoords, out.weights);
    const SwayPair sway = EncodeSwayPair(v.position[0], v.position[1], v.position[2]);
    out.position[3] = sway.iSine;
    out.uBoneRows = PackBoneRows(v.bones);
    for (int i = 0; i < 4; ++i) out.tangent[i] = Q(v.tangent[i], kDirectionScale);
    for (int i = 0; i < 3; ++i) out.binormal[i] = Q(v.binormal[i], kDirectionScale);
    out.binormal[3] = sway.iCosine;
    return out;
}

SkinBone BuildBone(const MeshBoneRecord& record)
{
    SkinBone bone;
    bone.name = BoneKey(record.szName);
    bone.iParent = record.iParent;
    bone.offset = To3x4(record.matrix);
    D3DXMATRIX file, inverse;
    std::memcpy(file.Flat(), record.matrix, 64);
    // Starting from identity keeps the inverse defined should the inversion write no result for a
    // singular matrix.
    D3DXMatrixIdentity(&inverse);
    D3DXMatrixInverse(&inverse, nullptr, &file);
    bone.inverseOffset = To3x4(inverse.Flat());
    bone.uExtra = record.uExtra;
    return bone;
}

} // namespace

// Transposes and drops the fourth column. The translation at matrix[12], [13] and [14] lands at
// m[3], m[7] and m[11], the end of each row.
Matrix3x4 To3x4(const float matrix[16])
{
    Matrix3x4 m;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r) m[size_t(c) * 4 + r] = matrix[r * 4 + c];
    return m;
}

// Mesh and animation bones both get their keys here, so "Bip01" in one matches "bip01" in the
// other. Only A to Z are changed, whatever the locale. Stopping at 63 leaves room for the
// terminator, even when the file's 64 bytes hold none.
BAS::StringKey BoneKey(const char szName[64])
{
    char szKey[64];
    size_t i = 0;
    for (; i < 63 && szName[i]; ++i) {
        const char c = szName[i];
        szKey[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    szKey[i] = '\0';
    return BAS::StringKey(szKey);
}

// Uses the mesh's own copy of the managers, so it does not need the module. The managers
// themselves must still exist when the last mesh goes.
SkinMesh::~SkinMesh() { FreeMeshBuffers(m_managers, &m_vertices, &m_indices); }

// Checks the whole source before it makes a buffer. Counts, format and bones are set last, so a
// refused file leaves them as they were; only the name is stored at once.
bool SkinMesh::Load(MeshFileReader& reader, const std::string& strName)
{
    m_strName = strName;
    uint32_t head[2];
    if (!reader.ReadValue(head, "header")) return false;
    SkinSource src;
    // Both words must match for the component layout. Any other pair goes to the legacy reader,
    // which judges the magic itself.
    const bool bComponents = head[0] == kCommonMeshMagic && head[1] == kCommonMeshVersion;
    if (!(bComponents ? ReadComponentSource(reader, src) : ReadLegacySource(reader, src, strName, head[0], head[1])))
        return false;
    // The legacy reader has tested this before reading its table; for component files this is the
    // test that keeps the bones within the palette.
    if (src.bones.size() > kMaxSkinBones) return reader.Refuse("bone table", "has more than 70 bones");
    for (const MeshBoneRecord& bone : src.bones)
        if (!AllFinite(bone.matrix, 16)) return reader.Refuse("bone table", "holds a matrix that is not finite");
    if (!CheckSourceVertices(reader, src.vertices, kSkinnedPositionScale)) return false;
    const uint32_t uBones = static_cast<uint32_t>(src.bones.size());
    // Changes the vertices in place, so it must come before they are encoded.
    for (MeshSourceVertex& v : src.vertices)
        if (!ApplyWeightThreshold(v, src.uFormat, uBones)) return reader.Refuse("vertices", "name a bone it does not have");

    if (!TheModule() || !TheModule()->managers.pVertices || !TheModule()->managers.pIndices) return false;
    // Copied before the first buffer is written, so the destructor can free what a load that fails
    // further down leaves behind.
    m_managers = TheModule()->managers;
    const bool b32 = src.uFormat == kSkinFormatNormal;
    const uint32_t uStride = b32 ? sizeof(SkinVertex32) : sizeof(SkinVertex40);
    const bool bWritten =
        WriteVertexRange(m_vertices, *m_managers.pVertices, src.uVertexCount, uStride, [&](uint8_t* p) {
            for (const MeshSourceVertex& v : src.vertices) {
                if (b32) {
                    // Each vertex is built in a local and then copied whole, so the buffer memory
                    // is written once, front to back, and never read.
                    const SkinVertex32 out = BuildVertex32(v);
                    std::memcpy(p, &out, sizeof out);
                } else {
                    const SkinVertex40 out = BuildVertex40(v);
                    std::memcpy(p, &out, sizeof out);
                }
                p += uStride;
            }
        });
    if (!bWritten || !FillIndexCopies(m_indices, *m_managers.pIndices, src.indices, 1, src.uVertexCount)) return false;
    m_bones.clear();
    for (const MeshBoneRecord& record : src.bones) m_bones.push_back(BuildBone(record));
    m_uVertexCount = src.uVertexCount;
    m_uIndexCount = src.uIndexCount;
    m_uBoneExtra = src.uBoneExtra;
    m_uFormat = src.uFormat;
    return true;
}

// The count test holds for named animations too: a mesh of 40 bones is refused by an animation of
// 30 before names are compared. SkinMeshRenderObj::MapBones applies the same conditions when it
// pairs the bones.
bool SkinMeshAnim::IsCompatible(const IMesh* pMesh) const
{
    if (!pMesh || pMesh->GetType() != kMeshSkinned) return false;
    const auto& mesh = static_cast<const SkinMesh&>(*pMesh);
    if (mesh.GetBoneCount() > m_uBoneCount) return false;
    if (m_boneTable.empty()) return true;
    return std::all_of(mesh.GetBones().begin(), mesh.GetBones().end(), [&](const SkinBone& bone) {
        return std::any_of(m_boneTable.begin(), m_boneTable.end(),
                           [&](const SkinAnimBone& named) { return named.name == bone.name; });
    });
}

bool SkinMeshAnim::Load(MeshFileReader& reader, const std::string& strName)
{
    m_strName = strName;
    AnimHeader header;
    if (!reader.ReadValue(header, "header")) return false;
    if (header.uMagic != kSkinAnimMagic)
        return MeshHeaderError("[Load error] SkinMeshAnim '%s' has bad header!", strName.c_str());
    const uint32_t uF = header.uFrameCount, uB = header.uBoneCount;
    const bool bNamed = header.uVersion >= kFirstNamedAnimVersion;
    // In files before version 3, bit 0 of the flags means that the last frame is not stored. With
    // a frame count of 10 the file holds 9, and a copy of the first becomes the tenth.
    const uint32_t uLooped = !bNamed && (header.uFlags & 1) ? 1 : 0;
    if (uF == 0) return reader.Refuse("frames", "are none");
    // One looped frame would mean none stored, and so no first frame to copy.
    if (uLooped && uF < 2) return reader.Refuse("frames", "are too few to loop");
    if (header.iDuration < 0) return reader.Refuse("duration", "is negative");
    // Multiplied in 64 bits, as two 32-bit counts from a file could wrap to a small number.
    const uint64_t uMatrices = uint64_t(uF) * uB;
    std::vector<SkinAnimBone> table;
    std::vector<Matrix3x4> frames;
    if (bNamed) {
        std::vector<MeshBoneRecord> records;
        if (!reader.ReadArray(records, uB, "bone table") || !reader.ReadArray(frames, uMatrices, "frames")) return false;
        for (const MeshBoneRecord& record : records) {
            SkinAnimBone& bone = table.emplace_back();
            bone.name = BoneKey(record.szName);
            bone.iParent = record.iParent;
            std::memcpy(bone.matrix, record.matrix, 64);
        }
    } else {
        std::vector<std::array<float, 16>> stored;
        if (!reader.ReadArray(stored, uint64_t(uF - uLooped) * uB, "frames")) return false;
        // A looped animation returns to its first frame.
        if (uLooped) {
            // The copy is needed because a vector's insert may not take its source range from the
            // vector itself.
            const std::vector<std::array<float, 16>> first(stored.begin(), stored.begin() + uB);
            stored.insert(stored.end(), first.begin(), first.end());
        }
        frames.reserve(stored.size());
        for (const auto& m : stored) frames.push_back(To3x4(m.data()));
    }
    for (const Matrix3x4& m : frames)
        if (!AllFinite(m.data(), 12)) return reader.Refuse("frames", "hold a matrix that is not finite");
    if (!AllFinite(header.centre, 3) || !std::isfinite(header.fRadius))
        return reader.Refuse("bounding sphere", "is not finite");
    // Reached only when the checks have passed, so a refused file changes nothing but the name.
    m_uFrameCount = uF;
    m_uBoneCount = uB;
    m_iDuration = header.iDuration;
    std::memcpy(m_centre, header.centre, 12);
    m_fRadius = header.fRadius;
    m_frames = std::move(frames);
    m_boneTable = std::move(table);
    return true;
}

// The path also becomes the mesh's name, the one later shown in error messages. The flags are not
// used.
bool SkinMeshCache::LoadObject(const char* szPath, BAS::RCPtr<IMesh>& out, uint32_t)
{
    return LoadMeshFile<SkinMesh>(szPath, out,
                                  [&](SkinMesh& mesh, MeshFileReader& reader) { return mesh.Load(reader, szPath); });
}

bool SkinAnimCache::LoadObject(const char* szPath, BAS::RCPtr<IRenderAnim>& out, uint32_t)
{
    return LoadMeshFile<SkinMeshAnim>(
        szPath, out, [&](SkinMeshAnim& anim, MeshFileReader& reader) { return anim.Load(reader, szPath); });
}

void InitSkinMeshModule(IDirect3DDevice9* pDevice, IVBManager* pVertices, IIBManager* pIndices)
{
    if (TheModule() && g_catGFX.m_bEnabled) BAS::FatalError("SkinMeshFactory is singleton");
    // Releases a module that is still there, and does nothing on the first set-up.
    DoneSkinMeshModule();
    auto pModule = std::make_unique<Module>();
    pModule->managers = {pDevice, pVertices, pIndices};
    // The offsets must follow SkinVertex32 field by field. Colour 0 is the normal and colour 1 the
    // bone rows.
    const HRESULT hr32 = CreateMeshDeclaration(pDevice,
                                               {MeshElement(0, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_POSITION, 0),
                                                MeshElement(8, D3DDECLTYPE_SHORT2, D3DDECLUSAGE_TEXCOORD, 0),
                                                MeshElement(12, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0),
                                                MeshElement(16, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1),
                                                MeshElement(20, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_TEXCOORD, 1),
                                                MeshElement(28, D3DDECLTYPE_SHORT2, D3DDECLUSAGE_TEXCOORD, 2)},
                                               &pModule->pDecl32);
    // Follows SkinVertex40. With no normal stored, the bone rows move to colour 0, and texture
    // coordinates 2 and 3 carry tangent and binormal.
    const HRESULT hr40 = CreateMeshDeclaration(pDevice,
                                               {MeshElement(0, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_POSITION, 0),
                                                MeshElement(8, D3DDECLTYPE_SHORT2, D3DDECLUSAGE_TEXCOORD, 0),
                                                MeshElement(12, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0),
                                                MeshElement(16, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_TEXCOORD, 1),
                                                MeshElement(24, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_TEXCOORD, 2),
                                                MeshElement(32, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_TEXCOORD, 3)},
                                               &pModule->pDecl40);
    // Stored before the results are tested, so that DoneSkinMeshModule can release a declaration
    // that was made when the other one failed.
    TheModule() = std::move(pModule);
    if (FAILED(hr32) || FAILED(hr40)) FatalDXError("SkinMesh vertex declaration failed");
}

void DoneSkinMeshModule()
{
    // Emptying the holder first means that code run while the caches clear finds no module. The
    // caches go when this local does, after the declarations.
    std::unique_ptr<Module> pModule = std::move(TheModule());
    if (!pModule) return;
    ReleaseDeclaration(pModule->pDecl32);
    ReleaseDeclaration(pModule->pDecl40);
}

SkinMeshCache* GetSkinMeshCache() { return TheModule() ? &TheModule()->meshes : nullptr; }
SkinAnimCache* GetSkinAnimCache() { return TheModule() ? &TheModule()->anims : nullptr; }

IDirect3DVertexDeclaration9* GetSkinMeshDeclaration(bool bNormalMap)
{
    if (!TheModule()) return nullptr;
    return bNormalMap ? TheModule()->pDecl40 : TheModule()->pDecl32;
}

BAS::RCPtr<IMesh> GetSkinMesh(const std::string& strName)
{
    return TheModule() ? TheModule()->meshes.Get(strName) : nullptr;
}

BAS::RCPtr<IRenderAnim> GetSkinAnim(const std::string& strName)
{
    return TheModule() ? TheModule()->anims.Get(strName) : nullptr;
}

// Hands the references back through the caches. Once the module is gone they are left untouched,
// for their owners to drop.
void ReleaseSkinMeshAndAnim(BAS::RCPtr<IMesh>& pMesh, BAS::RCPtr<IRenderAnim>& pAnim)
{
    if (!TheModule()) return;
    TheModule()->meshes.Release(pMesh);
    TheModule()->anims.Release(pAnim);
}

} // namespace GFX
