/*
 * Loads vertex-animated meshes in two halves: a mesh file gives texture coordinates and an index
 * buffer, and an animation file gives a vertex buffer with one tween segment for each step between
 * frames. An animation is built against its mesh, whose texture coordinates go into the tween
 * vertices, so the mesh has to be loaded first. GetVertexAnim hands that mesh to
 * VertexMeshAnim::Load through the module, which must exist for both loads.
 */
#include "GFX/Render/reVertexMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "BAS/Core/crDebug.h"
#include "GFX/Device/reDXError.h"
#include "GFX/Device/reLogCategories.h"
#include "GFX/Render/reMeshEncoding.h"

namespace GFX {

namespace {

struct Module {
    MeshBufferManagers managers;
    VertexMeshCache meshes;
    VertexAnimCache anims;
    IDirect3DVertexDeclaration9* pDecl = nullptr;
    // Set only for the length of one GetVertexAnim.
    const VertexMesh* pCurrentMesh = nullptr;
};

std::unique_ptr<Module>& TheModule()
{
    static std::unique_ptr<Module> s_pModule;
    return s_pModule;
}

struct MeshHeader {
    uint32_t uMagic, uVersion, uVertexCount, uIndexCount;
};

#pragma pack(push, 1)
// Read straight from the file, so the size is fixed: 20 + 4 + 16 + 24 = 64 bytes.
struct AnimHeader {
    uint32_t uMagic, uVersion, uFlags, uVertexCount, uFrameCount;
    int32_t iDuration;
    float centre[3], fRadius;
    uint8_t unused[24];
};
struct FrameVertex {
    float position[3], normal[3];
};
#pragma pack(pop)
static_assert(sizeof(AnimHeader) == 64 && sizeof(FrameVertex) == 24);

void PutPosition(int16_t* pOut, const float* pIn)
{
    for (int i = 0; i < 3; ++i) pOut[i] = QuantiseShort(pIn[i], kStaticPositionScale);
    pOut[3] = 1;
}

// Joins the frame a segment starts from, a, and the one it moves to, b. Texture coordinates do not
// change between frames, so one set serves both.
TweenVertex BuildTweenVertex(const FrameVertex& a, const FrameVertex& b, const Float2& uv)
{
    TweenVertex out;
    PutPosition(out.position0, a.position);
    PutPosition(out.position1, b.position);
    out.uNormal0 = PackNormalToColor(a.normal[0], a.normal[1], a.normal[2]);
    out.uNormal1 = PackNormalToColor(b.normal[0], b.normal[1], b.normal[2]);
    out.texCoords[0] = QuantiseShort(uv[0], kTexCoordScale);
    out.texCoords[1] = QuantiseShort(uv[1], kTexCoordScale);
    out.texCoords[2] = out.texCoords[3] = 1;
    return out;
}

// Tested before any vertex is built, because BuildTweenVertex has no way to report a value that
// does not fit.
bool FrameVertexFits(const FrameVertex& v)
{
    return std::all_of(v.position, v.position + 3, [](float f) { return FitsScaled(f, kStaticPositionScale); }) &&
           std::all_of(v.normal, v.normal + 3, [](float f) { return FitsScaled(f, 127.5); });
}

} // namespace

// A mesh owns only indices; the vertices belong to its animations.
VertexMesh::~VertexMesh() { FreeMeshBuffers(m_managers, nullptr, &m_indices); }

bool VertexMesh::Load(MeshFileReader& reader, const std::string& strName)
{
    m_strName = strName;
    MeshHeader header;
    if (!reader.ReadValue(header, "header")) return false;
    if (header.uMagic != kVertexMeshMagic)
        return MeshHeaderError("[Load error] VertexMesh '%s' has bad header!", strName.c_str());
    std::vector<Float2> texCoords;
    std::vector<uint16_t> file;
    std::vector<uint16_t> indices;
    if (!reader.ReadArray(texCoords, header.uVertexCount, "texture coordinates") ||
        !reader.ReadArray(file, header.uIndexCount, "indices"))
        return false;
    for (const Float2& uv : texCoords)
        if (!FitsScaled(uv[0], kTexCoordScale) || !FitsScaled(uv[1], kTexCoordScale))
            return reader.Refuse("texture coordinates", "hold a value that is not finite or too large");
    if (!NarrowIndices(reader, std::vector<uint32_t>(file.begin(), file.end()), header.uVertexCount, indices))
        return false;
    if (!TheModule() || !TheModule()->managers.pIndices) return false;
    // Copied before the buffer is filled, so the destructor can free it after a failure and after
    // the module's end.
    m_managers = TheModule()->managers;
    if (!FillIndexCopies(m_indices, *m_managers.pIndices, indices, 1, header.uVertexCount)) return false;
    // Kept in CPU memory because each animation load copies them into its own vertices.
    m_texCoords = std::move(texCoords);
    m_uVertexCount = header.uVertexCount;
    m_uIndexCount = header.uIndexCount;
    return true;
}

VertexMeshAnim::~VertexMeshAnim() { FreeMeshBuffers(m_managers, &m_vertices, nullptr); }

bool VertexMeshAnim::Load(MeshFileReader& reader, const std::string& strName)
{
    // Set only during GetVertexAnim, so a load by another route fails here before reading
    // anything.
    const VertexMesh* pMesh = TheModule() ? TheModule()->pCurrentMesh : nullptr;
    if (!pMesh) return false;
    m_strName = strName;
    AnimHeader header;
    if (!reader.ReadValue(header, "header")) return false;
    if (header.uMagic != kVertexAnimMagic)
        return MeshHeaderError("[Load error] VertexMeshAnim '%s' has bad header!", strName.c_str());
    const uint32_t uV = header.uVertexCount, uF = header.uFrameCount;
    // A looped animation counts its closing frame in uFrameCount but does not store it, as it is
    // frame 0 again.
    const uint32_t uLooped = header.uFlags & 1;
    // The build loop indexes the mesh's texture coordinates with the animation's vertex number, so
    // the counts must be equal.
    if (uV != pMesh->GetVertexCount()) return reader.Refuse("vertex count", "is not its mesh's");
    // With at least two frames neither uF - 1 nor uF - uLooped can reach zero or wrap.
    if (uF < 2) return reader.Refuse("frames", "are fewer than two");
    if (header.iDuration < 0) return reader.Refuse("duration", "is negative");
    if (!std::all_of(header.centre, header.centre + 3, [](float f) { return std::isfinite(f); }) ||
        !std::isfinite(header.fRadius))
        return reader.Refuse("bounding sphere", "is not finite");
    std::vector<FrameVertex> frames;
    // Ten frames of a looped animation are nine stored ones, and an unlooped one stores all ten.
    // Both give nine segments.
    if (!reader.ReadArray(frames, uint64_t(uF - uLooped) * uV, "frames")) return false;
    if (!std::all_of(frames.begin(), frames.end(), FrameVertexFits))
        return reader.Refuse("frames", "hold a value that is not finite or too large");
    const uint64_t uCount = uint64_t(uF - 1) * uV;
    // Keeps the buffer's size in bytes within 32 bits, which also makes the narrowing of uCount
    // below lossless.
    if (uCount > 0xFFFFFFFFu / sizeof(TweenVertex)) return reader.Refuse("frames", "are too many");
    if (!TheModule()->managers.pVertices) return false;
    m_managers = TheModule()->managers;
    const std::vector<Float2>& texCoords = pMesh->GetTexCoords();
    const bool bWritten = WriteVertexRange(
        m_vertices, *m_managers.pVertices, static_cast<uint32_t>(uCount), sizeof(TweenVertex), [&](uint8_t* p) {
            // Segment s fills uV vertices from s * uV on. With ten looped frames, segment 8 blends
            // stored frame 8 into frame 0, so the missing tenth frame is never indexed.
            for (uint32_t s = 0; s + 1 < uF; ++s) {
                // The last segment of a looped animation returns to frame 0.
                const uint32_t n = uLooped && s == uF - 2 ? 0 : s + 1;
                for (uint32_t v = 0; v < uV; ++v) {
                    const TweenVertex out =
                        BuildTweenVertex(frames[size_t(s) * uV + v], frames[size_t(n) * uV + v], texCoords[v]);
                    std::memcpy(p, &out, sizeof out);
                    p += sizeof out;
                }
            }
        });
    if (!bWritten) return false;
    m_bLooped = uLooped != 0;
    m_uVertexCount = uV;
    m_uFrameCount = uF;
    m_iDuration = header.iDuration;
    std::memcpy(m_centre, header.centre, 12);
    m_fRadius = header.fRadius;
    return true;
}

bool VertexMeshCache::LoadObject(const char* szPath, BAS::RCPtr<IMesh>& out, uint32_t)
{
    return LoadMeshFile<VertexMesh>(szPath, out,
                                    [&](VertexMesh& mesh, MeshFileReader& reader) { return mesh.Load(reader, szPath); });
}

bool VertexAnimCache::LoadObject(const char* szPath, BAS::RCPtr<IRenderAnim>& out, uint32_t)
{
    return LoadMeshFile<VertexMeshAnim>(
        szPath, out, [&](VertexMeshAnim& anim, MeshFileReader& reader) { return anim.Load(reader, szPath); });
}

void InitVertexMeshModule(IDirect3DDevice9* pDevice, IVBManager* pVertices, IIBManager* pIndices)
{
    // The second initialisation is fatal only while the category is enabled; otherwise the earlier
    // module is replaced.
    if (TheModule() && g_catGFX.m_bEnabled) BAS::FatalError("[Load error] VertexMeshFactory is singleton");
    DoneVertexMeshModule();
    auto pModule = std::make_unique<Module>();
    pModule->managers = {pDevice, pVertices, pIndices};
    // The offsets have to match TweenVertex: two positions, two packed normals, then the texture
    // coordinates at byte 24.
    const HRESULT hr = CreateMeshDeclaration(pDevice,
                                             {MeshElement(0, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_POSITION, 0),
                                              MeshElement(8, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_POSITION, 1),
                                              MeshElement(16, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0),
                                              MeshElement(20, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1),
                                              MeshElement(24, D3DDECLTYPE_SHORT4, D3DDECLUSAGE_TEXCOORD, 0)},
                                             &pModule->pDecl);
    if (FAILED(hr)) ReportDXError(hr, "VertexMesh vertex declaration failed");
    TheModule() = std::move(pModule);
}

void DoneVertexMeshModule()
{
    // The caches die with this local at the end of the function, when TheModule() is already null,
    // so meshes and animations free their buffers through their own managers.
    std::unique_ptr<Module> pModule = std::move(TheModule());
    if (pModule) ReleaseDeclaration(pModule->pDecl);
}

VertexMeshCache* GetVertexMeshCache() { return TheModule() ? &TheModule()->meshes : nullptr; }
VertexAnimCache* GetVertexAnimCache() { return TheModule() ? &TheModule()->anims : nullptr; }
IDirect3DVertexDeclaration9* GetVertexMeshDeclaration() { return TheModule() ? TheModule()->pDecl : nullptr; }

BAS::RCPtr<IMesh> GetVertexMesh(const std::string& strName)
{
    return TheModule() ? TheModule()->meshes.Get(strName) : nullptr;
}

void ReleaseVertexMesh(BAS::RCPtr<IMesh>& pMesh)
{
    if (TheModule()) TheModule()->meshes.Release(pMesh);
}

BAS::RCPtr<IRenderAnim> GetVertexAnim(const std::string& strName, const IMesh* pMesh)
{
    Module* pModule = TheModule().get();
    // The type test makes the cast below valid.
    if (!pModule || !pMesh || pMesh->GetType() != kMeshVertexAnimated) return nullptr;
    pModule->pCurrentMesh = static_cast<const VertexMesh*>(pMesh);
    // Clears the pointer however Get ends, so the module never keeps a mesh it holds no reference
    // to. Get receives only the name, so pMesh matters just when the file is loaded.
    struct Restore {
        Module* p;
        ~Restore() { p->pCurrentMesh = nullptr; }
    } restore{pModule};
    return pModule->anims.Get(strName);
}

} // namespace GFX
