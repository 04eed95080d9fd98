// Elements are found by their interned name keys, compared by identity in a
// fixed order; attributes too. Tuples go through the sscanf-like readers, so
// fields a text does not reach keep their defaults.
#include "TOK/World/geEntityPersist.h"

#include <cstring>
#include <exception>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crString.h"
#include "BAS/Data/dtNumText.h"
#include "BAS/Files/fsGlobal.h"
#include "TOK/World/geEntityLog.h"
#include "TOK/World/geSurfaceKind.h"

namespace TOK {

namespace {

// Element names, in the order the reader tests them.
const BAS::StringKey g_skEntity("entity");
const BAS::StringKey g_skInherit("inherit");
const BAS::StringKey g_skState("state");
const BAS::StringKey g_skMeshDescription("mesh_description");
const BAS::StringKey g_skLod("lod");
const BAS::StringKey g_skMesh("mesh");
const BAS::StringKey g_skMeshRef("mesh_ref");
const BAS::StringKey g_skMaterial("material");
const BAS::StringKey g_skSize("size");
const BAS::StringKey g_skSortkey("sortkey");
const BAS::StringKey g_skAnim("anim");
const BAS::StringKey g_skAttach("attach");
const BAS::StringKey g_skFlags("flags");
const BAS::StringKey g_skStep("step");
const BAS::StringKey g_skSurf("surf");
const BAS::StringKey g_skBSphere("bsphere");
const BAS::StringKey g_skCollisionSphere("collision_sphere");
const BAS::StringKey g_skCollisionBox("collision_box");
const BAS::StringKey g_skBox("box");
const BAS::StringKey g_skSurfHash("surf_hash");

// Attribute names.
const BAS::StringKey g_skPath("path");
// The spellings entity and mesh_ref occur both as element and as attribute. The constants ending
// in Attr are passed to the attribute getters, the ones above are compared with the key of the
// element.
const BAS::StringKey g_skEntityAttr("entity");
const BAS::StringKey g_skMeshRefAttr("mesh_ref");
const BAS::StringKey g_skId("id");
const BAS::StringKey g_skIdx("idx");
const BAS::StringKey g_skDistance("distance");
const BAS::StringKey g_skFile("file");
const BAS::StringKey g_skRef("ref");
const BAS::StringKey g_skWidth("width");
const BAS::StringKey g_skHeight("height");
const BAS::StringKey g_skDuration("duration");
const BAS::StringKey g_skActionMoment("action_moment");
const BAS::StringKey g_skName("name");
const BAS::StringKey g_skBone("bone");
const BAS::StringKey g_skSpotScale("spot_scale");
const BAS::StringKey g_skSpotPos("spot_pos");
const BAS::StringKey g_skSpotAngle("spot_angle");
const BAS::StringKey g_skSpotRot("spot_rot");
const BAS::StringKey g_skNoShadow("noshadow");
const BAS::StringKey g_skTerrainDecal("terraindecal");
const BAS::StringKey g_skLength("length");
const BAS::StringKey g_skVector("vector");
const BAS::StringKey g_skType("type");
const BAS::StringKey g_skPoints("points");
const BAS::StringKey g_skValue("value");
const BAS::StringKey g_skMin("min");
const BAS::StringKey g_skMax("max");

// Compared with the length of m_inherits, which Load does not clear, so inherits kept from an
// earlier Load count towards the three as well.
constexpr int32_t kMaxInherits = 3;

// A missing attribute (null) and an attribute with empty text count as the same thing.
bool IsEmptyText(const char* sz) { return !sz || !*sz; }

// fire_SPOT becomes Fire_spot.
std::string NormaliseSpotName(std::string strName)
{
    // Only the ASCII letters are touched, whatever the locale, so the bytes of a multi-byte
    // character pass through unchanged.
    for (char& c : strName)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    // Must come after the lower-casing, which would undo it. A name that starts with no ASCII
    // letter, such as _SPOT, just ends up as _spot.
    if (!strName.empty() && strName[0] >= 'a' && strName[0] <= 'z')
        strName[0] = static_cast<char>(strName[0] - ('a' - 'A'));
    return strName;
}

// 0.7 and 70 both mean 70 percent; a fraction is taken from its single
// precision value, so 0.7 gives 69.
int32_t ReadSpotScale(BAS::IXmlElement* e, const char* szText)
{
    // The dot alone decides how the number is read: "1" is taken as 1 percent, "1.0" as 100
    // percent. Only the fractional form is raised to 0 when negative.
    if (std::strchr(szText, '.') == nullptr) return e->GetAttrInt(g_skSpotScale);
    const int32_t iScale = BAS::TruncToInt32(static_cast<double>(e->GetAttrFloat(g_skSpotScale)) * 100.0);
    return iScale > 0 ? iScale : 0;
}

} // namespace

// Drives one parse, with this object as the receiver of the element callbacks. Exceptions of the
// parse end here and become a failure text, while those of FSOpen and CreateXmlParser reach the
// caller because both run before the try block.
bool EntityPersist::Load(const std::string& strPath)
{
    if (!BAS::FSExists(strPath.c_str())) return false;
    BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(strPath.c_str(), 0x11);
    BAS::RCPtr<BAS::IXmlParser> pParser = BAS::CreateXmlParser();
    // A parse that failed midway never delivered its closing elements, so the nesting flags and
    // the skip depth may still be set from it. Without the reset the elements of this file would
    // land in the wrong record or be skipped.
    m_inState = m_inMeshDesc = m_inSurf = m_inLod = false;
    m_nSkipDepth = 0;
    m_strFile = strPath;
    m_strFailure.clear();
    try {
        pParser->Parse(pFile, this);
    } catch (const BAS::XML::ExXmlException&) {
        // The parser knows the position of an XML error, so the text starts with file:line:column.
        // The other two handlers can name the file only. The error string may be null and is
        // replaced before it gets to the %s.
        const char* szText = pParser->GetErrorString();
        m_strFailure = BAS::FormatString("%s:%d:%d: %s", strPath.c_str(), pParser->GetErrorLine(),
                                         pParser->GetErrorColumn(), szText ? szText : "not XML");
        return false;
    } catch (const std::exception& ex) {
        m_strFailure = BAS::FormatString("%s: %s", strPath.c_str(), ex.what());
        return false;
    } catch (...) {
        m_strFailure = BAS::FormatString("%s: the file could not be read", strPath.c_str());
        return false;
    }
    return true;
}

// Only logs. The parse goes on, and the contents of the reported element are still read unless
// Skip is used instead.
void EntityPersist::Report(BAS::IXmlElement* pElement, const char* szWhat) const
{
    BAS_LOG(g_catEntity, "%s:%d: %s", m_strFile.c_str(), pElement->GetLine(), szWhat);
}

void EntityPersist::Skip(BAS::IXmlElement* pElement, const char* szWhat)
{
    Report(pElement, szWhat);
    // The 1 stands for the skipped element itself. For a state without id that holds one mesh, the
    // depth goes to 1 here, to 2 when the mesh begins, back to 1 when it ends and to 0 when the
    // state ends; the next element is read normally.
    m_nSkipDepth = 1;
}

// Dispatches on the element name and fills whatever record the nesting flags point to. An unknown
// element matches no branch and is passed over without a report, but its children still arrive
// here and are read as if it were not there.
void EntityPersist::OnElementBegin(BAS::IXmlElement* e)
{
    if (m_nSkipDepth > 0) {
        ++m_nSkipDepth;
        return;
    }
    const BAS::StringKey key = e->GetKey();
    if (key == g_skEntity) {
        e->GetAttrString(m_path, g_skPath);
    } else if (key == g_skInherit) {
        // Just this element is dropped; nothing is marked for skipping.
        if (static_cast<int32_t>(m_inherits.size()) >= kMaxInherits) return Report(e, "a fourth inherit is ignored");
        InheritDesc inherit;
        e->GetAttrString(inherit.m_entity, g_skEntityAttr);
        e->GetAttrString(inherit.m_meshRef, g_skMeshRefAttr);
        m_inherits.push_back(std::move(inherit));
    } else if (key == g_skState) {
        BeginState(e);
    } else if (key == g_skMeshDescription) {
        BeginMeshDesc(e);
    } else if (key == g_skLod) {
        BeginLod(e);
    } else if (key == g_skMesh) {
        BeginMesh(e);
    } else if (key == g_skMeshRef) {
        e->GetAttrString(StateTarget().m_meshRef, g_skRef);
    } else if (key == g_skMaterial) {
        BeginMaterial(e);
    } else if (key == g_skSize) {
        // A mesh description has no width or height, so a size inside one is ignored. Elsewhere
        // both values are replaced together.
        if (InMeshDesc()) return;
        StateTarget().m_width = e->GetAttrInt(g_skWidth);
        StateTarget().m_height = e->GetAttrInt(g_skHeight);
    } else if (key == g_skSortkey) {
        // Nothing in the engine reads it.
    } else if (key == g_skAnim) {
        BeginAnim(e);
    } else if (key == g_skAttach) {
        BeginAttach(e);
    } else if (key == g_skFlags) {
        BeginFlags(e);
    } else if (key == g_skStep) {
        BeginStep(e);
    } else if (key == g_skSurf) {
        BeginSurf(e);
    } else if (key == g_skBSphere) {
        BeginBSphere(e);
    } else if (key == g_skCollisionSphere) {
        BeginCollisionSphere(e);
    } else if (key == g_skCollisionBox) {
        BeginCollisionBox(e);
    } else if (key == g_skBox) {
        BeginBox(e);
    } else if (key == g_skSurfHash) {
        // Hashes are computed from the surfaces themselves.
    }
}

// Closes what OnElementBegin opened. Records other than surfaces were already stored at their
// opening, so here mostly flags are cleared.
void EntityPersist::OnElementEnd(BAS::IXmlElement* e)
{
    // The end of a skipped element must not get past this point: it never set a flag of its own,
    // so it has none to clear.
    if (m_nSkipDepth > 0) {
        --m_nSkipDepth;
        return;
    }
    const BAS::StringKey key = e->GetKey();
    if (key == g_skState) {
        m_inState = false;
    } else if (key == g_skMeshDescription) {
        m_inMeshDesc = false;
    } else if (key == g_skLod) {
        m_inLod = false;
    } else if (key == g_skSurf && m_inSurf) {
        // The surface collected in m_pendingSurf is stored only now. BeginSurf leaves m_inSurf
        // false for a surface it rejects, which keeps the old contents of m_pendingSurf from being
        // added a second time. An open mesh description takes the surface before a state does.
        if (InMeshDesc())
            m_meshDescs.back().m_surfaces.push_back(m_pendingSurf);
        else
            StateTarget().m_surfaces.push_back(m_pendingSurf);
        m_inSurf = false;
    }
}

void EntityPersist::BeginState(BAS::IXmlElement* e)
{
    const char* szId = e->GetAttr(g_skId);
    if (IsEmptyText(szId)) return Skip(e, "a state without id is skipped with its contents");
    // The new entry has to exist before m_inState is set, since StateTarget then answers
    // m_states.back().
    StateDesc& state = m_states.emplace_back();
    state.m_id = szId;
    // Only the first letter is lower-cased: Idle becomes idle, WalkFast becomes walkFast. Reading
    // index 0 is valid because an empty id was turned away above.
    if (state.m_id[0] >= 'A' && state.m_id[0] <= 'Z') state.m_id[0] = static_cast<char>(state.m_id[0] + ('a' - 'A'));
    m_inState = true;
}

void EntityPersist::BeginMeshDesc(BAS::IXmlElement* e)
{
    const char* szId = e->GetAttr(g_skId);
    if (IsEmptyText(szId)) return Skip(e, "a mesh_description without id is skipped with its contents");
    // The id is kept exactly as written, because FindMeshDescription compares it with case. A
    // repeated id is stored too, but the lookup finds the first one.
    m_meshDescs.emplace_back().m_id = szId;
    m_inMeshDesc = true;
}

void EntityPersist::BeginLod(BAS::IXmlElement* e)
{
    std::vector<LodDesc>* pLods = nullptr;
    // An open mesh description comes first; otherwise the lod goes to the state added last.
    if (InMeshDesc())
        pLods = &m_meshDescs.back().m_lods;
    else if (!m_states.empty())
        pLods = &m_states.back().m_lods;
    else
        return Skip(e, "a lod outside any state and mesh_description is skipped with its contents");
    LodDesc lod;
    lod.m_idx = e->GetAttrInt(g_skIdx);
    lod.m_distance = e->GetAttrInt(g_skDistance);
    // Added before m_inLod is set, because meshes and materials inside a lod of a mesh description
    // are written to the last entry of its list.
    pLods->push_back(std::move(lod));
    m_inLod = true;
}

void EntityPersist::BeginMesh(BAS::IXmlElement* e)
{
    const char* szFile = e->GetAttr(g_skFile);
    // Only a missing attribute is turned away. An empty file is stored, and in a state it still
    // sets gvMesh, so the state counts as having given its mesh.
    if (!szFile) return Report(e, "a mesh without file is skipped");
    if (InMeshLod()) {
        m_meshDescs.back().m_lods.back().m_meshFile = szFile;
    } else if (InMeshDesc()) {
        m_meshDescs.back().m_meshFile = szFile;
    } else {
        StateTarget().m_meshFile = szFile;
        StateTarget().m_given |= gvMesh;
    }
}

// Materials pile up in document order in the innermost record that is open: the lod of a mesh
// description, the mesh description, or else the state or the defaults.
void EntityPersist::BeginMaterial(BAS::IXmlElement* e)
{
    MaterialDesc material;
    e->GetAttrString(material.m_id, g_skId);
    e->GetAttrString(material.m_file, g_skFile);
    if (InMeshLod())
        m_meshDescs.back().m_lods.back().m_materials.push_back(std::move(material));
    else if (InMeshDesc())
        m_meshDescs.back().m_materials.push_back(std::move(material));
    else
        StateTarget().m_materials.push_back(std::move(material));
}

void EntityPersist::BeginAnim(BAS::IXmlElement* e)
{
    StateDesc& target = StateTarget();
    // An anim without file keeps the file of an earlier one, while duration and action moment are
    // taken from every anim element. Mesh descriptions hold no animation, so the target is the
    // state or the defaults.
    if (const char* szFile = e->GetAttr(g_skFile)) target.m_animFile = szFile;
    target.m_animDuration = e->GetAttrInt(g_skDuration);
    target.m_actionMoment = e->GetAttrInt(g_skActionMoment);
}

void EntityPersist::BeginAttach(BAS::IXmlElement* e)
{
    // Each attribute that is absent leaves the default of AttachDesc: position 0,0,0, angle 0, no
    // turn about the x axis and scale 100. A short tuple does so in part: spot_pos "5,7" gives 5,
    // 7, 0.
    AttachDesc attach;
    if (const char* sz = e->GetAttr(g_skBone)) attach.m_bone = sz;
    if (const char* sz = e->GetAttr(g_skName)) attach.m_name = NormaliseSpotName(sz);
    if (const char* sz = e->GetAttr(g_skSpotScale)) attach.m_scale = ReadSpotScale(e, sz);
    if (const char* sz = e->GetAttr(g_skSpotPos)) BAS::ScanIntTuple(sz, attach.m_pos, 3);
    if (const char* sz = e->GetAttr(g_skSpotAngle)) BAS::ScanIntTuple(sz, &attach.m_angle, 1);
    if (const char* sz = e->GetAttr(g_skSpotRot)) BAS::ScanFloatTuple(sz, attach.m_rot, 4);
    if (InMeshDesc()) {
        m_meshDescs.back().m_attaches.push_back(std::move(attach));
    } else {
        StateTarget().m_attaches.push_back(std::move(attach));
        // One spot is enough to mark the state's list of spots as its own.
        StateTarget().m_given |= gvAttaches;
    }
}

void EntityPersist::BeginFlags(BAS::IXmlElement* e)
{
    // Only the value 1 has an effect. With noshadow="0" neither the flag nor gvNoShadow is set,
    // and a flag set by an earlier element stays on.
    if (e->GetAttrInt(g_skNoShadow) == 1) {
        if (InMeshDesc()) {
            m_meshDescs.back().m_noShadow = true;
        } else {
            StateTarget().m_noShadow = true;
            StateTarget().m_given |= gvNoShadow;
        }
    }
    // MeshDesc has no field for this flag, so inside a mesh description it is ignored.
    if (e->GetAttrInt(g_skTerrainDecal) == 1 && !InMeshDesc()) StateTarget().m_terrainDecal = true;
}

void EntityPersist::BeginStep(BAS::IXmlElement* e)
{
    StateDesc& target = StateTarget();
    // A length of 0 does not replace one that was read before.
    if (const int32_t iLength = e->GetAttrInt(g_skLength)) target.m_stepLength = iLength;
    const char* szVector = e->GetAttr(g_skVector);
    if (!IsEmptyText(szVector)) BAS::ScanIntTuple(szVector, target.m_stepVector, 3);
}

void EntityPersist::BeginSurf(BAS::IXmlElement* e)
{
    std::string strType;
    e->GetAttrString(strType, g_skType);
    // A surface without type and a road are dropped silently. Returning before m_inSurf is set is
    // what makes OnElementEnd pass them over.
    if (strType.empty() || BAS::StrICmp(strType.c_str(), "road") == 0) return;
    // An unknown type is not an error: the surface is kept with the kind skBlockPass.
    if (!FindSurfaceKind(strType.c_str(), m_pendingSurf.m_kind)) m_pendingSurf.m_kind = skBlockPass;
    m_inSurf = true;
    const char* szPoints = e->GetAttr(g_skPoints);
    // Usable points are kept even when others in the same text are left out; the report comes once
    // per surface, not once per point.
    if (!IsEmptyText(szPoints) && ParseSurfacePoints(szPoints, m_pendingSurf.m_points) > 0)
        Report(e, "surface points without a comma or empty are left out");
    e->GetAttrString(m_pendingSurf.m_name, g_skName);
}

void EntityPersist::BeginBSphere(BAS::IXmlElement* e)
{
    const char* szValue = e->GetAttr(g_skValue);
    if (!szValue) return Report(e, "a bsphere without value is skipped");
    if (InMeshDesc()) {
        // Fields the text does not reach keep what they held, so "10,20" on a fresh record gives
        // 10, 20, 0, 0.
        BAS::ScanIntTuple(szValue, m_meshDescs.back().m_bsphere, 4);
    } else {
        BAS::ScanIntTuple(szValue, StateTarget().m_bsphere, 4);
        StateTarget().m_given |= gvBSphere;
    }
}

void EntityPersist::BeginCollisionSphere(BAS::IXmlElement* e)
{
    // States have no collision shapes, so outside a mesh description the element is ignored
    // without a report.
    if (!InMeshDesc()) return;
    const char* szValue = e->GetAttr(g_skValue);
    int32_t a[4] = {0, 0, BAS::Point::kNoZ, 0};
    // All four numbers are required. "10,20,0,15" gives the centre 10,20,0 and the radius 15;
    // "10,20,0" yields only three and is reported.
    if (!szValue || BAS::ScanIntTuple(szValue, a, 4) < 4)
        return Report(e, "a collision_sphere without radius is skipped");
    m_meshDescs.back().m_collisionSpheres.push_back({BAS::Point(a[0], a[1], a[2]), a[3]});
}

void EntityPersist::BeginCollisionBox(BAS::IXmlElement* e)
{
    if (!InMeshDesc()) return;
    const char* szValue = e->GetAttr(g_skValue);
    if (!szValue) return Report(e, "a collision_box without value is skipped");
    int32_t a[12];
    // Every corner starts as 0,0 with kNoZ as its height, so a corner the text does not reach has
    // no height rather than height 0.
    for (int i = 0; i < 12; i += 3) {
        a[i] = a[i + 1] = 0;
        a[i + 2] = BAS::Point::kNoZ;
    }
    // Unlike the sphere, a short text is accepted. Six numbers fill corners 0 and 1 from a[0] to
    // a[5], and corners 2 and 3 keep the values set above.
    BAS::ScanIntTuple(szValue, a, 12);
    CollisionBox box;
    for (int i = 0; i < 4; ++i) box.m_corners[i] = BAS::Point(a[3 * i], a[3 * i + 1], a[3 * i + 2]);
    m_meshDescs.back().m_collisionBoxes.push_back(box);
}

void EntityPersist::BeginBox(BAS::IXmlElement* e)
{
    const char* szMin = e->GetAttr(g_skMin);
    const char* szMax = e->GetAttr(g_skMax);
    if (InMeshDesc()) {
        MeshDesc& md = m_meshDescs.back();
        // The two corners are read independently; a missing one keeps its earlier value, 0,0,0 on
        // a fresh record.
        if (szMin) BAS::ScanIntTuple(szMin, md.m_boxMin, 3);
        if (szMax) BAS::ScanIntTuple(szMax, md.m_boxMax, 3);
        return;
    }
    StateDesc& target = StateTarget();
    if (szMin) BAS::ScanIntTuple(szMin, target.m_boxMin, 3);
    if (szMax) BAS::ScanIntTuple(szMax, target.m_boxMax, 3);
    // Either corner is enough to mark the box as the state's own.
    if (szMin || szMax) target.m_given |= gvBox;
}

const EntityPersist::MeshDesc& EntityPersist::FindMeshDescription(const std::string& strRef) const
{
    // Shared by all calls and alive until the program ends, so callers need no null check. A
    // reference to a real description, in contrast, is invalidated when m_meshDescs grows, for
    // instance by another Load.
    static const MeshDesc s_empty;
    if (strRef.empty()) return s_empty;
    for (const MeshDesc& md : m_meshDescs)
        if (md.m_id == strRef) return md;
    return s_empty;
}

// Walks the text item by item between semicolons. For "1,2;3,4,5;" it stores 1,2 without a height
// and 3,4,5, then meets the empty item after the last semicolon and answers 1. An empty text also
// answers 1; null is not allowed.
int32_t ParseSurfacePoints(const char* szText, std::vector<BAS::Point>& points)
{
    points.clear();
    int32_t nLeftOut = 0;
    const char* p = szText;
    for (;;) {
        const char* pSemicolon = std::strchr(p, ';');
        const char* pItemEnd = pSemicolon ? pSemicolon : p + std::strlen(p);
        // The search stops at the end of the item. In "7;1,2" an unbounded search would find the
        // comma of the second item and take the lone 7 for a point.
        const char* pComma = static_cast<const char*>(std::memchr(p, ',', static_cast<size_t>(pItemEnd - p)));
        if (!pComma) {
            ++nLeftOut;
        } else {
            // A comma is all that is demanded: an item such as "," has no numbers and becomes the
            // point 0,0.
            int32_t xy[2] = {0, 0};
            BAS::ScanIntTuple(p, xy, 2);
            BAS::Point point(xy[0], xy[1]);
            const char* pSecond =
                static_cast<const char*>(std::memchr(pComma + 1, ',', static_cast<size_t>(pItemEnd - pComma - 1)));
            // Only a second comma inside the item leads to a height; otherwise z stays as the
            // Point constructor set it.
            if (pSecond) BAS::ScanIntTuple(pSecond + 1, &point.z, 1);
            points.push_back(point);
        }
        if (!pSemicolon) break;
        p = pSemicolon + 1;
    }
    return nLeftOut;
}

bool SpotNameLess(const EntityPersist::AttachDesc& a, const EntityPersist::AttachDesc& b)
{
    // Strictly less, as a sort requires: names that differ only in case are equivalent, and
    // neither comes before the other.
    return BAS::StrICmp(a.m_name.c_str(), b.m_name.c_str()) < 0;
}

} // namespace TOK
