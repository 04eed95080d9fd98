#include "tools/meshgen/sampleMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "GFX/Render/reGrannyVertexFormats.h"
#include "Platform/Models/ModelFileWriter.h"

namespace MeshGen {

namespace {

using GFX::Float3;
using GFX::MeshSourceVertex;

constexpr std::array<float, 16> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct Geometry {
    std::vector<MeshSourceVertex> vertices;
    std::vector<uint16_t> indices;

    void Quad(const MeshSourceVertex& a, const MeshSourceVertex& b, const MeshSourceVertex& c,
              const MeshSourceVertex& d)
    {
        const auto uFirst = static_cast<uint16_t>(vertices.size());
        for (const MeshSourceVertex* p : {&a, &b, &c, &d}) vertices.push_back(*p);
        for (uint16_t i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(uFirst + i));
    }
    void Triangle(const MeshSourceVertex& a, const MeshSourceVertex& b, const MeshSourceVertex& c)
    {
        const auto uFirst = static_cast<uint16_t>(vertices.size());
        for (const MeshSourceVertex* p : {&a, &b, &c}) vertices.push_back(*p);
        for (uint16_t i : {0, 1, 2}) indices.push_back(static_cast<uint16_t>(uFirst + i));
    }
};

MeshSourceVertex V(Float3 p, Float3 n, float u, float v, uint8_t uBone = 0)
{
    MeshSourceVertex out;
    out.position = p;
    out.normal = n;
    out.uv = {u, v};
    // A tangent frame along the face, for the formats that carry one.
    out.tangent = {n[1] != 0 ? 1.0f : 0.0f, n[1] == 0 ? 1.0f : 0.0f, 0.0f, 1.0f};
    out.binormal = {0.0f, 0.0f, n[2] == 0 ? 1.0f : 0.0f};
    out.bones = {uBone, 0, 0, 0};
    out.weights = {1.0f, 0.0f, 0.0f, 0.0f};
    return out;
}

// A box of six faces with their own normals, bound to one bone.
void AddBox(Geometry& g, Float3 lo, Float3 hi, uint8_t uBone = 0)
{
    const float x0 = lo[0], y0 = lo[1], z0 = lo[2], x1 = hi[0], y1 = hi[1], z1 = hi[2];
    g.Quad(V({x0, y0, z0}, {0, -1, 0}, 0, 1, uBone), V({x1, y0, z0}, {0, -1, 0}, 1, 1, uBone),
           V({x1, y0, z1}, {0, -1, 0}, 1, 0, uBone), V({x0, y0, z1}, {0, -1, 0}, 0, 0, uBone));
    g.Quad(V({x1, y1, z0}, {0, 1, 0}, 0, 1, uBone), V({x0, y1, z0}, {0, 1, 0}, 1, 1, uBone),
           V({x0, y1, z1}, {0, 1, 0}, 1, 0, uBone), V({x1, y1, z1}, {0, 1, 0}, 0, 0, uBone));
    g.Quad(V({x0, y1, z0}, {-1, 0, 0}, 0, 1, uBone), V({x0, y0, z0}, {-1, 0, 0}, 1, 1, uBone),
           V({x0, y0, z1}, {-1, 0, 0}, 1, 0, uBone), V({x0, y1, z1}, {-1, 0, 0}, 0, 0, uBone));
    g.Quad(V({x1, y0, z0}, {1, 0, 0}, 0, 1, uBone), V({x1, y1, z0}, {1, 0, 0}, 1, 1, uBone),
           V({x1, y1, z1}, {1, 0, 0}, 1, 0, uBone), V({x1, y0, z1}, {1, 0, 0}, 0, 0, uBone));
    g.Quad(V({x0, y0, z1}, {0, 0, 1}, 0, 1, uBone), V({x1, y0, z1}, {0, 0, 1}, 1, 1, uBone),
           V({x1, y1, z1}, {0, 0, 1}, 1, 0, uBone), V({x0, y1, z1}, {0, 0, 1}, 0, 0, uBone));
    g.Quad(V({x0, y1, z0}, {0, 0, -1}, 0, 1, uBone), V({x1, y1, z0}, {0, 0, -1}, 1, 1, uBone),
           V({x1, y0, z0}, {0, 0, -1}, 1, 0, uBone), V({x0, y0, z0}, {0, 0, -1}, 0, 0, uBone));
}

// A four-sided roof from the rim at height z to the apex; the slopes'
// normals are those of a 45-degree roof, rounded.
void AddRoof(Geometry& g, float fHalfX, float fHalfY, float z, float fApex)
{
    const Float3 a{0, 0, fApex}, p0{-fHalfX, -fHalfY, z}, p1{fHalfX, -fHalfY, z}, p2{fHalfX, fHalfY, z},
        p3{-fHalfX, fHalfY, z};
    const float s = 0.7071f;
    g.Triangle(V(p0, {0, -s, s}, 0, 1), V(p1, {0, -s, s}, 1, 1), V(a, {0, -s, s}, 0.5f, 0));
    g.Triangle(V(p1, {s, 0, s}, 0, 1), V(p2, {s, 0, s}, 1, 1), V(a, {s, 0, s}, 0.5f, 0));
    g.Triangle(V(p2, {0, s, s}, 0, 1), V(p3, {0, s, s}, 1, 1), V(a, {0, s, s}, 0.5f, 0));
    g.Triangle(V(p3, {-s, 0, s}, 0, 1), V(p0, {-s, 0, s}, 1, 1), V(a, {-s, 0, s}, 0.5f, 0));
}

Bounds BoundsOf(const Geometry& g)
{
    Bounds b;
    b.boxMin = b.boxMax = g.vertices.front().position;
    for (const MeshSourceVertex& v : g.vertices)
        for (int i = 0; i < 3; ++i) {
            b.boxMin[i] = std::min(b.boxMin[i], v.position[i]);
            b.boxMax[i] = std::max(b.boxMax[i], v.position[i]);
        }
    float fR2 = 0;
    for (int i = 0; i < 3; ++i) b.centre[i] = (b.boxMin[i] + b.boxMax[i]) * 0.5f;
    for (const MeshSourceVertex& v : g.vertices) {
        float d2 = 0;
        for (int i = 0; i < 3; ++i) d2 += (v.position[i] - b.centre[i]) * (v.position[i] - b.centre[i]);
        fR2 = std::max(fR2, d2);
    }
    // A radius that stays above every vertex without a square root.
    b.fRadius = 0.0f;
    while (b.fRadius * b.fRadius < fR2) b.fRadius += 0.125f;
    return b;
}

Bytes House()
{
    Geometry g;
    AddBox(g, {-2.8f, -2.4f, 0.0f}, {2.8f, 2.4f, 4.0f});
    AddRoof(g, 3.0f, 2.6f, 4.0f, 6.0f);
    return WriteStaticMesh({GFX::kStaticMeshMagic, GFX::kStaticMeshVersion, GFX::kStaticFormatNormal, BoundsOf(g),
                            g.vertices, g.indices});
}

// The coarser level: the box and roof over shared corners, in the component layout.
Bytes HouseLod()
{
    const float x = 2.8f, y = 2.4f, h = 4.0f, apex = 6.0f;
    GFX::CommonMeshData d;
    d.positions = {{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}, {-x, -y, h}, {x, -y, h}, {x, y, h}, {-x, y, h},
                   {0, 0, apex}};
    const float s = 0.5773f;
    d.normals = {{-s, -s, -s}, {s, -s, -s}, {s, s, -s}, {-s, s, -s}, {-s, -s, s}, {s, -s, s}, {s, s, s}, {-s, s, s},
                 {0, 0, 1}};
    d.texCoords = {{0, 1}, {1, 1}, {0, 1}, {1, 1}, {0, 0.33f}, {1, 0.33f}, {0, 0.33f}, {1, 0.33f}, {0.5f, 0}};
    d.indices = {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7,
                 4, 5, 8, 5, 6, 8, 6, 7, 8, 7, 4, 8};
    d.uVertexCount = static_cast<uint32_t>(d.positions.size());
    d.uIndexCount = static_cast<uint32_t>(d.indices.size());
    d.uFlags = GFX::kComponentPositions | GFX::kComponentNormals | GFX::kComponentTexCoords | GFX::kComponentIndices;
    d.centre = {0, 0, 3.0f};
    d.fRadius = 4.5f;
    d.boxMin = {-x, -y, 0};
    d.boxMax = {x, y, apex};
    return WriteComponentMesh(d);
}

// The oak: a trunk and a crown of two crossed quads.
Geometry OakGeometry()
{
    Geometry g;
    AddBox(g, {-0.3f, -0.3f, 0.0f}, {0.3f, 0.3f, 3.0f});
    g.Quad(V({-2, 0, 2.5f}, {0, -1, 0}, 0, 1), V({2, 0, 2.5f}, {0, -1, 0}, 1, 1), V({2, 0, 7}, {0, -1, 0}, 1, 0),
           V({-2, 0, 7}, {0, -1, 0}, 0, 0));
    g.Quad(V({0, -2, 2.5f}, {1, 0, 0}, 0, 1), V({0, 2, 2.5f}, {1, 0, 0}, 1, 1), V({0, 2, 7}, {1, 0, 0}, 1, 0),
           V({0, -2, 7}, {1, 0, 0}, 0, 0));
    return g;
}

Bytes Oak()
{
    const Geometry g = OakGeometry();
    VertexMeshFile file;
    for (const MeshSourceVertex& v : g.vertices) file.texCoords.push_back(v.uv);
    file.indices = g.indices;
    return WriteVertexMesh(file);
}

// Five frames in a loop, four of them stored: the crown leans one way,
// back, the other way and back again;
// the sway grows with the height above the trunk's base.
Bytes OakSway()
{
    const Geometry g = OakGeometry();
    constexpr float kLean[] = {0.0f, 0.25f, 0.0f, -0.25f};
    VertexAnimFile file;
    file.uFlags = 1;
    file.uVertexCount = static_cast<uint32_t>(g.vertices.size());
    file.uFrameCount = 5;
    file.iDuration = 3000;
    file.bounds = BoundsOf(g);
    file.bounds.fRadius += 0.5f;
    for (float fLean : kLean)
        for (const MeshSourceVertex& v : g.vertices)
            file.frames.push_back({{v.position[0] + fLean * v.position[2] / 7.0f, v.position[1], v.position[2]}, v.normal});
    return WriteVertexAnim(file);
}

// The worker's bones, in model space; the bind pose is the identity, so an
// animation's matrices place the parts directly.
enum WorkerBone : uint8_t { kHips, kSpine, kHead, kHandR, kHandL, kWorkerBones };
constexpr const char* kWorkerBoneNames[] = {"Hips", "Spine", "Head", "Hand_R", "Hand_L"};
constexpr int32_t kWorkerParents[] = {-1, 0, 1, 1, 1};

Geometry WorkerGeometry()
{
    Geometry g;
    AddBox(g, {-0.2f, -0.12f, 0.0f}, {0.2f, 0.12f, 0.9f}, kHips);
    AddBox(g, {-0.25f, -0.15f, 0.9f}, {0.25f, 0.15f, 1.45f}, kSpine);
    AddBox(g, {-0.12f, -0.12f, 1.45f}, {0.12f, 0.12f, 1.75f}, kHead);
    AddBox(g, {0.25f, -0.06f, 0.8f}, {0.37f, 0.06f, 1.4f}, kHandR);
    AddBox(g, {-0.37f, -0.06f, 0.8f}, {-0.25f, 0.06f, 1.4f}, kHandL);
    return g;
}

std::vector<GFX::MeshBoneRecord> WorkerBones()
{
    std::vector<GFX::MeshBoneRecord> bones;
    for (int i = 0; i < kWorkerBones; ++i) bones.push_back(MakeBone(kWorkerBoneNames[i], kWorkerParents[i], kIdentity));
    return bones;
}

Bytes Worker()
{
    const Geometry g = WorkerGeometry();
    return WriteSkinMesh({GFX::kSkinMeshMagic, 2, GFX::kSkinFormatNormal, 0, WorkerBones(), g.vertices, g.indices});
}

// A 3 x 4 translation.
GFX::Matrix3x4 Moved(float x, float y, float z) { return {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z}; }

// Each frame's offset of every bone.
Bytes WorkerAnim(const std::vector<std::array<Float3, kWorkerBones>>& frames, int32_t iDuration)
{
    SkinAnimFile file;
    file.uFrameCount = static_cast<uint32_t>(frames.size());
    file.uBoneCount = kWorkerBones;
    file.iDuration = iDuration;
    file.bounds.centre = {0, 0, 0.9f};
    file.bounds.fRadius = 1.0f;
    file.bones = WorkerBones();
    for (const auto& frame : frames)
        for (const Float3& p : frame) file.frames.push_back(Moved(p[0], p[1], p[2]));
    return WriteSkinAnim(file);
}

// Breathing: the upper body rises a little and settles.
Bytes WorkerIdle()
{
    const Float3 o{0, 0, 0}, up{0, 0, 0.02f};
    return WorkerAnim({{o, o, o, o, o}, {o, up, up, up, up}, {o, o, o, o, o}}, 2400);
}

// Walking: the hands swing against each other and the body bobs.
Bytes WorkerWalk()
{
    const Float3 o{0, 0, 0}, bob{0, 0, 0.03f}, fwd{0, 0.15f, 0}, back{0, -0.15f, 0};
    return WorkerAnim({{o, o, o, fwd, back}, {bob, bob, bob, bob, bob}, {o, o, o, back, fwd}, {bob, bob, bob, bob, bob},
                       {o, o, o, fwd, back}},
                      1000);
}

// The worker as a model: the same parts, its skeleton resting where the
// parts join, so that the bones turn each part about its joint.
constexpr Float3 kWorkerJoints[] = {{0, 0, 0}, {0, 0, 0.9f}, {0, 0, 1.45f}, {0.31f, 0, 1.4f}, {-0.31f, 0, 1.4f}};
constexpr char kWorkerModel[] = "worker";

granny_transform Placed(Float3 p, float fTurnX = 0.0f)
{
    granny_transform t;
    for (int i = 0; i < 3; ++i) t.Position[i] = p[size_t(i)];
    t.Orientation[0] = std::sin(fTurnX * 0.5f);
    t.Orientation[3] = std::cos(fTurnX * 0.5f);
    return t;
}

// Every model file names what the engine reads of its one material.
granny_type ModelMaterialType()
{
    return {{GrannyInt32Member, "Material index", 1}, {GrannyInt32Member, "Wind", 1},
            {GrannyInt32Member, "MaxBonesPerVertex", 1}, {}};
}

granny_skeleton WorkerSkeleton()
{
    granny_skeleton skeleton;
    for (int i = 0; i < kWorkerBones; ++i) {
        granny_bone bone;
        bone.Name = kWorkerBoneNames[i];
        const int32_t iParent = kWorkerParents[i];
        bone.ParentIndex = iParent < 0 ? GrannyNoIndex : uint32_t(iParent);
        Float3 local = kWorkerJoints[i];
        if (iParent >= 0)
            for (size_t k = 0; k < 3; ++k) local[k] -= kWorkerJoints[iParent][k];
        bone.LocalTransform = Placed(local);
        for (size_t k = 0; k < 3; ++k) bone.InverseWorld4x4[12 + k] = -kWorkerJoints[i][k];
        skeleton.Bones.push_back(bone);
    }
    return skeleton;
}

template <class T>
void Append(Bytes& out, const T* p, size_t uCount)
{
    const auto* pBytes = reinterpret_cast<const uint8_t*>(p);
    out.insert(out.end(), pBytes, pBytes + uCount * sizeof(T));
}

// The worker's parts in the skinned layout, each vertex wholly its part's
// bone, or in the rigid one.
Bytes WorkerModel(bool bSkinned)
{
    const Geometry g = WorkerGeometry();
    granny_file_info info;
    const uint32_t uFormat = bSkinned ? 7 : 0;  // "SKINNUVS", "NUV"
    info.TypeDefinitions = {ModelMaterialType(), GFX::GetGrannyVertexFormat(uFormat).layout};
    const int32_t material[3] = {0, 0, bSkinned ? 1 : 0};
    info.Materials.push_back({0, Bytes(reinterpret_cast<const uint8_t*>(material),
                                        reinterpret_cast<const uint8_t*>(material) + sizeof material)});
    info.Skeletons.push_back(WorkerSkeleton());
    granny_mesh mesh;
    mesh.Name = kWorkerModel;
    mesh.VertexType = 1;
    mesh.VertexCount = uint32_t(g.vertices.size());
    for (const MeshSourceVertex& v : g.vertices) {
        Append(mesh.Vertices, v.position.data(), 3);
        if (bSkinned) {
            const uint8_t weights[4] = {255, 0, 0, 0};
            Append(mesh.Vertices, weights, 4);
            Append(mesh.Vertices, v.bones.data(), 4);
        }
        Append(mesh.Vertices, v.normal.data(), 3);
        Append(mesh.Vertices, v.uv.data(), 2);
    }
    mesh.Indices = g.indices;
    mesh.MaterialBindings = {0};
    if (bSkinned) mesh.BoneBindings.assign(std::begin(kWorkerBoneNames), std::end(kWorkerBoneNames));
    info.Meshes.push_back(mesh);
    info.Models.push_back({kWorkerModel, 0, {0}});
    return ModelFile::Write(info);
}

struct BoneKeys {
    WorkerBone bone;
    std::vector<granny_transform_key> keys;
};

Bytes WorkerModelAnim(float fDuration, const std::vector<BoneKeys>& tracks)
{
    granny_track_group group;
    group.Name = kWorkerModel;
    for (const BoneKeys& track : tracks) group.TransformTracks.push_back({kWorkerBoneNames[track.bone], track.keys});
    granny_file_info info;
    info.Animations.push_back({fDuration, {group}});
    return ModelFile::Write(info);
}

// Breathing: the upper body rises a little and settles.
Bytes WorkerModelIdle()
{
    const Float3 spine = {0, 0, 0.9f}, risen = {0, 0, 0.92f};
    return WorkerModelAnim(2.4f, {{kSpine, {{0, Placed(spine)}, {1.2f, Placed(risen)}, {2.4f, Placed(spine)}}}});
}

// Walking: the arms swing against each other about the shoulders and the body bobs.
Bytes WorkerModelWalk()
{
    const Float3 right = {0.31f, 0, 0.5f}, left = {-0.31f, 0, 0.5f}, low = {0, 0, 0}, high = {0, 0, 0.03f};
    const float a = 0.5f;
    return WorkerModelAnim(
        1.0f, {{kHips, {{0, Placed(low)}, {0.25f, Placed(high)}, {0.5f, Placed(low)}, {0.75f, Placed(high)}, {1, Placed(low)}}},
               {kHandR, {{0, Placed(right, a)}, {0.5f, Placed(right, -a)}, {1, Placed(right, a)}}},
               {kHandL, {{0, Placed(left, -a)}, {0.5f, Placed(left, a)}, {1, Placed(left, -a)}}}});
}

Bytes ErrorStatic()
{
    Geometry g;
    AddBox(g, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 1.0f});
    return WriteStaticMesh({GFX::kStaticMeshMagic, GFX::kStaticMeshVersion, GFX::kStaticFormatNormal, BoundsOf(g),
                            g.vertices, g.indices});
}

Bytes ErrorAnimated()
{
    Geometry g;
    AddBox(g, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 1.0f});
    return WriteSkinMesh({GFX::kSkinMeshMagic, 2, GFX::kSkinFormatNormal, 0, {MakeBone("Root", -1, kIdentity)},
                          g.vertices, g.indices});
}

// The error box hops.
Bytes ErrorAnimation()
{
    SkinAnimFile file;
    file.uFrameCount = 3;
    file.uBoneCount = 1;
    file.iDuration = 1000;
    file.bounds.centre = {0, 0, 0.75f};
    file.bounds.fRadius = 1.25f;
    file.bones = {MakeBone("Root", -1, kIdentity)};
    file.frames = {Moved(0, 0, 0), Moved(0, 0, 0.5f), Moved(0, 0, 0)};
    return WriteSkinAnim(file);
}

struct Block {
    Float3 lo, hi;
};

// A static mesh of plain boxes, for the decorations and building stages.
Bytes Blocks(std::initializer_list<Block> blocks)
{
    Geometry g;
    for (const Block& b : blocks) AddBox(g, b.lo, b.hi);
    return WriteStaticMesh({GFX::kStaticMeshMagic, GFX::kStaticMeshVersion, GFX::kStaticFormatNormal, BoundsOf(g),
                            g.vertices, g.indices});
}

// The hound: a one-bone body that hops as the error box does.
Bytes Hound()
{
    Geometry g;
    AddBox(g, {-0.5f, -0.15f, 0.3f}, {0.5f, 0.15f, 0.6f});
    AddBox(g, {0.4f, -0.1f, 0.55f}, {0.7f, 0.1f, 0.8f});
    return WriteSkinMesh({GFX::kSkinMeshMagic, 2, GFX::kSkinFormatNormal, 0, {MakeBone("Root", -1, kIdentity)},
                          g.vertices, g.indices});
}

} // namespace

std::vector<SampleFile> BuildSampleMeshes()
{
    return {
        {"Buildings/House/house.smsh", House()},
        {"Buildings/House/house_lod1.smsh", HouseLod()},
        {"Buildings/House/house_lod2.smsh", Blocks({{{-2.8f, -2.4f, 0.0f}, {2.8f, 2.4f, 5.0f}}})},
        {"Buildings/House/house_site.smsh", Blocks({{{-3.0f, -2.6f, 0.0f}, {3.0f, 2.6f, 0.1f}}})},
        {"Buildings/House/house_frame.smsh", Blocks({{{-3.0f, -2.6f, 0.0f}, {3.0f, 2.6f, 0.2f}},
                                                     {{-2.8f, -2.4f, 0.2f}, {-2.5f, -2.1f, 4.0f}},
                                                     {{2.5f, -2.4f, 0.2f}, {2.8f, -2.1f, 4.0f}},
                                                     {{2.5f, 2.1f, 0.2f}, {2.8f, 2.4f, 4.0f}},
                                                     {{-2.8f, 2.1f, 0.2f}, {-2.5f, 2.4f, 4.0f}}})},
        {"Buildings/Jetty/jetty.smsh", Blocks({{{-1.0f, -4.0f, 0.0f}, {1.0f, 4.0f, 0.2f}}})},
        {"Decors/Flag/flag.smsh", Blocks({{{-0.05f, -0.05f, 0.0f}, {0.05f, 0.05f, 1.4f}},
                                          {{0.05f, -0.02f, 0.9f}, {0.75f, 0.02f, 1.35f}}})},
        {"Decors/Fountain/fountain.smsh", Blocks({{{-1.2f, -1.2f, 0.0f}, {1.2f, 1.2f, 0.5f}},
                                                  {{-0.2f, -0.2f, 0.5f}, {0.2f, 0.2f, 1.3f}}})},
        {"Decors/Sack/sack.smsh", Blocks({{{-0.3f, -0.2f, 0.0f}, {0.3f, 0.2f, 0.5f}}})},
        // The road is drawn as a decal; its mesh only gives the state its extent.
        {"Decors/Road/road.smsh", Blocks({{{-2.0f, -6.0f, 0.0f}, {2.0f, 6.0f, 0.05f}}})},
        {"Rocks/Stone/stone.smsh", Blocks({{{-0.25f, -0.2f, 0.0f}, {0.25f, 0.2f, 0.3f}}})},
        {"Grasses/GrassTuft/grass_tuft.smsh", Blocks({{{-0.1f, -0.02f, 0.0f}, {0.1f, 0.02f, 0.4f}},
                                                      {{-0.02f, -0.1f, 0.0f}, {0.02f, 0.1f, 0.4f}}})},
        {"Animals/Hound/hound.skmsh", Hound()},
        {"Animals/Hound/hound_idle.skanm", ErrorAnimation()},
        {"Animals/Hound/hound_run.skanm", ErrorAnimation()},
        {"Trees/Oak/oak.vmsh", Oak()},
        {"Trees/Oak/oak_sway.vanm", OakSway()},
        {"Units/Worker/worker.skmsh", Worker()},
        {"Units/Worker/worker_idle.skanm", WorkerIdle()},
        {"Units/Worker/worker_walk.skanm", WorkerWalk()},
        {"Units/Worker/worker.gr2", WorkerModel(true)},
        {"Units/Worker/worker_rigid.gr2", WorkerModel(false)},
        {"Units/Worker/worker_idle.gr2", WorkerModelIdle()},
        {"Units/Worker/worker_walk.gr2", WorkerModelWalk()},
        {"Common/ui/system/errorstaticmesh/idle.smsh", ErrorStatic()},
        {"Common/ui/system/erroranimatedmesh/idle.skmsh", ErrorAnimated()},
        {"Common/ui/system/erroranimatedmesh/idle.skanm", ErrorAnimation()},
    };
}

} // namespace MeshGen
