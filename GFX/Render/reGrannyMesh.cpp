/*
 * Turns model files into meshes the renderer can draw, with one record per mesh binding that holds
 * its buffers, format and bone binding names. A load runs from the cache through LoadGrannyFile to
 * GrannyMesh::Load, which validates the file, converts it and empties the mesh again on failure.
 * GrannyInit sets up the module with the buffer managers and the cache, and has to come before a
 * load into GPU buffers; GrannyDone takes it down. Load flags and the instance count travel as
 * fields of the cache, so they must be set before a mesh is asked for.
 */
#include "GFX/Render/reGrannyMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "BAS/Core/crException.h"
#include "BAS/Files/fsGlobal.h"
#include "GFX/Device/reDeferredWrites.h"
#include "GFX/Device/reLogCategories.h"
#include "GFX/Render/reGrannyAnim.h"
#include "GFX/Render/reGrannyFileReader.h"
#include "GFX/Render/reGrannyRenderObj.h"
#include "GFX/Render/reGrannyStats.h"
#include "GFX/Render/reGrannyVertexFormats.h"
#include "GFX/Render/reMaterial.h"
#include "GFX/Render/reMeshBuffers.h"
#include "Platform/Models/GrannyObjects.h"

namespace GFX {

namespace {

struct Module {
    MeshBufferManagers managers;
    GrannyMeshCache cache;
    GrannyStatsSender stats;
};

// Null before GrannyInit and after GrannyDone, so users test it first.
std::unique_ptr<Module>& TheModule()
{
    static std::unique_ptr<Module> s_pModule;
    return s_pModule;
}

// What the engine reads of a material's extended data, in this order.
const granny_type& MaterialLayout()
{
    // The empty entry ends the list. The order of the members fixes which slot of the values array
    // in ConvertRecord each one lands in.
    static const granny_type s_layout = {
        {GrannyInt32Member, "Material index", 1},
        {GrannyInt32Member, "Wind", 1},
        {GrannyInt32Member, "MaxBonesPerVertex", 1},
        {},
    };
    return s_layout;
}

// Establishes the counts that Convert and ConvertRecord rely on when they index Models[0] and
// MaterialBindings[0] without looking again. Each size test therefore stands before the first
// access it protects. The loop covers all meshes of the file, including those the model does not
// bind.
bool Validate(const granny_file_info& info, const char* szName)
{
    if (info.Models.size() != 1) {
        BAS_LOG_ERROR(g_catGrMesh, "GrannyMesh::Load(%s) - multiple models per file!", szName);
        return false;
    }
    const size_t uMeshes = info.Models[0].MeshBindings.size();
    if (uMeshes > kGrannyMaxMeshes) {
        BAS_LOG_ERROR(g_catGrMesh, "GrannyMesh::Load(%s) - too many (%d>%d) meshes in a model!", szName,
                      static_cast<int>(uMeshes), static_cast<int>(kGrannyMaxMeshes));
        return false;
    }
    if (uMeshes < 1) {
        BAS_LOG_ERROR(g_catGrMesh, "GrannyMesh::Load(%s) - no mesh found inside the file!", szName);
        return false;
    }
    const size_t uBones = info.Skeletons[info.Models[0].Skeleton].Bones.size();
    if (uBones > kGrannyMaxBones) {
        BAS_LOG_ERROR(g_catGrMesh, "GrannyMesh::Load(%s) - too many (%d>%d) bones in the skeleton!", szName,
                      static_cast<int>(uBones), static_cast<int>(kGrannyMaxBones));
        return false;
    }
    for (const granny_mesh& mesh : info.Meshes) {
        if (mesh.BoneBindings.size() > kGrannyMaxBones) {
            BAS_LOG_ERROR(g_catGrMesh, "GrannyMesh::Load(%s) - too many (%d>%d) bone bindings in mesh '%s'!", szName,
                          static_cast<int>(mesh.BoneBindings.size()), static_cast<int>(kGrannyMaxBones),
                          mesh.Name.c_str());
            return false;
        }
        if (mesh.MaterialBindings.size() != 1) {
            BAS_LOG_ERROR(g_catGrMesh, "GrannyMesh::Load(%s) - multiple materials (%d) per mesh (%s)!", szName,
                          static_cast<int>(mesh.MaterialBindings.size()), mesh.Name.c_str());
            return false;
        }
        // The material index, the wind value and the bone count are read from the extended data,
        // so a material without it cannot be converted.
        if (info.Materials[mesh.MaterialBindings[0]].ExtendedDataType == GrannyNoIndex) {
            BAS_LOG_ERROR(g_catGrMesh,
                          "GrannyMesh::Load(%s) - material for mesh (%s) don't contain extended data! Preprocess mesh first!",
                          szName, mesh.Name.c_str());
            return false;
        }
        // Logged but not refused: such a mesh still loads, and Convert allocates and writes no
        // index buffer for it.
        if (mesh.Indices.empty())
            BAS_LOG_ERROR(g_catGrMesh, "GrannyMesh::Load(%s) - no 16-bit indices found for mesh '%s'!", szName,
                          mesh.Name.c_str());
    }
    return true;
}

// A bone index must name a binding and keep its register offset within a byte.
bool CheckBoneIndices(const granny_mesh& mesh, const GrannyVertexFormat& format, const char* szName)
{
    // With 4 bindings, indices 0 to 3 pass and 4 is refused. Weights are not consulted here, so an
    // index counts even if its weight is zero.
    const uint32_t uBindings = static_cast<uint32_t>(mesh.BoneBindings.size());
    for (uint32_t i = 0; i < mesh.VertexCount; ++i) {
        const GrannySourceVertex v = ReadGrannyVertex(format, mesh.Vertices.data() + size_t(i) * format.uGrannySize);
        for (uint8_t uBone : v.bones) {
            if (uBone <= kGrannyMaxBoneIndex && uBone < uBindings) continue;
            BAS_LOG_ERROR(g_catGrMesh, "GrannyMesh::Load(%s) - bone index %d of mesh '%s' is out of range (%d bindings)!",
                          szName, static_cast<int>(uBone), mesh.Name.c_str(), static_cast<int>(uBindings));
            return false;
        }
    }
    return true;
}

// Instance k's copy of the indices adds k x the vertex count to each.
void FillIndexInstances(const std::vector<uint16_t>& indices, uint32_t uVertexCount, int32_t iInstances, uint16_t* pOut)
{
    // Indices 0, 1, 2 of a mesh with 4 vertices become 0, 1, 2, 4, 5, 6 for two instances. The
    // sums must fit 16 bits, which is why Convert limits the instance count by the largest mesh.
    for (int32_t k = 0; k < iInstances; ++k)
        for (uint16_t uIndex : indices) *pOut++ = static_cast<uint16_t>(uIndex + uint32_t(k) * uVertexCount);
}

} // namespace

BAS::StringKey LowerCaseGrannyName(const std::string& strName)
{
    std::string lower = strName;
    // Only A to Z are folded, independent of the locale; other bytes pass unchanged. Bones and
    // bone bindings both get their keys here, so the two match whatever case the file uses.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return BAS::StringKey(lower.c_str());
}

GrannyMesh::~GrannyMesh() { Reset(); }

// Starts from an empty mesh and ends either fully loaded or empty again. A second Load on the same
// object thus first gives back the buffers and the file of the one before.
bool GrannyMesh::Load(const BAS::RCPtr<BAS::IBlock>& pBlock, const std::string& strName, uint32_t uLoadFlags,
                      int32_t iInstances)
{
    Reset();
    m_strName = strName;
    granny_file* pFile = ReadGrannyFile(pBlock);
    if (!pFile) {
        BAS_LOG_ERROR(g_catGrMesh, "GrannyMesh::Load(%s) - the file cannot be read or is damaged!", strName.c_str());
        return false;
    }
    m_pFile = pFile;
    const granny_file_info& info = *GrannyGetFileInfo(pFile);
    // Convert may queue buffer writes instead of doing them at once. The count taken here marks
    // where this load's writes begin, so that a failure can discard them before Reset frees the
    // buffers they are meant for.
    const uint32_t uQueued = GetDeferredWriteCount();
    if (!Validate(info, strName.c_str()) || !Convert(info, uLoadFlags, iInstances)) {
        DiscardDeferredWrites(uQueued);
        Reset();
        return false;
    }
    // The file is kept only if at least one record is skinned. Otherwise it is freed, and m_pModel
    // must be cleared with it because it points into the file; the records and m_boneNames hold
    // their own copies.
    const bool bSkinned = std::any_of(m_records.begin(), m_records.end(),
                                      [](const auto& pRecord) { return pRecord->iMaxBonesPerVertex != 0; });
    if (!bSkinned) {
        GrannyFreeFile(m_pFile);
        m_pFile = nullptr;
        m_pModel = nullptr;
    }
    return true;
}

// Works in two passes. The first fills the records and grows m_box over all meshes; the second
// encodes vertices with a quantisation derived from that box. Merging them would encode early
// meshes against a box that is still growing.
bool GrannyMesh::Convert(const granny_file_info& info, uint32_t uLoadFlags, int32_t iInstances)
{
    m_pModel = &info.Models[0];
    const granny_model& model = *m_pModel;
    uint32_t uLargest = 0;
    for (uint32_t uMesh : model.MeshBindings) uLargest = std::max(uLargest, info.Meshes[uMesh].VertexCount);
    m_iInstances = std::max(1, iInstances);
    // Lowers the request until the largest mesh times the instances fits the limit, but never
    // below 1. If the largest mesh takes a quarter of the limit, a request for 10 becomes 4. The
    // product is formed in 64 bits so that it cannot wrap. This must be settled before
    // ConvertRecord, which picks the vertex format by it.
    if (uLargest != 0 && uint64_t(uLargest) * uint32_t(m_iInstances) > kGrannyMaxInstancedVertices)
        m_iInstances = static_cast<int32_t>(std::max(1u, kGrannyMaxInstancedVertices / uLargest));

    for (size_t i = 0; i < model.MeshBindings.size(); ++i) {
        // Added before ConvertRecord runs, because that method recognises the first mesh by a
        // record count of 1.
        m_records.push_back(std::make_unique<GrannyMeshRecord>());
        if (!ConvertRecord(info, info.Meshes[model.MeshBindings[i]], *m_records.back())) return false;
    }

    const GrannyQuantisation q = QuantiseGrannyBox(m_box, m_box + 3);
    // The radius reaches from the centre to the box's upper corner: offsets of 1, 2 and 2 give the
    // square root of 9, so 3. The sphere encloses the box, not the vertices as tightly as
    // possible.
    float fRadius2 = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float d = m_box[3 + i] - q.centre[i];
        fRadius2 += d * d;
        m_sphere[i] = q.centre[i];
        m_dequantVector[i] = q.centre[i];
    }
    m_sphere[3] = std::sqrt(fRadius2);
    m_dequantVector[3] = q.step;
    // Scales by the step and then moves to the centre. The translation sits in the last row, so
    // the matrix is meant for row vectors. m_dequantVector carries the same four numbers in short
    // form.
    const float matrix[16] = {q.step, 0, 0, 0, 0, q.step, 0, 0, 0, 0, q.step, 0, q.centre[0], q.centre[1], q.centre[2], 1};
    std::memcpy(m_dequantMatrix, matrix, sizeof matrix);

    const Module* pModule = TheModule().get();
    // Copied into the mesh so that Reset can return the buffers even when TheModule is already
    // empty, as it is while GrannyDone clears the cache.
    if (pModule) m_managers = pModule->managers;
    const char* szName = m_strName.c_str();
    for (size_t i = 0; i < m_records.size(); ++i) {
        GrannyMeshRecord& record = *m_records[i];
        const granny_mesh& mesh = info.Meshes[model.MeshBindings[i]];
        const GrannyVertexFormat& format = GetGrannyVertexFormat(static_cast<uint32_t>(record.iFormat));
        const uint32_t uVertices = mesh.VertexCount * uint32_t(m_iInstances);
        const uint32_t uIndices = static_cast<uint32_t>(mesh.Indices.size()) * uint32_t(m_iInstances);
        // Without a module both managers are null and a load into GPU buffers fails. A load for
        // CPU copies alone needs neither.
        if (uLoadFlags & kGrannyLoadGpuBuffers) {
            IVBManager* pVertexManager = pModule ? pModule->managers.pVertices : nullptr;
            IIBManager* pIndexManager = pModule ? pModule->managers.pIndices : nullptr;
            if (!pVertexManager || !pVertexManager->Alloc(record.vertices, uVertices, format.uGpuSize, 0)) {
                BAS_LOG_ERROR(g_catGrMesh, "GrannyMesh::Load(%s) - can not allocate %d vertices for mesh '%s'!", szName,
                              record.iVertexCount, mesh.Name.c_str());
                return false;
            }
            if (uIndices != 0 && (!pIndexManager || !pIndexManager->Alloc(record.indices, uIndices, 0))) {
                BAS_LOG_ERROR(g_catGrMesh, "GrannyMesh::Load(%s) - can not allocate %d indices for mesh '%s'!", szName,
                              record.iIndexCount, mesh.Name.c_str());
                return false;
            }
        }
        for (const std::string& strBone : mesh.BoneBindings) record.boneBindingNames.push_back(LowerCaseGrannyName(strBone));
        if (uLoadFlags & kGrannyLoadCpuCopies) {
            // These copies keep the file's own vertex layout, unquantised, and repeat the vertices
            // once per instance without marking which instance they belong to.
            record.cpuVertices.reserve(mesh.Vertices.size() * size_t(m_iInstances));
            for (int32_t k = 0; k < m_iInstances; ++k)
                record.cpuVertices.insert(record.cpuVertices.end(), mesh.Vertices.begin(), mesh.Vertices.end());
            record.cpuIndices.resize(uIndices);
            FillIndexInstances(mesh.Indices, mesh.VertexCount, m_iInstances, record.cpuIndices.data());
        }
        if (uLoadFlags & kGrannyLoadGpuBuffers) {
            const bool bNow = IsOnRenderThread();
            // Not deleted in this function: the buffer is handed over with the write, which may be
            // carried out later when this is not the render thread.
            auto* pData = new uint8_t[size_t(uVertices) * format.uGpuSize];
            uint8_t* pOut = pData;
            for (int32_t k = 0; k < m_iInstances; ++k)
                for (uint32_t v = 0; v < mesh.VertexCount; ++v, pOut += format.uGpuSize)
                    EncodeGrannyVertex(format, ReadGrannyVertex(format, mesh.Vertices.data() + size_t(v) * format.uGrannySize),
                                       q, static_cast<int16_t>(k), pOut);
            WriteVertexData(record.vertices, pData, bNow);
            // The index write is the last step of the loop body, so nothing else is skipped for a
            // mesh without indices.
            if (uIndices == 0) continue;
            if (m_iInstances == 1) {
                // These indices belong to the file, which Load may free as soon as Convert
                // returns, so they have to be copied. The expanded indices below sit in a buffer
                // made for the write and are handed over instead.
                WriteIndexData(record.indices, reinterpret_cast<const uint8_t*>(mesh.Indices.data()), kDataCopied, bNow);
            } else {
                auto* pIndexData = new uint8_t[size_t(uIndices) * 2];
                FillIndexInstances(mesh.Indices, mesh.VertexCount, m_iInstances, reinterpret_cast<uint16_t*>(pIndexData));
                WriteIndexData(record.indices, pIndexData, kDataOwned, bNow);
            }
        }
    }

    const granny_skeleton& skeleton = info.Skeletons[model.Skeleton];
    m_iBoneCount = static_cast<int32_t>(skeleton.Bones.size());
    for (const granny_bone& bone : skeleton.Bones) m_boneNames.push_back(LowerCaseGrannyName(bone.Name));
    return true;
}

// Fills the record except for its buffers, CPU copies and binding names, which the second pass of
// Convert adds. It also adds the mesh to the totals and to m_box.
bool GrannyMesh::ConvertRecord(const granny_file_info& info, const granny_mesh& mesh, GrannyMeshRecord& record)
{
    const char* szName = m_strName.c_str();
    const granny_material& material = info.Materials[mesh.MaterialBindings[0]];
    int32_t values[3] = {};
    GrannyConvertSingleObject(info.TypeDefinitions[material.ExtendedDataType].data(), material.ExtendedDataObject.data(),
                              MaterialLayout().data(), values);
    record.iMaterialIndex = values[0];
    record.iWind = values[1];
    record.iMaxBonesPerVertex = values[2];
    if (mesh.VertexCount == 0) {
        BAS_LOG_ERROR(g_catGrMesh, "GrannyMesh::Load(%s) - no vertices found for mesh '%s'!", szName, mesh.Name.c_str());
        return false;
    }
    // Uses the instance count after the limit was applied, so a request cut down to 1 no longer
    // asks for an instanced format.
    const uint32_t uRequired = (record.iWind != 0 ? kGrannyFormatWind : 0u) | (m_iInstances > 1 ? kGrannyFormatInstanced : 0u);
    const granny_data_type_definition* pLayout = info.TypeDefinitions[mesh.VertexType].data();
    record.iFormat = FindGrannyVertexFormat(pLayout, uRequired);
    if (record.iFormat < 0) {
        BAS_LOG_ERROR(g_catGrMesh, "GrannyMesh::Load(%s) - unable to find appropriate vertex format for mesh '%s'!", szName,
                      mesh.Name.c_str());
        return false;
    }
    const GrannyVertexFormat& format = GetGrannyVertexFormat(static_cast<uint32_t>(record.iFormat));
    // Checked before any buffer is allocated, so a mesh with a bad bone index costs no GPU memory.
    if (format.bSkinned && !CheckBoneIndices(mesh, format, szName)) return false;
    record.pDecl = GetGrannyVertexDeclaration(static_cast<uint32_t>(record.iFormat));
    record.iVertexCount = static_cast<int32_t>(mesh.VertexCount);
    record.iIndexCount = static_cast<int32_t>(mesh.Indices.size());
    record.iBoneBindingCount = static_cast<int32_t>(mesh.BoneBindings.size());
    // Both totals count a single instance, and three indices make one triangle.
    m_iTotalVertices += record.iVertexCount;
    m_iTotalTriangles += record.iIndexCount / 3;

    // The stride comes from the layout stored in the file. The position is taken from the first 12
    // bytes of each vertex, so it must lead the layout; memcpy avoids any demand on alignment.
    const uint32_t uStride = static_cast<uint32_t>(GrannyGetTotalObjectSize(pLayout));
    float box[6];
    for (uint32_t v = 0; v < mesh.VertexCount; ++v) {
        float p[3];
        std::memcpy(p, mesh.Vertices.data() + size_t(v) * uStride, sizeof p);
        for (int i = 0; i < 3; ++i) {
            box[i] = v == 0 ? p[i] : std::min(box[i], p[i]);
            box[3 + i] = v == 0 ? p[i] : std::max(box[3 + i], p[i]);
        }
    }
    const bool bFirst = m_records.size() == 1;
    // The first mesh overwrites m_box, which Reset leaves as it was, so the bounds of an earlier
    // load cannot widen the new ones.
    for (int i = 0; i < 3; ++i) {
        m_box[i] = bFirst ? box[i] : std::min(m_box[i], box[i]);
        m_box[3 + i] = bFirst ? box[3 + i] : std::max(m_box[3 + i], box[3 + i]);
    }
    return true;
}

// Can be called on an empty mesh and more than once. Buffers go back through m_managers, so the
// managers must outlive every mesh that holds buffers from them.
void GrannyMesh::Reset()
{
    m_boneNames.clear();
    GrannyFreeFile(m_pFile);
    m_pFile = nullptr;
    m_pModel = nullptr;
    for (const auto& pRecord : m_records) FreeMeshBuffers(m_managers, &pRecord->vertices, &pRecord->indices);
    m_records.clear();
    m_iTotalVertices = m_iTotalTriangles = m_iBoneCount = 0;
}

std::unique_ptr<IRenderObj> GrannyMesh::CreateRenderObj() const
{
    return std::make_unique<GrannyRenderObj>();
}

Material& GrannyMesh::MaterialOf(const GrannyMeshRecord& record, Material& material) const
{
    const int32_t iIndex = record.iMaterialIndex;
    // Indices count from 1, and 0 means the material itself. With 3 sub-materials, index 3 gives
    // GetSubMaterial(2), while 4 or a negative value falls back to the material and is logged once
    // per mesh.
    if (iIndex >= 1 && size_t(iIndex) <= material.GetSubMaterialCount()) return material.GetSubMaterial(size_t(iIndex) - 1);
    if (iIndex != 0 && !m_bMaterialIndexReported) {
        m_bMaterialIndexReported = true;
        BAS_LOG_ERROR(g_catGrMesh, "GrannyMesh(%s) - material index %d is past the %d sub-materials; the material itself draws\n",
                      m_strName.c_str(), static_cast<int>(iIndex), static_cast<int>(material.GetSubMaterialCount()));
    }
    return material;
}

bool GrannyMesh::PrepareShaders(Material* pMaterial)
{
    if (!pMaterial) return false;
    for (const auto& pRecord : m_records) {
        Material& target = MaterialOf(*pRecord, *pMaterial);
        // A material that already has variants is left alone, so several records or meshes can
        // share one without building it again.
        if (target.GetVariantCount() != 0) continue;
        std::string strBase;
        if (target.HasFlag(Material::kWater)) {
            strBase = "gfx/GrannyWaterObj.fx";
        } else {
            // For example, format NUVS without bones and with 8 instances gives
            // "gfx/MeshShader.fx|VNUVS|MAX_INST 8". The instance count is the material's, not the
            // mesh's m_iInstances.
            strBase = std::string("gfx/MeshShader.fx|V") + GetGrannyVertexFormat(uint32_t(pRecord->iFormat)).szName;
            if (pRecord->iMaxBonesPerVertex != 0) strBase += "|BONES" + std::to_string(pRecord->iMaxBonesPerVertex);
            if (target.m_iInstances > 1) strBase += "|MAX_INST " + std::to_string(target.m_iInstances);
        }
        target.BuildDefines(strBase);
    }
    return true;
}

namespace {

// The mesh of the file, or null when it is missing, cannot be opened or is refused.
BAS::RCPtr<GrannyMesh> LoadGrannyFile(const char* szPath, uint32_t uLoadFlags, int32_t iInstances)
{
    // A missing file returns null silently; a file that exists but cannot be opened is logged.
    if (!BAS::FSExists(szPath)) return nullptr;
    BAS::RCPtr<BAS::IBlock> pBlock;
    try {
        pBlock = BAS::FSOpen(szPath, BAS::FS::omRead | BAS::FS::omShareRead);
    } catch (const BAS::Exception&) {
        pBlock = nullptr;
    }
    if (!pBlock) {
        BAS_LOG_ERROR(g_catGrMesh, "GrannyMesh::Load(%s) - the file cannot be opened!", szPath);
        return nullptr;
    }
    BAS::RCPtr<GrannyMesh> pMesh(new GrannyMesh);
    return pMesh->Load(pBlock, szPath, uLoadFlags, iInstances) ? pMesh : nullptr;
}

} // namespace

bool GrannyMeshCache::LoadObject(const char* szPath, BAS::RCPtr<IMesh>& out, uint32_t)
{
    // Cleared first so that a failed load does not leave an earlier mesh in the caller's hands.
    out = nullptr;
    BAS::RCPtr<GrannyMesh> pMesh = LoadGrannyFile(szPath, m_uLoadFlags, m_iInstances);
    if (!pMesh) return false;
    out = pMesh;
    return true;
}

// Fills the record from a mesh loaded just for this call and not put in the cache. Every early
// return comes before the first write to the record, so a refused file leaves it untouched.
void GrannyMeshCache::LoadMeshData(const char* szPath, GrassMeshCopy& record)
{
    BAS::RCPtr<GrannyMesh> pMesh = LoadGrannyFile(szPath, m_uLoadFlags, m_iInstances);
    if (!pMesh || pMesh->GetRecords().size() != 1) return;
    const GrannyMeshRecord& mesh = *pMesh->GetRecords()[0];
    const GrannyVertexFormat& format = GetGrannyVertexFormat(uint32_t(mesh.iFormat));
    const bool bTangents = std::strcmp(format.szName, "TSUVS") == 0;
    // Only these three formats are accepted. TSUVS supplies tangent and binormal, the other two a
    // normal, and uKind tells the reader of the record which fields were filled.
    if (!bTangents && std::strcmp(format.szName, "NUV") != 0 && std::strcmp(format.szName, "NUVS") != 0) return;
    const uint32_t uVertices = uint32_t(mesh.iVertexCount), uIndices = uint32_t(mesh.iIndexCount);
    // The arrays are empty unless m_uLoadFlags includes kGrannyLoadCpuCopies, so a load without
    // that flag ends here.
    if (mesh.cpuVertices.size() < size_t(uVertices) * format.uGrannySize || mesh.cpuIndices.size() < uIndices) return;
    record.uVertexCount = uVertices;
    record.uIndexCount = uIndices;
    record.uKind = bTangents ? kCopyWithTangentFrame : kCopyWithNormals;
    record.vertices.assign(uVertices, MeshCopyVertex{});
    for (uint32_t i = 0; i < uVertices; ++i) {
        const GrannySourceVertex v = ReadGrannyVertex(format, mesh.cpuVertices.data() + size_t(i) * format.uGrannySize);
        MeshCopyVertex& out = record.vertices[i];
        std::memcpy(out.position, v.position, 12);
        if (bTangents) {
            std::memcpy(out.tangent, v.tangent, 12);
            std::memcpy(out.binormal, v.binormal, 12);
        } else {
            std::memcpy(out.normal, v.normal, 12);
        }
        std::memcpy(out.uv, v.uv[0], 8);
    }
    // The counts are those of one instance, so only the first copy is taken. Its indices carry no
    // offset and fit the vertices copied above.
    record.indices.assign(mesh.cpuIndices.begin(), mesh.cpuIndices.begin() + uIndices);
    std::memcpy(record.centre, pMesh->GetSphere(), 12);
    record.fRadius = pMesh->GetSphere()[3];
}

void GrannyInit(IDirect3DDevice9* pDevice, IVBManager* pVertices, IIBManager* pIndices)
{
    // Calling GrannyInit again replaces the module, so the old one is taken down first.
    GrannyDone();
    auto pModule = std::make_unique<Module>();
    pModule->managers = {pDevice, pVertices, pIndices};
    TheModule() = std::move(pModule);
    CreateGrannyAnimCache();
    GrannyVF_Init(pDevice);
}

void GrannyDone()
{
    // Moved out before anything is released: from here on GetGrannyMeshCache returns null and
    // LoadGrannyMesh refuses, so no new mesh can enter while the old ones go. A second call finds
    // nothing and returns.
    std::unique_ptr<Module> pModule = std::move(TheModule());
    if (!pModule) return;
    GrannyVF_Done();
    DestroyGrannyAnimCache();
    pModule->cache.Clear();
}

GrannyMeshCache* GetGrannyMeshCache() { return TheModule() ? &TheModule()->cache : nullptr; }

BAS::RCPtr<IMesh> LoadGrannyMesh(const std::string& strName, int32_t iInstances)
{
    GrannyMeshCache* pCache = GetGrannyMeshCache();
    if (!pCache) return nullptr;
    // Both fields must be set before Get, since LoadObject reads them from the cache and ignores
    // its own flags argument. They stay set afterwards and also apply to later direct uses of the
    // cache.
    pCache->m_uLoadFlags = kGrannyLoadGpuBuffers;
    pCache->m_iInstances = iInstances;
    return pCache->Get(strName);
}

} // namespace GFX
