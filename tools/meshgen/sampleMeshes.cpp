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

// Where a box's faces find their picture: the sides in one rectangle of the
// texture, the top in another. In an object's atlas (the sample's own
// pictures) the rectangles lie in the texture's left half, and the faces
// turned from the sun take the same place in the shaded right half; a plain
// skin spreads every face over the whole texture.
struct Rect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};
struct Skin {
    Rect side, top;
    bool bAtlas = false;
};

constexpr Skin kWholeTexture{};
Skin Atlas(Rect side) { return {side, side, true}; }
Skin Atlas(Rect side, Rect top) { return {side, top, true}; }

// A corner's texture coordinates, u and v running 0 to 1 over the face.
MeshSourceVertex InRect(Float3 p, Float3 n, const Rect& r, bool bShaded, float u, float v, uint8_t uBone)
{
    const float fShift = bShaded ? 0.5f : 0.0f;
    return V(p, n, r.u0 + fShift + u * (r.u1 - r.u0), r.v0 + v * (r.v1 - r.v0), uBone);
}

// A face from its lower left corner counter-clockwise; the sun lights the
// faces that look up, south (-y) or west (-x).
void AddFace(Geometry& g, const std::array<Float3, 4>& corners, Float3 n, const Rect& r, bool bAtlas, uint8_t uBone = 0)
{
    const bool bShaded = bAtlas && (n[2] < 0 || n[1] > 0 || n[0] > 0);
    g.Quad(InRect(corners[0], n, r, bShaded, 0, 1, uBone), InRect(corners[1], n, r, bShaded, 1, 1, uBone),
           InRect(corners[2], n, r, bShaded, 1, 0, uBone), InRect(corners[3], n, r, bShaded, 0, 0, uBone));
}

// A box of six faces with their own normals, bound to one bone.
void AddBox(Geometry& g, Float3 lo, Float3 hi, uint8_t uBone = 0, const Skin& skin = kWholeTexture)
{
    const float x0 = lo[0], y0 = lo[1], z0 = lo[2], x1 = hi[0], y1 = hi[1], z1 = hi[2];
    const Rect& s = skin.side;
    AddFace(g, {{{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}}, {0, -1, 0}, s, skin.bAtlas, uBone);
    AddFace(g, {{{x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}}}, {0, 1, 0}, s, skin.bAtlas, uBone);
    AddFace(g, {{{x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}}}, {-1, 0, 0}, s, skin.bAtlas, uBone);
    AddFace(g, {{{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}}, {1, 0, 0}, s, skin.bAtlas, uBone);
    AddFace(g, {{{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}}, {0, 0, 1}, skin.top, skin.bAtlas, uBone);
    AddFace(g, {{{x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {x0, y0, z0}}}, {0, 0, -1}, skin.top, skin.bAtlas, uBone);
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

// The house's atlas: roof tiles over the upper half, the front wall with
// its door and the wall with a window side by side below.
constexpr Rect kRoofTiles{0.0f, 0.0f, 0.5f, 0.5f};
constexpr Rect kDoorWall{0.0f, 0.5f, 0.25f, 1.0f};
constexpr Rect kWindowWall{0.25f, 0.5f, 0.5f, 1.0f};
constexpr Rect kPlaster{0.28f, 0.86f, 0.3f, 0.94f};

constexpr float kHouseX = 2.8f, kHouseY = 2.4f, kEaves = 4.0f, kRidge = 6.2f;

// A wall along x at y from x0 to x1, in panels of the rectangles given.
void AddWallPanels(Geometry& g, float y, float x0, float x1, std::initializer_list<Rect> panels)
{
    const float fStep = (x1 - x0) / float(panels.size());
    const Float3 n{0, y < 0 ? -1.0f : 1.0f, 0};
    float x = x0;
    for (const Rect& r : panels) {
        const float a = y < 0 ? x : x + fStep, b = y < 0 ? x + fStep : x;
        AddFace(g, {{{a, y, 0}, {b, y, 0}, {b, y, kEaves}, {a, y, kEaves}}}, n, r, true);
        x += fStep;
    }
}

// An end wall across y at x, two panels high to the eaves and the gable above.
void AddEndWall(Geometry& g, float x)
{
    const float s = x < 0 ? -1.0f : 1.0f;
    const Float3 n{s, 0, 0};
    for (float y0 : {-kHouseY, 0.0f}) {
        const float a = s > 0 ? y0 : y0 + kHouseY, b = s > 0 ? y0 + kHouseY : y0;
        AddFace(g, {{{x, a, 0}, {x, b, 0}, {x, b, kEaves}, {x, a, kEaves}}}, n, kWindowWall, true);
    }
    const bool bShaded = s > 0;
    g.Triangle(InRect({x, -s * kHouseY, kEaves}, n, kPlaster, bShaded, 0, 1, 0),
               InRect({x, s * kHouseY, kEaves}, n, kPlaster, bShaded, 1, 1, 0),
               InRect({x, 0, kRidge}, n, kPlaster, bShaded, 0.5f, 0, 0));
}

// Two slopes from eaves reaching past the walls to the ridge along x.
void AddGableRoof(Geometry& g)
{
    const float x = kHouseX + 0.3f, y = kHouseY + 0.4f, z = kEaves - 0.25f;
    const float fLength = std::sqrt(y * y + (kRidge - z) * (kRidge - z));
    const float ny = (kRidge - z) / fLength, nz = y / fLength;
    AddFace(g, {{{-x, -y, z}, {x, -y, z}, {x, 0, kRidge}, {-x, 0, kRidge}}}, {0, -ny, nz}, kRoofTiles, true);
    AddFace(g, {{{x, y, z}, {-x, y, z}, {-x, 0, kRidge}, {x, 0, kRidge}}}, {0, ny, nz}, kRoofTiles, true);
}

Bytes House()
{
    Geometry g;
    AddWallPanels(g, -kHouseY, -kHouseX, kHouseX, {kWindowWall, kDoorWall, kWindowWall});
    AddWallPanels(g, kHouseY, -kHouseX, kHouseX, {kWindowWall, kWindowWall});
    AddEndWall(g, -kHouseX);
    AddEndWall(g, kHouseX);
    AddGableRoof(g);
    // The chimney over the smoke's spot.
    AddBox(g, {0.95f, 0.55f, 5.0f}, {1.45f, 1.05f, 6.8f}, 0, Atlas(kPlaster));
    return WriteStaticMesh({GFX::kStaticMeshMagic, GFX::kStaticMeshVersion, GFX::kStaticFormatNormal, BoundsOf(g),
                            g.vertices, g.indices});
}

// The coarser level: the walls and the gabled roof over shared corners, in
// the component layout; the front shows the door wall and the window wall,
// the slopes the tiles.
Bytes HouseLod()
{
    const float x = kHouseX, y = kHouseY, h = kEaves, r = kRidge;
    GFX::CommonMeshData d;
    d.positions = {{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}, {-x, -y, h}, {x, -y, h}, {x, y, h}, {-x, y, h},
                   {-x, 0, r}, {x, 0, r}};
    const float s = 0.5773f;
    d.normals = {{-s, -s, -s}, {s, -s, -s}, {s, s, -s}, {-s, s, -s}, {-s, -s, s}, {s, -s, s}, {s, s, s}, {-s, s, s},
                 {-0.7071f, 0, 0.7071f}, {0.7071f, 0, 0.7071f}};
    d.texCoords = {{0.02f, 1}, {0.48f, 1}, {0.02f, 1}, {0.48f, 1}, {0.02f, 0.5f}, {0.48f, 0.5f},
                   {0.02f, 0.5f}, {0.48f, 0.5f}, {0.02f, 0}, {0.48f, 0}};
    d.indices = {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7,
                 4, 5, 9, 4, 9, 8, 6, 7, 8, 6, 8, 9, 5, 6, 9, 7, 4, 8};
    d.uVertexCount = static_cast<uint32_t>(d.positions.size());
    d.uIndexCount = static_cast<uint32_t>(d.indices.size());
    d.uFlags = GFX::kComponentPositions | GFX::kComponentNormals | GFX::kComponentTexCoords | GFX::kComponentIndices;
    d.centre = {0, 0, 3.1f};
    d.fRadius = 4.5f;
    d.boxMin = {-x, -y, 0};
    d.boxMax = {x, y, r};
    return WriteComponentMesh(d);
}

// The oak's atlas: the crown's leaves above, bark below.
constexpr Rect kCrown{0.0f, 0.0f, 0.5f, 0.75f};
constexpr Rect kBark{0.0f, 0.75f, 0.5f, 1.0f};

// The oak: a trunk, and a crown of three upright leafy quads crossing at
// its axis with a fourth lying across them.
Geometry OakGeometry()
{
    Geometry g;
    AddBox(g, {-0.25f, -0.25f, 0.0f}, {0.25f, 0.25f, 3.2f}, 0, Atlas(kBark));
    constexpr float kHalf = 2.6f, kLow = 2.4f, kHigh = 6.3f;
    constexpr float kTurns[][2] = {{1.0f, 0.0f}, {0.5f, 0.866f}, {-0.5f, 0.866f}};
    for (const auto& t : kTurns) {
        const float dx = t[0] * kHalf, dy = t[1] * kHalf;
        AddFace(g, {{{-dx, -dy, kLow}, {dx, dy, kLow}, {dx, dy, kHigh}, {-dx, -dy, kHigh}}}, {-t[1], t[0], 0}, kCrown,
                true);
    }
    constexpr float kLayer = 4.4f;
    AddFace(g, {{{-kHalf, -kHalf, kLayer}, {kHalf, -kHalf, kLayer}, {kHalf, kHalf, kLayer}, {-kHalf, kHalf, kLayer}}},
            {0, 0, 1}, kCrown, true);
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

// The worker's atlas: shirt, breeches, skin and hair.
constexpr Rect kShirt{0.0f, 0.0f, 0.25f, 0.5f};
constexpr Rect kBreeches{0.25f, 0.0f, 0.5f, 0.5f};
constexpr Rect kSkin{0.0f, 0.5f, 0.25f, 1.0f};
constexpr Rect kHair{0.25f, 0.5f, 0.5f, 1.0f};

Geometry WorkerGeometry()
{
    Geometry g;
    AddBox(g, {-0.19f, -0.1f, 0.0f}, {-0.03f, 0.1f, 0.85f}, kHips, Atlas(kBreeches));
    AddBox(g, {0.03f, -0.1f, 0.0f}, {0.19f, 0.1f, 0.85f}, kHips, Atlas(kBreeches));
    AddBox(g, {-0.22f, -0.13f, 0.8f}, {0.22f, 0.13f, 0.95f}, kHips, Atlas(kBreeches));
    AddBox(g, {-0.25f, -0.15f, 0.9f}, {0.25f, 0.15f, 1.45f}, kSpine, Atlas(kShirt));
    AddBox(g, {-0.12f, -0.12f, 1.45f}, {0.12f, 0.12f, 1.72f}, kHead, Atlas(kSkin, kHair));
    AddBox(g, {-0.13f, -0.1f, 1.66f}, {0.13f, 0.13f, 1.78f}, kHead, Atlas(kHair));
    AddBox(g, {0.25f, -0.06f, 0.85f}, {0.37f, 0.06f, 1.42f}, kHandR, Atlas(kShirt));
    AddBox(g, {0.26f, -0.05f, 0.72f}, {0.36f, 0.05f, 0.85f}, kHandR, Atlas(kSkin));
    AddBox(g, {-0.37f, -0.06f, 0.85f}, {-0.25f, 0.06f, 1.42f}, kHandL, Atlas(kShirt));
    AddBox(g, {-0.36f, -0.05f, 0.72f}, {-0.26f, 0.05f, 0.85f}, kHandL, Atlas(kSkin));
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
    Skin skin = kWholeTexture;
};

// A static mesh of plain boxes, for the decorations and building stages.
Bytes Blocks(std::initializer_list<Block> blocks)
{
    Geometry g;
    for (const Block& b : blocks) AddBox(g, b.lo, b.hi, 0, b.skin);
    return WriteStaticMesh({GFX::kStaticMeshMagic, GFX::kStaticMeshVersion, GFX::kStaticFormatNormal, BoundsOf(g),
                            g.vertices, g.indices});
}

// The jetty's atlas: deck boards above, the darker posts below. The deck
// runs along x from the bank (-x) out over the water, its posts in it.
constexpr Rect kDeck{0.0f, 0.0f, 0.5f, 0.75f};
constexpr Rect kPost{0.0f, 0.75f, 0.5f, 1.0f};

Bytes Jetty()
{
    return Blocks({{{-4.0f, -0.8f, 0.3f}, {4.0f, 0.8f, 0.45f}, Atlas(kDeck)},
                   {{-1.3f, -0.8f, -1.2f}, {-1.1f, -0.6f, 0.3f}, Atlas(kPost)},
                   {{-1.3f, 0.6f, -1.2f}, {-1.1f, 0.8f, 0.3f}, Atlas(kPost)},
                   {{1.3f, -0.8f, -1.2f}, {1.5f, -0.6f, 0.3f}, Atlas(kPost)},
                   {{1.3f, 0.6f, -1.2f}, {1.5f, 0.8f, 0.3f}, Atlas(kPost)},
                   {{3.7f, -0.8f, -1.2f}, {3.9f, -0.6f, 0.6f}, Atlas(kPost)},
                   {{3.7f, 0.6f, -1.2f}, {3.9f, 0.8f, 0.6f}, Atlas(kPost)}});
}

// The fountain's atlas: masonry, and water on the basins' tops.
constexpr Rect kMasonry{0.0f, 0.0f, 0.25f, 1.0f};
constexpr Rect kWater{0.25f, 0.0f, 0.5f, 1.0f};

Bytes Fountain()
{
    return Blocks({{{-1.2f, -1.2f, 0.0f}, {1.2f, -0.95f, 0.6f}, Atlas(kMasonry)},
                   {{-1.2f, 0.95f, 0.0f}, {1.2f, 1.2f, 0.6f}, Atlas(kMasonry)},
                   {{-1.2f, -0.95f, 0.0f}, {-0.95f, 0.95f, 0.6f}, Atlas(kMasonry)},
                   {{0.95f, -0.95f, 0.0f}, {1.2f, 0.95f, 0.6f}, Atlas(kMasonry)},
                   {{-0.95f, -0.95f, 0.0f}, {0.95f, 0.95f, 0.45f}, Atlas(kMasonry, kWater)},
                   {{-0.18f, -0.18f, 0.45f}, {0.18f, 0.18f, 1.3f}, Atlas(kMasonry)},
                   {{-0.45f, -0.45f, 1.3f}, {0.45f, 0.45f, 1.45f}, Atlas(kMasonry, kWater)}});
}

// The flag's atlas: its pole, and the cloth.
constexpr Rect kPole{0.0f, 0.0f, 0.25f, 1.0f};
constexpr Rect kCloth{0.25f, 0.0f, 0.5f, 1.0f};

Bytes Flag()
{
    return Blocks({{{-0.05f, -0.05f, 0.0f}, {0.05f, 0.05f, 1.8f}, Atlas(kPole)},
                   {{0.05f, -0.02f, 1.15f}, {1.05f, 0.02f, 1.75f}, Atlas(kCloth)}});
}

// The hound's atlas: fur, and the dark muzzle, ears and tail.
constexpr Rect kFur{0.0f, 0.0f, 0.25f, 1.0f};
constexpr Rect kDarkFur{0.25f, 0.0f, 0.5f, 1.0f};

// The hound: a one-bone body on four legs, its head forward (+y) where it
// steps, that hops as the error box does.
Bytes Hound()
{
    Geometry g;
    AddBox(g, {-0.16f, -0.5f, 0.36f}, {0.16f, 0.42f, 0.66f}, 0, Atlas(kFur));
    AddBox(g, {-0.13f, 0.38f, 0.55f}, {0.13f, 0.7f, 0.82f}, 0, Atlas(kFur));
    AddBox(g, {-0.07f, 0.7f, 0.56f}, {0.07f, 0.86f, 0.68f}, 0, Atlas(kDarkFur));
    AddBox(g, {-0.13f, 0.44f, 0.82f}, {-0.05f, 0.52f, 0.92f}, 0, Atlas(kDarkFur));
    AddBox(g, {0.05f, 0.44f, 0.82f}, {0.13f, 0.52f, 0.92f}, 0, Atlas(kDarkFur));
    for (const float x : {-0.15f, 0.07f})
        for (const float y : {-0.42f, 0.28f}) AddBox(g, {x, y, 0.0f}, {x + 0.08f, y + 0.08f, 0.38f}, 0, Atlas(kFur));
    AddBox(g, {-0.04f, -0.78f, 0.56f}, {0.04f, -0.5f, 0.63f}, 0, Atlas(kDarkFur));
    return WriteSkinMesh({GFX::kSkinMeshMagic, 2, GFX::kSkinFormatNormal, 0, {MakeBone("Root", -1, kIdentity)},
                          g.vertices, g.indices});
}

} // namespace

std::vector<SampleFile> BuildSampleMeshes()
{
    return {
        {"Buildings/House/house.smsh", House()},
        {"Buildings/House/house_lod1.smsh", HouseLod()},
        {"Buildings/House/house_lod2.smsh", Blocks({{{-2.8f, -2.4f, 0.0f}, {2.8f, 2.4f, 5.0f}, Atlas(kWindowWall, kRoofTiles)}})},
        {"Buildings/House/house_site.smsh", Blocks({{{-3.0f, -2.6f, 0.0f}, {3.0f, 2.6f, 0.1f}}})},
        {"Buildings/House/house_frame.smsh", Blocks({{{-3.0f, -2.6f, 0.0f}, {3.0f, 2.6f, 0.2f}},
                                                     {{-2.8f, -2.4f, 0.2f}, {-2.5f, -2.1f, 4.0f}},
                                                     {{2.5f, -2.4f, 0.2f}, {2.8f, -2.1f, 4.0f}},
                                                     {{2.5f, 2.1f, 0.2f}, {2.8f, 2.4f, 4.0f}},
                                                     {{-2.8f, 2.1f, 0.2f}, {-2.5f, 2.4f, 4.0f}}})},
        {"Buildings/Jetty/jetty.smsh", Jetty()},
        {"Decors/Flag/flag.smsh", Flag()},
        {"Decors/Fountain/fountain.smsh", Fountain()},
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
