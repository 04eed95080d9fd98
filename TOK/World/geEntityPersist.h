#pragma once
// The reader of one entity file: XML callbacks that collect description
// records (states, mesh descriptions, inherits) for the entity build. The
// reader never checks where an element stands; three nesting flags decide
// what it fills. Inputs the format leaves open are reported with the file
// and line and skipped, never guessed at.
#include <cstdint>
#include <string>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Data/dtXMLParser.h"

namespace TOK {

class EntityPersist : public BAS::IXmlReader {
public:
    struct MaterialDesc {
        std::string m_id;
        std::string m_file;
    };
    struct LodDesc {
        int32_t m_idx = 0;
        std::string m_meshFile;
        std::vector<MaterialDesc> m_materials;
        int32_t m_distance = 0;
    };
    // A spot.
    struct AttachDesc {
        std::string m_name;
        std::string m_bone;
        int32_t m_pos[3] = {0, 0, 0};
        int32_t m_angle = 0;
        // Axis x, y, z and the turn in degrees.
        float m_rot[4] = {1, 0, 0, 0};
        int32_t m_scale = 100;
    };
    struct SurfDesc {
        std::vector<BAS::Point> m_points;
        int32_t m_kind = 0;
        std::string m_name;
    };
    struct InheritDesc {
        std::string m_entity;
        std::string m_meshRef;
    };
    struct CollisionSphere {
        BAS::Point m_centre;
        int32_t m_radius = 0;
    };
    struct CollisionBox {
        BAS::Point m_corners[4];
    };

    // What a state gave itself, so that it wins over its mesh description.
    enum GivenBits : uint32_t {
        gvMesh = 0x1,
        gvNoShadow = 0x4,
        gvBSphere = 0x8,
        gvBox = 0x10,
        gvAttaches = 0x20,
    };

    struct StateDesc {
        std::string m_id;
        std::string m_meshRef;
        std::string m_meshFile;
        std::string m_animFile;
        std::vector<MaterialDesc> m_materials;
        bool m_noShadow = false;
        bool m_terrainDecal = false;
        int32_t m_stepLength = 0;
        int32_t m_stepVector[3] = {0, 0, 0};
        int32_t m_animDuration = 0;
        int32_t m_actionMoment = -1;
        int32_t m_bsphere[4] = {0, 0, 0, 0};
        int32_t m_boxMin[3] = {0, 0, 0};
        int32_t m_boxMax[3] = {0, 0, 0};
        int32_t m_width = 0;
        int32_t m_height = 0;
        std::vector<LodDesc> m_lods;
        std::vector<AttachDesc> m_attaches;
        std::vector<SurfDesc> m_surfaces;
        uint32_t m_given = 0;
    };

    struct MeshDesc {
        std::string m_id;
        std::string m_meshFile;
        std::vector<MaterialDesc> m_materials;
        bool m_noShadow = false;
        int32_t m_bsphere[4] = {0, 0, 0, 0};
        int32_t m_boxMin[3] = {0, 0, 0};
        int32_t m_boxMax[3] = {0, 0, 0};
        std::vector<LodDesc> m_lods;
        std::vector<AttachDesc> m_attaches;
        std::vector<SurfDesc> m_surfaces;
        std::vector<CollisionSphere> m_collisionSpheres;
        std::vector<CollisionBox> m_collisionBoxes;
    };

    EntityPersist() = default;

    // False when the file does not exist (nothing read) or the parse failed
    // (what was read stays; GetFailure says why). A second Load appends.
    // Opening the file or creating the parser may throw.
    bool Load(const std::string& strPath);

    void OnElementBegin(BAS::IXmlElement* pElement) override;
    void OnElementEnd(BAS::IXmlElement* pElement) override;

    // The first description whose id equals the text exactly; an empty
    // shared one for an empty text or none.
    const MeshDesc& FindMeshDescription(const std::string& strRef) const;

    // "file(line,column): text" of the last failed parse; empty when none.
    const std::string& GetFailure() const { return m_strFailure; }

    std::string m_path;
    StateDesc m_default;
    std::vector<StateDesc> m_states;
    std::vector<MeshDesc> m_meshDescs;
    std::vector<InheritDesc> m_inherits;
    bool m_inState = false;
    bool m_inMeshDesc = false;
    bool m_inSurf = false;
    bool m_inLod = false;
    SurfDesc m_pendingSurf;

private:
    StateDesc& StateTarget() { return m_inState ? m_states.back() : m_default; }
    bool InMeshDesc() const { return m_inMeshDesc && !m_meshDescs.empty(); }
    bool InMeshLod() const { return InMeshDesc() && m_inLod && !m_meshDescs.back().m_lods.empty(); }
    // Logs an input the format leaves open, with the file and line.
    void Report(BAS::IXmlElement* pElement, const char* szWhat) const;
    // Ignores the element and everything inside it.
    void Skip(BAS::IXmlElement* pElement, const char* szWhat);

    void BeginState(BAS::IXmlElement* e);
    void BeginMeshDesc(BAS::IXmlElement* e);
    void BeginLod(BAS::IXmlElement* e);
    void BeginMesh(BAS::IXmlElement* e);
    void BeginMaterial(BAS::IXmlElement* e);
    void BeginAnim(BAS::IXmlElement* e);
    void BeginAttach(BAS::IXmlElement* e);
    void BeginFlags(BAS::IXmlElement* e);
    void BeginStep(BAS::IXmlElement* e);
    void BeginSurf(BAS::IXmlElement* e);
    void BeginBSphere(BAS::IXmlElement* e);
    void BeginCollisionSphere(BAS::IXmlElement* e);
    void BeginCollisionBox(BAS::IXmlElement* e);
    void BeginBox(BAS::IXmlElement* e);

    std::string m_strFile;
    std::string m_strFailure;
    // Depth inside a skipped element; 0 when reading.
    int32_t m_nSkipDepth = 0;
};

// Fills the list from "x,y[,z];..." (a point without z lies on the ground).
// A point without a comma and an empty item are left out; answers how many.
int32_t ParseSurfacePoints(const char* szText, std::vector<BAS::Point>& points);

// The loader's order of a state's spots: _stricmp of the names.
bool SpotNameLess(const EntityPersist::AttachDesc& a, const EntityPersist::AttachDesc& b);

} // namespace TOK
