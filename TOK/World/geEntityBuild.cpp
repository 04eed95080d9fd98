// Building an entity's records from its file's descriptions. A state takes
// its geometry from the mesh description it names unless it gave the value
// itself; spots, surfaces and collision shapes are copied out, names
// interned and numbered. Nothing here throws: a file that cannot be read is
// reported and replaced by the error entity's file.
#include <algorithm>
#include <exception>

#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crPath.h"
#include "BAS/Core/crString.h"
#include "BAS/Core/crSystem.h"
#include "BAS/Data/dtNumText.h"
#include "BAS/Files/fsGlobal.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityLog.h"
#include "TOK/World/geEntityPersist.h"
#include "TOK/World/geSpotMatrix.h"
#include "TOK/World/geSurfaceHash.h"
#include "TOK/World/geTerrainTypes.h"

namespace TOK {

namespace {

using Desc = EntityPersist;

// Indices from kInheritSpotStride on name inherited spots.
constexpr int32_t kMaxOwnSpots = kInheritSpotStride;

// Shifts only the bytes A to Z, so the result does not depend on the locale and other bytes, such
// as those of UTF-8 text, pass through unchanged.
std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return text;
}

BAS::Point PointOf(const int32_t (&a)[3]) { return BAS::Point(a[0], a[1], a[2]); }

// The reader's parse, with what may be thrown on the way turned into a
// failure of this file alone.
bool ReadDefinition(Desc& reader, const std::string& strPath)
{
    std::string strFailure;
    try {
        // A false return without a failure text is taken to mean the file was missing; a parse
        // error brings its own text. Whichever way the read fails, control reaches the two log
        // lines below and the caller gets false, never an exception.
        if (reader.Load(strPath)) return true;
        strFailure = reader.GetFailure().empty() ? strPath + ": no such file" : reader.GetFailure();
    } catch (const std::exception& ex) {
        strFailure = strPath + ": " + ex.what();
    } catch (...) {
        strFailure = strPath + ": the file could not be opened";
    }
    BAS_LOG_ERROR(g_catEntity, "Entity '%s' can not be loaded!", strPath.c_str());
    BAS_LOG_ERROR(g_catEntity, "%s", strFailure.c_str());
    return false;
}

// Keeps the file's order and copies the paths as written; ResolveMaterialFiles must run on the
// result before the paths are used.
std::vector<EntityMaterialRef> CopyMaterials(const std::vector<Desc::MaterialDesc>& materials)
{
    std::vector<EntityMaterialRef> refs;
    refs.reserve(materials.size());
    for (const Desc::MaterialDesc& m : materials) refs.push_back({BAS::StringKey(m.m_id.c_str()), m.m_file});
    return refs;
}

// The state's attaches over its mesh description's: same names replace.
std::vector<const Desc::AttachDesc*> MergeAttaches(const Desc::StateDesc& d, const Desc::MeshDesc& md)
{
    // The list holds pointers into both descriptions, so it must not outlive the reader. With Hand
    // and Origin in the mesh description and Origin and Tip in the state, the result is Hand, the
    // state's Origin, Tip.
    std::vector<const Desc::AttachDesc*> attaches;
    for (const Desc::AttachDesc& a : md.m_attaches) attaches.push_back(&a);
    if (!(d.m_given & Desc::gvAttaches)) return attaches;
    for (const Desc::AttachDesc& own : d.m_attaches) {
        // The comparison is exact, case included. Own attaches already added are searched too, so
        // of two own ones with the same name the later stays.
        auto it = std::find_if(attaches.begin(), attaches.end(),
                               [&](const Desc::AttachDesc* a) { return a->m_name == own.m_name; });
        if (it != attaches.end())
            *it = &own;
        else
            attaches.push_back(&own);
    }
    return attaches;
}

std::vector<const Desc::AttachDesc*> OwnAttaches(const Desc::StateDesc& d)
{
    std::vector<const Desc::AttachDesc*> attaches;
    for (const Desc::AttachDesc& a : d.m_attaches) attaches.push_back(&a);
    return attaches;
}

// What the name means depends on the kind: a terrain's name is looked up, a block pass's name is
// read as a decimal number, and other kinds carry 0. The result is narrowed to a byte, so a pass
// written as 260 would be kept as 4.
uint8_t SurfaceValue(const Desc::SurfDesc& surf, BAS::StringKey entityName)
{
    if (surf.m_kind == skTerrain)
        return static_cast<uint8_t>(ReportInvalidTerrainName(surf.m_name, entityName.c_str()));
    if (surf.m_kind == skBlockPass) return static_cast<uint8_t>(BAS::AtoiC(surf.m_name.c_str()));
    return 0;
}

void BuildStateSurfaces(EntityState& state, const std::vector<Desc::SurfDesc>& surfaces, BAS::StringKey entityName)
{
    // The box starts inverted so that the first corner replaces both ends. If no triangle is
    // accepted it stays inverted, which CoversSomething in geEntityInherit.cpp tests for.
    constexpr int32_t kFar = 999999999;
    BAS::Point lo(kFar, kFar, kFar), hi(-kFar, -kFar, -kFar);
    for (const Desc::SurfDesc& surf : surfaces) {
        // Only triangles are kept, and the kind is checked here because it indexes m_surfaces
        // below.
        if (surf.m_points.size() != 3 || surf.m_kind < 0 || surf.m_kind >= kSurfaceKindCount) continue;
        SurfaceTriangle triangle;
        for (size_t i = 0; i < 3; ++i) {
            const BAS::Point& p = surf.m_points[i];
            triangle.m_corners[i] = p;
            lo.x = std::min(lo.x, p.x);
            lo.y = std::min(lo.y, p.y);
            hi.x = std::max(hi.x, p.x);
            hi.y = std::max(hi.y, p.y);
            // A point without a z must not pull the height range; x and y count regardless.
            if (p.HasZ()) {
                lo.z = std::min(lo.z, p.z);
                hi.z = std::max(hi.z, p.z);
            }
        }
        triangle.m_value = SurfaceValue(surf, entityName);
        state.m_surfaces[static_cast<size_t>(surf.m_kind)].push_back(triangle);
    }
    // This assigns the box rather than growing it, so collision shapes may be added only
    // afterwards, as Build does.
    state.m_boxSurfaces = BAS::Box(lo, hi);
    // The hash is taken over the whole description list, including entries the loop skipped.
    ComputeSurfaceHashes(surfaces, state.m_surfHash);
}

// Builds the default record and the states in file order, handing out the
// entity's spot indices as it goes.
struct StateBuilder {
    // The two references come first because Load fills them by position and the initializer of
    // m_bPathExists further down reads both.
    Entity& m_entity;
    const Desc& m_reader;
    // Runs on across all Build calls, so each record gets one contiguous range of the entity's
    // spot array, in build order.
    uint16_t m_nSpotCounter = 0;
    bool m_bSpotsDropped = false;
    // Nothing lies below an entity folder that is not there, so its files
    // need not be looked for one by one.
    bool m_bPathExists = m_reader.m_path.empty() || m_entity.FileExists(m_reader.m_path);

    bool JoinedExists(const std::string& strJoined) { return m_bPathExists && m_entity.FileExists(strJoined); }

    // Fills one record from its description d. The default record comes with bOwn false: it gets
    // no name and takes no state number.
    void Build(EntityState& s, const Desc::StateDesc& d, bool bOwn)
    {
        if (bOwn) {
            s.m_name = BAS::StringKey(d.m_id.c_str());
            RegisterStateName(s.m_name);
        }
        const bool bRef = !d.m_meshRef.empty();
        // The lookup is made for an empty name as well, and md's surfaces are read further down in
        // both cases, so the reference has to be valid either way.
        const Desc::MeshDesc& md = m_reader.FindMeshDescription(d.m_meshRef);
        if (bRef) s.m_meshDesc = BAS::StringKey(md.m_id.c_str());
        // A state's own value wins over its description's when it gave it.
        auto own = [&](uint32_t bit) { return !bRef || (d.m_given & bit); };

        // Meshes are chosen by the given bit, but LODs and materials are not: with a mesh
        // reference they come from the description as a whole.
        BuildMeshes(s, own(Desc::gvMesh) ? d.m_meshFile : md.m_meshFile, bRef ? md.m_lods : d.m_lods,
                    bRef ? md.m_materials : d.m_materials);
        if (!d.m_animFile.empty()) {
            std::string strJoined = BAS::AppendPath(m_reader.m_path, d.m_animFile);
            // The path as written wins. Otherwise the joined path is stored even if nothing is
            // there; the comma makes sure the lookup is finished before the string is moved from.
            s.m_animFile = m_entity.FileExists(d.m_animFile) ? d.m_animFile : (JoinedExists(strJoined), std::move(strJoined));
        }

        s.m_flags = (own(Desc::gvNoShadow) ? d.m_noShadow : md.m_noShadow) ? 1u : 0u;
        // From here to the height the values come from the state alone; a mesh description has no
        // say in them.
        s.m_bTerrainDecal = d.m_terrainDecal;
        s.m_nStepLength = d.m_stepLength;
        s.m_ptStepVector = PointOf(d.m_stepVector);
        s.m_tAnimDuration = d.m_animDuration;
        s.m_tActionMoment = d.m_actionMoment;
        s.m_nWidth = d.m_width;
        s.m_nHeight = d.m_height;
        // Four numbers: centre x, y, z, then the radius. Binding a reference to the whole array
        // picks all of them from the same source.
        const int32_t(&bsphere)[4] = own(Desc::gvBSphere) ? d.m_bsphere : md.m_bsphere;
        s.m_ptBSphereCentre = BAS::Point(bsphere[0], bsphere[1], bsphere[2]);
        s.m_nBSphereRadius = bsphere[3];
        s.m_ptBoxMin = PointOf(own(Desc::gvBox) ? d.m_boxMin : md.m_boxMin);
        s.m_ptBoxMax = PointOf(own(Desc::gvBox) ? d.m_boxMax : md.m_boxMax);
        // Two equal corners count as no box given, and one is then derived from the sphere if that
        // has a radius.
        if (s.m_ptBoxMin == s.m_ptBoxMax && s.m_nBSphereRadius > 0) BoxFromSphere(s);

        // Merging by name happens only with a mesh reference. A record left without attaches skips
        // BuildSpots and keeps its initial spot range.
        std::vector<const Desc::AttachDesc*> attaches = bRef ? MergeAttaches(d, md) : OwnAttaches(d);
        if (!attaches.empty()) BuildSpots(s, attaches);

        // When just one side has surfaces its list is used in place; a copy is made only if both
        // have some, the state's first and the description's after them.
        if (md.m_surfaces.empty() || d.m_surfaces.empty()) {
            const std::vector<Desc::SurfDesc>& surfaces = md.m_surfaces.empty() ? d.m_surfaces : md.m_surfaces;
            if (!surfaces.empty()) BuildStateSurfaces(s, surfaces, m_entity.m_name);
        } else {
            std::vector<Desc::SurfDesc> surfaces = d.m_surfaces;
            surfaces.insert(surfaces.end(), md.m_surfaces.begin(), md.m_surfaces.end());
            BuildStateSurfaces(s, surfaces, m_entity.m_name);
        }
        // Must follow the surfaces, since BuildStateSurfaces overwrites the box that these shapes
        // extend.
        if (bRef) {
            for (const Desc::CollisionSphere& c : md.m_collisionSpheres)
                s.m_collisionSpheres.push_back({c.m_centre, c.m_radius});
            for (const Desc::CollisionBox& c : md.m_collisionBoxes)
                s.m_collisionBoxes.push_back({{c.m_corners[0], c.m_corners[1], c.m_corners[2], c.m_corners[3]}});
            s.AddCollisionSpheresToBox();
            s.AddCollisionBoxesToBox();
        }
    }

    void BuildMeshes(EntityState& s, const std::string& strMesh, const std::vector<Desc::LodDesc>& lodDescs,
                     const std::vector<Desc::MaterialDesc>& materials)
    {
        std::vector<const Desc::LodDesc*> lods;
        for (const Desc::LodDesc& lod : lodDescs) lods.push_back(&lod);
        // Nearest LOD first; the stable sort leaves equal distances in file order.
        std::stable_sort(lods.begin(), lods.end(),
                         [](const Desc::LodDesc* a, const Desc::LodDesc* b) { return a->m_distance < b->m_distance; });
        // Slot 0 is the main mesh and the LODs follow from slot 1, so two LODs make three meshes
        // and a state without any still has one.
        s.m_nMeshes = static_cast<int32_t>(lods.size()) + 1;
        s.m_pMeshes = std::make_unique<EntityStateMesh[]>(static_cast<size_t>(s.m_nMeshes));
        EntityStateMesh& main = s.m_pMeshes[0];
        main.m_materials = CopyMaterials(materials);
        if (!strMesh.empty()) {
            std::string strJoined = BAS::AppendPath(m_reader.m_path, strMesh);
            // The joined path is asked too, only to fill the cache.
            main.m_file = m_entity.FileExists(strMesh) ? strMesh : (JoinedExists(strJoined), std::move(strJoined));
        }
        ResolveMaterialFiles(main.m_materials);
        for (size_t i = 0; i < lods.size(); ++i) {
            EntityStateMesh& mesh = s.m_pMeshes[i + 1];
            // The index from the file is kept, though the slot follows the distance. LOD 0 at 900
            // and LOD 1 at 400 land in slots 2 and 1.
            mesh.m_nLodIndex = lods[i]->m_idx;
            // LOD meshes are always taken relative to the entity's folder, without a check whether
            // the file exists.
            mesh.m_file = BAS::AppendPath(m_reader.m_path, lods[i]->m_meshFile);
            mesh.m_materials = CopyMaterials(lods[i]->m_materials);
            ResolveMaterialFiles(mesh.m_materials);
            mesh.m_nLodDistance = lods[i]->m_distance;
        }
    }

    // Existence goes through the entity's cache: files do not change while
    // one entity is built, and states share their materials.
    void ResolveMaterialFiles(std::vector<EntityMaterialRef>& materials)
    {
        for (EntityMaterialRef& material : materials) {
            // A path that exists as written is left alone; the joined one replaces it only if it
            // exists. When neither does, the original text stays.
            if (m_entity.FileExists(material.m_file)) continue;
            std::string strJoined = BAS::AppendPath(m_reader.m_path, material.m_file);
            if (JoinedExists(strJoined)) material.m_file = std::move(strJoined);
        }
    }

    // A centre of (10, 20) with radius 5 and no z gives (5, 15) to (15, 25), and the z values the
    // box already had are kept.
    static void BoxFromSphere(EntityState& s)
    {
        const BAS::Point& c = s.m_ptBSphereCentre;
        const int32_t r = s.m_nBSphereRadius;
        s.m_ptBoxMin = BAS::Point(BAS::Sub32(c.x, r), BAS::Sub32(c.y, r), c.HasZ() ? BAS::Sub32(c.z, r) : s.m_ptBoxMin.z);
        s.m_ptBoxMax = BAS::Point(BAS::Add32(c.x, r), BAS::Add32(c.y, r), c.HasZ() ? BAS::Add32(c.z, r) : s.m_ptBoxMax.z);
    }

    void BuildSpots(EntityState& s, std::vector<const Desc::AttachDesc*>& attaches)
    {
        // Equal names have to end up side by side, because BuildSpotTypeTable describes each name
        // by a single index range. Being stable, the sort keeps same-named spots in the order they
        // were merged.
        std::stable_sort(attaches.begin(), attaches.end(),
                         [](const Desc::AttachDesc* a, const Desc::AttachDesc* b) { return SpotNameLess(*a, *b); });
        s.m_nSpotsBegin = m_nSpotCounter;
        for (const Desc::AttachDesc* pAttach : attaches) {
            const Desc::AttachDesc& attach = *pAttach;
            // Load sizes the array and caps it, so a full array ends the range early instead of
            // writing past it. The flag lets Load report this once for the whole entity.
            if (m_nSpotCounter >= m_entity.m_nSpots) {
                m_bSpotsDropped = true;
                break;
            }
            EntitySpot& spot = m_entity.m_pSpots[m_nSpotCounter++];
            spot.m_name = BAS::StringKey(attach.m_name.c_str());
            // A name must start with a capital A to Z. A bad one is only reported; the spot is
            // still built and keeps its number.
            if (attach.m_name.empty() || attach.m_name[0] < 'A' || attach.m_name[0] > 'Z')
                BAS::ErrorBox("Error", "Invalid attach name \"%s\" in entity \"%s\" state \"%s\"", attach.m_name.c_str(),
                              m_reader.m_path.c_str(), s.m_name.c_str());
            spot.m_bone = BAS::StringKey(LowerAscii(attach.m_bone).c_str());
            BuildSpotMatrix(attach, spot.m_matrix);
            // A spot without a bone also keeps its plain position, angle and scale; for one on a
            // bone only the matrix is filled in.
            if (spot.m_bone.IsEmpty()) {
                spot.m_ptPos = BAS::Point(attach.m_pos[0], attach.m_pos[1], attach.m_pos[2]);
                spot.m_nAngle = attach.m_angle;
                spot.m_nScale = attach.m_scale;
            }
            // Registering every name now matters later: the spot-type tables are sized from the
            // global map when inheritance is resolved, and must not meet a new name then.
            RegisterSpotType(spot.m_name);
        }
        s.m_nSpotsEnd = m_nSpotCounter;
    }
};

} // namespace

// Two opposite corners of the cube around each sphere are enough. Centre (100, 0, 50) with radius
// 20 adds (80, -20, 30) and (120, 20, 70).
void EntityState::AddCollisionSpheresToBox()
{
    for (const EntityCollisionSphere& sphere : m_collisionSpheres) {
        const BAS::Point& c = sphere.m_ptCentre;
        const int32_t r = sphere.m_nRadius;
        const BAS::Point lo(BAS::Sub32(c.x, r), BAS::Sub32(c.y, r), BAS::Sub32(c.z, r));
        const BAS::Point hi(BAS::Add32(c.x, r), BAS::Add32(c.y, r), BAS::Add32(c.z, r));
        // An empty box is replaced, not extended, so that its initial coordinates do not count as
        // covered space.
        if (m_boxSurfaces.IsEmpty()) {
            m_boxSurfaces = BAS::Box(lo, hi);
        } else {
            m_boxSurfaces.AddPoint(lo);
            m_boxSurfaces.AddPoint(hi);
        }
    }
}

void EntityState::AddCollisionBoxesToBox()
{
    for (const EntityCollisionBox& box : m_collisionBoxes) {
        // Point 0 is the centre and points 1 to 3 are full edge vectors, hence the factors of one
        // half. With centre x 100 and edge x values 40, 0 and 10, the corner at (0.5, 0.5, 0.5)
        // has x 100 + 20 + 0 + 5 = 125.
        auto corner = [&](double u, double v, double w) {
            const BAS::Point* p = box.m_points;
            auto axis = [&](int32_t BAS::Point::*c) {
                return BAS::TruncToInt32(double(p[0].*c) + u * double(p[1].*c) + v * double(p[2].*c) +
                                         w * double(p[3].*c));
            };
            return BAS::Point(axis(&BAS::Point::x), axis(&BAS::Point::y), axis(&BAS::Point::z));
        };
        if (m_boxSurfaces.IsEmpty()) m_boxSurfaces = BAS::Box(corner(-0.5, -0.5, -0.5), corner(0.5, 0.5, 0.5));
        // For a rotated box the extremes may lie at any corner, so all eight are added, not just
        // the two that started the box.
        for (double u : {-0.5, 0.5})
            for (double v : {-0.5, 0.5})
                for (double w : {-0.5, 0.5}) m_boxSurfaces.AddPoint(corner(u, v, w));
    }
}

bool Entity::FileExists(const std::string& strPath)
{
    // Both answers are remembered, keyed by the exact text of the path. A file created after it
    // was first asked for stays missing for this entity.
    const auto it = m_fileExists.find(strPath);
    if (it != m_fileExists.end()) return it->second;
    const bool bExists = BAS::FSExists(strPath.c_str());
    m_fileExists.emplace(strPath, bExists);
    return bExists;
}

EntityState* Entity::FindInheritOverrideState(const std::string& strMeshDesc) const
{
    // Candidates are states whose name starts with an underscore and whose mesh description
    // matches, ignoring case; the first in file order wins. The pointer leads into m_pStates and
    // lives as long as that array.
    for (int32_t i = 0; i < m_nStates; ++i) {
        EntityState& state = m_pStates[i];
        if (state.m_name.c_str()[0] == '_' && BAS::StrICmp(state.m_meshDesc.c_str(), strMeshDesc.c_str()) == 0)
            return &state;
    }
    return nullptr;
}

void Entity::ComputeMaxRadius()
{
    m_nMaxRadius = 0;
    for (int32_t i = 0; i < m_nStates; ++i) {
        const EntityState& state = m_pStates[i];
        // The farthest a state's sphere reaches from the entity's origin: a centre 50 away with
        // radius 10 gives 60. The default record is not counted.
        m_nMaxRadius = std::max(m_nMaxRadius, BAS::Add32(state.m_ptBSphereCentre.Len(), state.m_nBSphereRadius));
    }
    g_entityTables.m_nMaxEntityRadius = std::max(g_entityTables.m_nMaxEntityRadius, m_nMaxRadius);
}

bool Entity::Load(const std::string& strPath)
{
    // Made before anything is read, so the entity has a default record even when Load returns
    // false.
    m_pDefaultState = std::make_unique<EntityState>();
    Desc reader;
    // The error file is tried only after the requested one failed, and Load fails only if both do.
    if (!ReadDefinition(reader, strPath) && !ReadDefinition(reader, kErrorEntityPath)) return false;

    m_nStates = static_cast<int32_t>(reader.m_states.size());
    m_pStates = std::make_unique<EntityState[]>(static_cast<size_t>(m_nStates));
    const char* szFile = BAS::GetFileName(strPath.c_str());
    const std::string strFile = szFile ? szFile : "";
    // The name comes from the requested path even when the error file was read in its place. It
    // ends at the first dot, so Tree.big.xml gives Tree.
    m_name = BAS::StringKey(strFile.substr(0, strFile.find('.')).c_str());

    // Each state is given an Origin spot if it lists none, in any case of letters. This must come
    // before the spots are counted.
    for (Desc::StateDesc& d : reader.m_states) {
        const bool bHasOrigin = std::any_of(d.m_attaches.begin(), d.m_attaches.end(), [](const Desc::AttachDesc& a) {
            return BAS::StrICmp(a.m_name.c_str(), "origin") == 0;
        });
        if (!bHasOrigin) d.m_attaches.emplace_back().m_name = "Origin";
    }

    // An upper bound: an attach that replaces one of the same name is counted twice. Three own and
    // two from the mesh description with one name shared count as 5 but fill 4, and the spare
    // entry stays unused.
    size_t nSpots = reader.m_default.m_attaches.size();
    for (const Desc::StateDesc& d : reader.m_states)
        nSpots += d.m_attaches.size() + (d.m_meshRef.empty() ? 0 : reader.FindMeshDescription(d.m_meshRef).m_attaches.size());
    // The cap keeps own indices below kInheritSpotStride, from where on an index means an
    // inherited spot.
    m_nSpots = static_cast<int32_t>(std::min<size_t>(nSpots, kMaxOwnSpots));
    m_pSpots = std::make_unique<EntitySpot[]>(static_cast<size_t>(m_nSpots));

    if (FileExists(BAS::FormatString("%s/%s.xml", "Data/Sounds/Entities", m_name.c_str()))) m_soundName = m_name;

    StateBuilder builder{*this, reader};
    // The default record goes first and so takes the lowest spot indices; the states follow in
    // file order, which also decides the numbers of new state names.
    builder.Build(*m_pDefaultState, reader.m_default, false);
    for (int32_t r = 0; r < m_nStates; ++r) builder.Build(m_pStates[r], reader.m_states[static_cast<size_t>(r)], true);
    if (builder.m_bSpotsDropped)
        BAS_LOG_ERROR(g_catEntity, "%s: spots past the first %d are dropped", strPath.c_str(), kMaxOwnSpots);

    ComputeMaxRadius();

    const size_t nInherits = std::min<size_t>(reader.m_inherits.size(), kMaxInherits);
    // Only names and override states are stored here, and inherits past kMaxInherits are ignored.
    // The other entities may not be loaded yet, so ResolveInherits makes the links.
    for (size_t i = 0; i < nInherits; ++i) {
        const Desc::InheritDesc& inherit = reader.m_inherits[i];
        m_inherits[i].m_inheritName = inherit.m_entity;
        m_inherits[i].m_pOverrideState = FindInheritOverrideState(reader.FindMeshDescription(inherit.m_meshRef).m_id);
    }
    return true;
}

} // namespace TOK
