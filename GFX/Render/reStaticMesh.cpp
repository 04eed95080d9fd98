/*
 * Turns a static mesh file, in either the component layout or the fixed-header one, into quantised
 * vertex and index buffers, or into plain float records for a caller that wants those instead.
 * Both readers fill one StaticSource, so the checks, the instance count and the vertex building in
 * StaticMesh::Load do not depend on the layout. A single module object holds the buffer managers,
 * the cache, the two vertex declarations and the instance count wanted by the load under way.
 * InitStaticMeshModule has to run before a mesh can be loaded through the cache; outside the
 * module's life the getters answer null or false.
 */
#include "GFX/Render/reStaticMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "GFX/Device/reDXError.h"
#include "GFX/Device/reDeferredWrites.h"
#include "GFX/Render/reCommonMeshData.h"
#include "GFX/Render/reMeshEncoding.h"

namespace GFX {

namespace {

struct Module {
    MeshBufferManagers managers;
    StaticMeshCache cache;
    IDirect3DVertexDeclaration9* pDecl24 = nullptr;
    IDirect3DVertexDeclaration9* pDecl32 = nullptr;
    // Read by StaticMesh::Load, as the cache lookup passes no count. GetStaticMesh raises it for
    // one lookup and puts it back to 1, so a load by another route makes a single copy.
    uint32_t uRequestedInstances = 1;
};

std::unique_ptr<Module>& TheModule()
{
    static std::unique_ptr<Module> s_pModule;
    return s_pModule;
}

// What follows the magic and version words, which Load has already consumed: four integers and ten
// floats, 16 + 40 = 56 bytes.
struct LegacyHeader {
    uint32_t uVertexCount, uIndexCount, uFormat, uUnused;
    float centre[3], fRadius, boxMin[3], boxMax[3];
};
static_assert(sizeof(LegacyHeader) == 56);

// Floats per file vertex of each legacy format; 0 for an unknown one.
uint32_t LegacyVertexFloats(uint32_t uFormat)
{
    switch (uFormat) {
    // Position 3, normal 3 and texture coordinates 2 make 8; a tangent of 4 and a binormal of 3 in
    // place of the normal make 12. A second texture-coordinate set adds 2 to either.
    case kStaticFormatNormal: return 8;
    case kStaticFormatTangent: return 12;
    case kStaticFormatNormalUV2: return 10;
    case kStaticFormatTangentUV2: return 14;
    default: return 0;
    }
}

bool HasTangents(uint32_t uFormat) { return uFormat == kStaticFormatTangent || uFormat == kStaticFormatTangentUV2; }
bool HasSecondUV(uint32_t uFormat) { return uFormat == kStaticFormatNormalUV2 || uFormat == kStaticFormatTangentUV2; }

// Offsets count floats while sizes count bytes. The caller must provide
// LegacyVertexFloats(uFormat) floats at f; whatever the format does not store keeps its
// MeshSourceVertex default.
MeshSourceVertex ParseLegacyVertex(const float* f, uint32_t uFormat)
{
    MeshSourceVertex v;
    std::memcpy(v.position.data(), f, 12);
    if (HasTangents(uFormat)) {
        // The tangent has four components, floats 3 to 6, so the binormal starts at 7 and the
        // texture coordinates at 10. These formats store no normal.
        std::memcpy(v.tangent.data(), f + 3, 16);
        std::memcpy(v.binormal.data(), f + 7, 12);
        std::memcpy(v.uv.data(), f + 10, 8);
        if (HasSecondUV(uFormat)) std::memcpy(v.uv2.data(), f + 12, 8);
    } else {
        std::memcpy(v.normal.data(), f + 3, 12);
        std::memcpy(v.uv.data(), f + 6, 8);
        if (HasSecondUV(uFormat)) std::memcpy(v.uv2.data(), f + 8, 8);
    }
    return v;
}

// Translates the component flags into the legacy format numbers, so that later code tests one set
// of values: a tangent frame alone gives 2, and with second texture coordinates 5.
uint32_t ComponentFormat(uint32_t uFlags)
{
    const bool bTangents = (uFlags & kComponentTangentFrame) != 0;
    if (uFlags & kComponentTexCoords2) return bTangents ? kStaticFormatTangentUV2 : kStaticFormatNormalUV2;
    return bTangents ? kStaticFormatTangent : kStaticFormatNormal;
}

int16_t Q(float f, double dScale) { return QuantiseShort(f, dScale); }

StaticVertex24 BuildVertex24(const MeshSourceVertex& v, uint32_t uFormat, int16_t iInstance)
{
    // The sway pair comes from the float position, before quantising, and takes no instance
    // number; the copy is told apart by position[3] alone.
    const SwayPair sway = EncodeSwayPair(v.position[0], v.position[1], v.position[2]);
    StaticVertex24 out;
    for (int i = 0; i < 3; ++i) out.position[i] = Q(v.position[i], kStaticPositionScale);
    out.position[3] = iInstance;
    out.uNormal = PackNormalToColor(v.normal[0], v.normal[1], v.normal[2]);
    out.texCoords[0] = Q(v.uv[0], kTexCoordScale);
    out.texCoords[1] = Q(v.uv[1], kTexCoordScale);
    const bool bUV2 = HasSecondUV(uFormat);
    out.texCoords[2] = bUV2 ? Q(v.uv2[0], kTexCoordScale) : int16_t(1);
    out.texCoords[3] = bUV2 ? Q(v.uv2[1], kTexCoordScale) : int16_t(1);
    out.sway[0] = sway.iSine;
    out.sway[1] = sway.iCosine;
    return out;
}

// This layout has no separate sway field, so the pair is split over the fourth components of
// position and binormal.
StaticVertex32 BuildVertex32(const MeshSourceVertex& v, uint32_t uFormat, int16_t iInstance)
{
    const SwayPair sway = EncodeSwayPair(v.position[0], v.position[1], v.position[2]);
    StaticVertex32 out;
    for (int i = 0; i < 3; ++i) out.position[i] = Q(v.position[i], kStaticPositionScale);
    out.position[3] = sway.iSine;
    out.texCoords[0] = Q(v.uv[0], kTexCoordScale);
    out.texCoords[1] = Q(v.uv[1], kTexCoordScale);
    const bool bUV2 = HasSecondUV(uFormat);
    out.texCoords[2] = bUV2 ? Q(v.uv2[0], kTexCoordScale) : int16_t(1);
    // A second texture-coordinate set takes the slot that otherwise carries the copy's number,
    // which is why Load keeps format 5 to one instance.
    out.texCoords[3] = bUV2 ? Q(v.uv2[1], kTexCoordScale) : iInstance;
    for (int i = 0; i < 4; ++i) out.tangent[i] = Q(v.tangent[i], kDirectionScale);
    for (int i = 0; i < 3; ++i) out.binormal[i] = Q(v.binormal[i], kDirectionScale);
    out.binormal[3] = sway.iCosine;
    return out;
}

// The file's geometry, whichever layout holds it.
struct StaticSource {
    uint32_t uVertexCount = 0, uIndexCount = 0, uFormat = 0;
    float centre[3] = {}, fRadius = 0.0f, boxMin[3] = {}, boxMax[3] = {};
    std::vector<MeshSourceVertex> vertices;
    std::vector<uint16_t> indices;
};

bool ReadComponentSource(MeshFileReader& reader, StaticSource& src)
{
    CommonMeshData data;
    if (!CommonMeshData::Read(reader, data) || !CheckUnbackedCounts(reader, data)) return false;
    src.uVertexCount = data.uVertexCount;
    src.uIndexCount = data.uIndexCount;
    src.uFormat = ComponentFormat(data.uFlags);
    std::memcpy(src.centre, data.centre.data(), 12);
    src.fRadius = data.fRadius;
    std::memcpy(src.boxMin, data.boxMin.data(), 12);
    std::memcpy(src.boxMax, data.boxMax.data(), 12);
    src.vertices = AssembleVertices(data);
    // A file that counts indices but stores none gets that many zeros, so the list's length still
    // agrees with uIndexCount. CheckUnbackedCounts has accepted the counts by this point.
    if (data.indices.empty()) data.indices.resize(data.uIndexCount);
    return NarrowIndices(reader, data.indices, src.uVertexCount, src.indices);
}

bool ReadLegacySource(MeshFileReader& reader, StaticSource& src, const std::string& strName, uint32_t uMagic,
                      uint32_t uVersion)
{
    LegacyHeader header;
    // Read before the magic is judged, so a file too short for the header fails here without the
    // bad-header message.
    if (!reader.ReadValue(header, "header")) return false;
    if (uMagic != kStaticMeshMagic) return MeshHeaderError("[Load error] StaticMesh '%s' has bad header!", strName.c_str());
    if (uVersion != kStaticMeshVersion)
        return MeshHeaderError("StaticMesh '%s' has incorrect version %d (must be %d)!", strName.c_str(),
                               static_cast<int>(uVersion), static_cast<int>(kStaticMeshVersion));
    // An unknown format is refused before its float count could size the vertex read.
    const uint32_t uFloats = LegacyVertexFloats(header.uFormat);
    if (uFloats == 0) return reader.Refuse("vertex format", "is none of 1, 2, 3 and 5");
    src.uVertexCount = header.uVertexCount;
    src.uIndexCount = header.uIndexCount;
    src.uFormat = header.uFormat;
    std::memcpy(src.centre, header.centre, 12);
    src.fRadius = header.fRadius;
    std::memcpy(src.boxMin, header.boxMin, 12);
    std::memcpy(src.boxMax, header.boxMax, 12);
    std::vector<float> floats;
    std::vector<uint16_t> indices;
    // The product is formed in 64 bits because the count comes from the file: 400,000,000 vertices
    // of 14 floats are 5.6 billion, more than 32 bits hold.
    if (!reader.ReadArray(floats, uint64_t(src.uVertexCount) * uFloats, "vertices") ||
        !reader.ReadArray(indices, src.uIndexCount, "indices"))
        return false;
    src.vertices.resize(src.uVertexCount);
    for (uint32_t i = 0; i < src.uVertexCount; ++i) src.vertices[i] = ParseLegacyVertex(&floats[size_t(i) * uFloats], src.uFormat);
    // The 16-bit indices are widened only so that they pass through the same NarrowIndices call,
    // with the vertex count, as those of the component layout.
    return NarrowIndices(reader, std::vector<uint32_t>(indices.begin(), indices.end()), src.uVertexCount, src.indices);
}

} // namespace

// The mesh frees through its own copy of the managers, because the module may already be gone. A
// mesh that only filled a record arrives here with default managers and empty buffers.
StaticMesh::~StaticMesh() { FreeMeshBuffers(m_managers, &m_vertices, &m_indices); }

// A null pRecord means GPU buffers; otherwise only the record is filled. The record is first
// touched after the last check that can refuse the file.
bool StaticMesh::Load(MeshFileReader& reader, const std::string& strName, GrassMeshCopy* pRecord)
{
    m_strName = strName;
    m_uInstances = 1;
    uint32_t head[2];
    if (!reader.ReadValue(head, "header")) return false;
    StaticSource src;
    // Both words must match for the component layout. Every other pair goes to the legacy reader,
    // which reports a wrong magic or version.
    const bool bComponents = head[0] == kCommonMeshMagic && head[1] == kCommonMeshVersion;
    if (!(bComponents ? ReadComponentSource(reader, src) : ReadLegacySource(reader, src, strName, head[0], head[1])))
        return false;
    if (!CheckSourceVertices(reader, src.vertices, kStaticPositionScale)) return false;
    if (!std::isfinite(src.fRadius)) return reader.Refuse("bounding sphere", "is not finite");

    // A stored radius below about 0.316 is discarded and the sphere moved to the origin: 0.3
    // squares to 0.09 and is dropped, 0.32 squares to 0.1024 and is kept. The GPU branch below
    // grows a new radius from the vertices.
    const bool bRegrow = src.fRadius * src.fRadius < 0.1f;
    if (bRegrow) {
        src.centre[0] = src.centre[1] = src.centre[2] = 0.0f;
        src.fRadius = 0.0f;
    }
    const uint32_t uV = src.uVertexCount;
    // A request for 0 copies becomes 1, and a missing module is tolerated because filling a record
    // needs none. The limit that follows cuts the count where needed: 5,000 vertices in 20 copies
    // would be 100,000, so 65536 / 5000 leaves 13 copies.
    uint32_t uInstances = src.uFormat == kStaticFormatTangentUV2 ? 1 : std::max(1u, TheModule() ? TheModule()->uRequestedInstances : 1u);
    // Every copy must stay reachable by 16-bit indices.
    if (uV != 0 && uint64_t(uV) * uInstances > 65536u) uInstances = std::max(1u, 65536u / uV);

    if (pRecord) {
        pRecord->uVertexCount = uV;
        pRecord->uIndexCount = src.uIndexCount;
        // Only formats 1 and 2 have a copy kind. With a second texture-coordinate set, uKind and
        // vertices stay as the caller passed them, and just the counts, indices and sphere are
        // written.
        if (src.uFormat == kStaticFormatNormal || src.uFormat == kStaticFormatTangent) {
            pRecord->uKind = src.uFormat == kStaticFormatNormal ? kCopyWithNormals : kCopyWithTangentFrame;
            pRecord->vertices.resize(uV);
            for (uint32_t i = 0; i < uV; ++i) {
                const MeshSourceVertex& v = src.vertices[i];
                MeshCopyVertex& out = pRecord->vertices[i];
                // Cleared because resize keeps the elements a reused record already had, and each
                // kind writes only part of the fields.
                out = {};
                std::memcpy(out.position, v.position.data(), 12);
                if (src.uFormat == kStaticFormatNormal) {
                    std::memcpy(out.normal, v.normal.data(), 12);
                } else {
                    std::memcpy(out.tangent, v.tangent.data(), 16);
                    std::memcpy(out.binormal, v.binormal.data(), 12);
                }
                std::memcpy(out.uv, v.uv.data(), 8);
            }
        }
        pRecord->indices = src.indices;
        // The record's sphere is centred on the origin and widened to enclose the file's: centre
        // (3, 4, 0) with radius 2 becomes radius 5 + 2 = 7.
        pRecord->centre[0] = pRecord->centre[1] = pRecord->centre[2] = 0.0f;
        pRecord->fRadius = std::sqrt(src.centre[0] * src.centre[0] + src.centre[1] * src.centre[1] +
                                     src.centre[2] * src.centre[2]) + src.fRadius;
    } else {
        if (!TheModule()) return false;
        const MeshBufferManagers& managers = TheModule()->managers;
        if (!managers.pVertices || !managers.pIndices) return false;
        // Set before the first allocation, so that the destructor can free what a load failing
        // later leaves behind.
        m_managers = managers;
        if (bRegrow)
            for (const MeshSourceVertex& v : src.vertices)
                GrowSphereRadius(src.fRadius, v.position[0] * v.position[0] + v.position[1] * v.position[1] +
                                                  v.position[2] * v.position[2]);
        // Cannot overflow: either there is one instance or the product is at most 65536.
        const uint32_t uCount = uV * uInstances;
        if (src.uFormat == kStaticFormatNormal) {
            // Built aside and handed over, for a loader off the render thread queues the write.
            if (uCount != 0) {
                // Allocated before the array below, so a failure here has nothing to delete.
                if (!managers.pVertices->Alloc(m_vertices, uCount, sizeof(StaticVertex24), kMeshBufferFlags)) return false;
                auto* pData = new uint8_t[size_t(uCount) * sizeof(StaticVertex24)];
                auto* pOut = reinterpret_cast<StaticVertex24*>(pData);
                // Copies lie one after another, copy k starting at vertex k * uV, so with 100
                // vertices copy 2 starts at 200. FillIndexCopies is given the same uV and copy
                // count and must agree with this order.
                for (uint32_t k = 0; k < uInstances; ++k)
                    for (const MeshSourceVertex& v : src.vertices) *pOut++ = BuildVertex24(v, src.uFormat, int16_t(k));
                WriteVertexData(m_vertices, pData, IsOnRenderThread());
            }
        } else {
            const bool b24 = src.uFormat == kStaticFormatNormalUV2;
            const uint32_t uStride = b24 ? sizeof(StaticVertex24) : sizeof(StaticVertex32);
            const bool bWritten = WriteVertexRange(m_vertices, *managers.pVertices, uCount, uStride, [&](uint8_t* p) {
                for (uint32_t k = 0; k < uInstances; ++k)
                    for (const MeshSourceVertex& v : src.vertices) {
                        if (b24) {
                            // Built in a local and copied whole, so the destination is written
                            // once, in ascending order, and never read.
                            const StaticVertex24 out = BuildVertex24(v, src.uFormat, int16_t(k));
                            std::memcpy(p, &out, sizeof out);
                        } else {
                            const StaticVertex32 out = BuildVertex32(v, src.uFormat, int16_t(k));
                            std::memcpy(p, &out, sizeof out);
                        }
                        p += uStride;
                    }
            });
            if (!bWritten) return false;
        }
        if (!FillIndexCopies(m_indices, *managers.pIndices, src.indices, uInstances, uV)) return false;
    }
    std::memcpy(m_centre, src.centre, 12);
    m_fRadius = src.fRadius;
    std::memcpy(m_boxMin, src.boxMin, 12);
    std::memcpy(m_boxMax, src.boxMax, 12);
    m_uVertexCount = uV;
    // Counts the indices of one copy, not of all uInstances copies.
    m_uIndexCount = src.uIndexCount;
    m_uInstances = uInstances;
    m_uFormat = src.uFormat;
    m_bTangentFrame = HasTangents(src.uFormat);
    return true;
}

bool StaticMeshCache::LoadObject(const char* szPath, BAS::RCPtr<IMesh>& out, uint32_t)
{
    return LoadMeshFile<StaticMesh>(szPath, out,
                                    [&](StaticMesh& mesh, MeshFileReader& reader) { return mesh.Load(reader, szPath); });
}

bool StaticMeshCache::LoadMeshData(const std::string& strName, GrassMeshCopy& record)
{
    BAS::RCPtr<IMesh> pMesh;
    // The load works on a copy, which replaces the caller's record only on success. It starts from
    // the caller's contents, so fields that Load does not set survive. The temporary mesh holds no
    // GPU buffers.
    GrassMeshCopy loaded = record;
    if (!LoadMeshFile<StaticMesh>(strName.c_str(), pMesh, [&](StaticMesh& mesh, MeshFileReader& reader) {
            return mesh.Load(reader, strName, &loaded);
        }))
        return false;
    record = std::move(loaded);
    return true;
}

void InitStaticMeshModule(IDirect3DDevice9* pDevice, IVBManager* pVertices, IIBManager* pIndices)
{
    // A repeated call first drops the earlier module with its cache and declarations.
    DoneStaticMeshModule();
    auto pModule = std::make_unique<Module>();
    pModule->managers = {pDevice, pVertices, pIndices};
    // The offsets mirror StaticVertex24, with sway at byte 20 as the second texture-coordinate
    // element; a change to the struct has to be made here too.
    const HRESULT hr24 = CreateMeshDeclaration(pDevice,
                                               {MeshElement(0, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_POSITION, 0),
                                                MeshElement(8, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0),
                                                MeshElement(12, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_TEXCOORD, 0),
                                                MeshElement(20, D3DDECLTYPE_SHORT2, D3DDECLUSAGE_TEXCOORD, 1)},
                                               &pModule->pDecl24);
    // Mirrors StaticVertex32: four groups of four shorts, 8 bytes apart, tangent and binormal
    // travelling as texture coordinates 1 and 2.
    const HRESULT hr32 = CreateMeshDeclaration(pDevice,
                                               {MeshElement(0, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_POSITION, 0),
                                                MeshElement(8, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_TEXCOORD, 0),
                                                MeshElement(16, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_TEXCOORD, 1),
                                                MeshElement(24, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_TEXCOORD, 2)},
                                               &pModule->pDecl32);
    // Installed before the results are tested, so the module owns whichever declaration was
    // created.
    TheModule() = std::move(pModule);
    if (FAILED(hr24) || FAILED(hr32)) FatalDXError("StaticMesh vertex declaration failed");
}

void DoneStaticMeshModule()
{
    // Taken out first, so TheModule() is already null while the cache is cleared. Mesh destructors
    // that run then rely on their own managers.
    std::unique_ptr<Module> pModule = std::move(TheModule());
    if (!pModule) return;
    ReleaseDeclaration(pModule->pDecl24);
    ReleaseDeclaration(pModule->pDecl32);
    pModule->cache.Clear();
}

StaticMeshCache* GetStaticMeshCache() { return TheModule() ? &TheModule()->cache : nullptr; }

IDirect3DVertexDeclaration9* GetStaticMeshDeclaration(bool bNormalMap)
{
    if (!TheModule()) return nullptr;
    return bNormalMap ? TheModule()->pDecl32 : TheModule()->pDecl24;
}

BAS::RCPtr<IMesh> GetStaticMesh(const std::string& strName, uint32_t uInstances)
{
    Module* pModule = TheModule().get();
    if (!pModule) return nullptr;
    pModule->uRequestedInstances = uInstances;
    // Puts the count back on every way out, exceptions included; otherwise a later load that names
    // no count would inherit this one.
    struct Restore {
        Module* p;
        ~Restore() { p->uRequestedInstances = 1; }
    } restore{pModule};
    return pModule->cache.Get(strName);
}

bool LoadStaticMeshData(const std::string& strName, GrassMeshCopy& record)
{
    StaticMeshCache* pCache = GetStaticMeshCache();
    return pCache && pCache->LoadMeshData(strName, record);
}

} // namespace GFX
