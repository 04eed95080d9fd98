#pragma once
// An entity: the states an object can be in, each with its geometry (meshes,
// surfaces, collision shapes) and its logical values (spots, step, bounding
// volumes, animation, sound), plus up to three inherited entities. States
// are named by global state indices and translated through the entity's
// state map; spots are named by spot indices, where k * 2000 + i is spot i
// of the entity in inherit slot k. Records never move after loading.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crStringKey.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geSurfaceKind.h"

namespace TOK {

inline constexpr int32_t kSpotTypeBase = 0x100000;
// Spot indices from this on name spots of inherited entities.
inline constexpr int32_t kInheritSpotStride = 2000;
inline constexpr int32_t kMaxInherits = 3;

struct EntityMaterialRef {
    BAS::StringKey m_id;
    std::string m_file;
};

struct EntityStateMesh {
    std::string m_file;
    std::vector<EntityMaterialRef> m_materials;
    int32_t m_nLodDistance = 0;
    int32_t m_nLodIndex = 0;
};

struct EntitySpot {
    BAS::StringKey m_name;
    BAS::StringKey m_bone;
    BAS::Point m_ptPos{0, 0, 0};
    int32_t m_nAngle = 0;
    int32_t m_nScale = 100;
    // Row-vector transform in metres.
    float m_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// Corners of a surface that follows the ground keep z unset.
struct SurfaceTriangle {
    // The terrain type for terrain surfaces, the number for blockpass ones.
    uint8_t m_value = 0;
    BAS::Point m_corners[3];
};

struct EntityCollisionSphere {
    BAS::Point m_ptCentre;
    int32_t m_nRadius = 0;
};

// Places a unit cube with corners at +-0.5: p0 + u p1 + v p2 + w p3.
struct EntityCollisionBox {
    BAS::Point m_points[4];
};

struct SpotTypeRange {
    uint16_t m_nBegin = 0;
    uint16_t m_nEnd = 0;
};

// Spot indices, end exclusive; (-1, -1) when a type is not there at all.
struct SpotRange {
    int32_t m_nBegin = 0;
    int32_t m_nEnd = 0;
    bool operator==(const SpotRange&) const = default;
};

class Entity;

struct EntityState {
    class RenderData;

    BAS::StringKey m_name;
    BAS::StringKey m_meshDesc;
    // Mesh 0 is the main mesh, then the levels of detail by distance.
    std::unique_ptr<EntityStateMesh[]> m_pMeshes;
    int32_t m_nMeshes = 0;
    std::string m_animFile;
    std::unique_ptr<RenderData> m_pRenderData;
    // Bit 0: no shadow.
    uint32_t m_flags = 0;
    int32_t m_nStepLength = -1;
    BAS::Point m_ptStepVector{0, 0, 0};
    // One entry per spot type known when the table was built.
    std::unique_ptr<SpotTypeRange[]> m_pSpotTypeRanges;
    int32_t m_nSpotTypeRanges = 0;
    uint16_t m_nSpotsBegin = 0;
    uint16_t m_nSpotsEnd = 0;
    int32_t m_nSingleSpotType = -1;
    int32_t m_nSingleSpotIndex = -1;
    std::array<std::vector<SurfaceTriangle>, kSurfaceKindCount> m_surfaces;
    uint32_t m_surfHash[kSurfaceKindCount] = {};
    BAS::Box m_boxSurfaces;
    int32_t m_tAnimDuration = 0;
    int32_t m_tActionMoment = -1;
    int32_t m_nAnimSpeedModifier = 100;
    BAS::StringKey m_soundKey;
    BAS::Point m_ptBSphereCentre{0, 0, 0};
    int32_t m_nBSphereRadius = 0;
    BAS::Point m_ptBoxMin{0, 0, 0};
    BAS::Point m_ptBoxMax{0, 0, 0};
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    bool m_bTerrainDecal = false;
    std::vector<EntityCollisionSphere> m_collisionSpheres;
    std::vector<EntityCollisionBox> m_collisionBoxes;

    EntityState();
    ~EntityState();
    EntityState(const EntityState&) = delete;
    EntityState& operator=(const EntityState&) = delete;

    // Grow the surfaces box by the collision shapes.
    void AddCollisionSpheresToBox();
    void AddCollisionBoxesToBox();
};

// What the renderer builds for a state and attaches to it.
class EntityState::RenderData {
public:
    virtual ~RenderData() = default;
};

struct EntityInherit {
    Entity* m_pEntity = nullptr;
    // The own state that gives every state inherited through this slot its
    // geometry; none gives them none.
    EntityState* m_pOverrideState = nullptr;
    std::string m_inheritName;
};

class Entity {
public:
    using StateRenderData = EntityState::RenderData;

    Entity();
    ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // Builds the records from the file, or from the error entity's file when
    // it cannot be read; false when neither could be.
    bool Load(const std::string& strPath);
    // FSExists, remembered per path.
    bool FileExists(const std::string& strPath);

    // Links the inherit slots, builds the state map, finds the sounds and
    // the spot-type tables. Once per entity; cycles are cut and reported.
    void ResolveInherits();
    void MergeInheritedStates();
    void LoadSounds();

    // -1 gives the default record. Geometry true: meshes, materials,
    // surfaces and collision shapes; false: everything else.
    EntityState* GetState(int32_t iState, bool bGeometry) const
    {
        // An own state through the state map, the common case; the map's
        // size is 0 when there is none.
        if (static_cast<uint32_t>(iState) < static_cast<uint32_t>(m_nStateMapSize)) {
            const int32_t v = m_pStateMap[iState];
            if (v > 0) return &m_pStates[v - 1];
        }
        return FindState(iState, bGeometry);
    }

    bool HasState(int32_t iState) const;
    // -1 starts; -1 when there is none after the given one.
    int32_t GetNextState(int32_t iState) const;
    void EnumValidStates(std::vector<int32_t>& states) const;
    bool IsInheritedState(int32_t iState) const
    {
        return m_pStateMap && iState >= 0 && iState < m_nStateMapSize && m_pStateMap[iState] < 0;
    }

    // Null for an invalid index, which is reported unless it is -1.
    const EntitySpot* GetSpot(int32_t iSpot) const;
    BAS::StringKey GetSpotName(int32_t iSpot) const;
    BAS::StringKey GetSpotBone(int32_t iSpot) const;
    BAS::Point GetSpotPos(int32_t iSpot) const;
    int32_t GetSpotAngle(int32_t iSpot) const;
    int32_t GetSpotScale(int32_t iSpot) const;
    void GetSpotMatrix(int32_t iSpot, float (&matrix)[16]) const;

    SpotRange GetSpotRange(int32_t iState, int32_t idSpotType) const
    {
        if (static_cast<uint32_t>(iState) < static_cast<uint32_t>(m_nStateMapSize)) {
            const int32_t v = m_pStateMap[iState];
            if (v > 0) return RangeOfType(m_pStates[v - 1], idSpotType);
        }
        return FindSpotRange(iState, idSpotType);
    }
    SpotRange GetAllSpotsRange(int32_t iState) const;

    // The empty triangle and false when there is none.
    bool GetSurface(int32_t iState, int32_t iKind, int32_t n, SurfaceTriangle& triangle) const;
    int32_t GetSurfaceCount(int32_t iState, int32_t iKind) const;
    // Leaves the box alone when the state does not exist.
    void GetStateSurfaceBox(int32_t iState, BAS::Box& box) const;
    // Zeros when the state does not exist.
    void GetBoundingBox(int32_t iState, BAS::Point& ptMin, BAS::Point& ptMax) const;
    void GetBoundingSphere(int32_t iState, BAS::Point& ptCentre, int32_t& nRadius) const;
    // (-1, -1, -1) when the state does not exist.
    BAS::Point GetStepVector(int32_t iState) const;
    BAS::StringKey GetStateSoundKey(int32_t iState) const;
    // Null when n is not below the state's mesh count or there is no state.
    const char* GetStateMeshName(int32_t iState, int32_t n) const;
    // "default" for the record without a name; null when there is none.
    const char* GetStateName(int32_t iState) const;
    // The renderer's only write: replaces the state's render data.
    void SetStateRenderData(int32_t iState, bool bGeometry, std::unique_ptr<StateRenderData> pRenderData);
    bool HasSurfaceBox() const { return !m_boxSurfaces.IsEmpty(); }
    BAS::StringKey GetSoundName() const { return m_soundName; }
    // "Invalid spot accessed for entity %s", once per entity name.
    void ReportInvalidSpot() const;

    BAS::StringKey m_name;
    BAS::StringKey m_soundName;
    std::unique_ptr<EntityState> m_pDefaultState;
    std::unique_ptr<EntityState[]> m_pStates;
    int32_t m_nStates = 0;
    int32_t m_nValidStates = 0;
    int32_t m_nSpots = 0;
    // Positive v: own state v - 1; -k: inherited through slot k; 0: none.
    std::unique_ptr<int32_t[]> m_pStateMap;
    int32_t m_nStateMapSize = 0;
    std::unique_ptr<EntitySpot[]> m_pSpots;
    BAS::Box m_boxSurfaces;
    int32_t m_nMaxRadius = 0;
    // The renderer's shadow-bias set of the entity's class; 0 the default set.
    int32_t m_iShadowBias = 0;
    // The slot of the entity's class in the billboard atlases, from their index.
    int32_t m_iBillboardIndex = 0;
    // Set by the renderer's class scan when a class descending from
    // "CDTObject" uses the entity.
    bool m_bCDTObject = false;
    bool m_bResolved = false;
    std::unordered_map<int32_t, BAS::StringKey> m_inheritedSoundKeys;
    EntityInherit m_inherits[kMaxInherits];
    std::map<std::string, bool> m_fileExists;

private:
    // GetState past its common case: the default record, no state map,
    // inherited states.
    EntityState* FindState(int32_t iState, bool bGeometry) const;
    SpotRange FindSpotRange(int32_t iState, int32_t idSpotType) const;
    // (-1, -1) when the state's spots cannot hold the type at all. A state
    // with one spot has no table, so the table is asked first.
    static SpotRange RangeOfType(const EntityState& state, int32_t idSpotType)
    {
        const int32_t t = static_cast<int32_t>(static_cast<uint32_t>(idSpotType) - kSpotTypeBase);
        if (static_cast<uint32_t>(t) < static_cast<uint32_t>(state.m_nSpotTypeRanges)) {
            const SpotTypeRange& entry = state.m_pSpotTypeRanges[t];
            return {entry.m_nBegin, entry.m_nEnd};
        }
        if (state.m_nSingleSpotIndex >= 0 && state.m_nSingleSpotType == t)
            return {state.m_nSingleSpotIndex, state.m_nSingleSpotIndex + 1};
        return {-1, -1};
    }
    // The first own state whose name begins with '_' and whose mesh
    // description is the given one (without regard to case).
    EntityState* FindInheritOverrideState(const std::string& strMeshDesc) const;
    void ComputeMaxRadius();

    // Adds the inherit slot's spot offset; a state inherited over two levels
    // has no spots that an index could name.
    SpotRange OffsetInherited(int32_t iState, SpotRange range) const
    {
        if (static_cast<uint32_t>(iState) >= static_cast<uint32_t>(m_nStateMapSize) || m_pStateMap[iState] >= 0)
            return range;
        const int32_t k = -m_pStateMap[iState];
        if (m_inherits[k - 1].m_pEntity->IsInheritedState(iState)) return {};
        return {range.m_nBegin + k * kInheritSpotStride, range.m_nEnd + k * kInheritSpotStride};
    }

    // Set while this entity's inheritance is being resolved, to find cycles.
    bool m_bResolving = false;
};

} // namespace TOK
