// The line-drawn kinds: sphere, polyline and segments, orientation axes and
// area cylinder.

#include "GFX/Scene/gfxCodeRenderables.h"
#include "GFX/Scene/gfxDebugRenderables.h"
#include "GFX/Scene/gfxGameRenderObj.h"
#include "GFX/Scene/gfxGr.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/World/geGameObject.h"

namespace GFX {

namespace {

const BAS::StringKey kColor("color");
const BAS::StringKey kRadius("radius");
const BAS::StringKey kPoints("points");
const BAS::StringKey kZTest("ztest");

// World positions are whole numbers, 100 to the metre: 250 becomes 2.5.
constexpr float kMetresPerUnit = 0.01f;

D3DXVECTOR3 InMetres(const BAS::Point& pt)
{
    return {float(pt.x) * kMetresPerUnit, float(pt.y) * kMetresPerUnit, float(pt.z) * kMetresPerUnit};
}

// An undefined member's value is taken as it comes.
float MetresOf(TOK::IClassInstance& members, const BAS::StringKey& key)
{
    return float(members.GetIntMember(key)) * kMetresPerUnit;
}

} // namespace

void SphereCR::ReadMembers(TOK::IClassInstance& members)
{
    m_uColour = uint32_t(members.GetIntMember(kColor));
    m_fRadius = MetresOf(members, kRadius);
}

// The position is read afresh at each draw, so the sphere follows its object, while colour and
// radius stay as ReadMembers last left them.
void SphereCR::Draw()
{
    if (!m_pObject) return;
    m_centre = InMetres(m_pObject->GetVisualPosNow());
    DrawDebugSphere({m_centre.x, m_centre.y, m_centre.z, m_fRadius}, m_uColour);
}

void PolylineCR::ReadMembers(TOK::IClassInstance& members)
{
    m_points = members.GetPointListMember(kPoints);
    m_uColour = uint32_t(members.GetIntMember(kColor));
}

// The points are used as world positions without the object's own added; the object only decides
// whether anything is drawn.
void PolylineCR::Draw()
{
    GrResetState();
    if (!m_pObject) return;
    // Pairs need an even count, so clearing the lowest bit drops a last point without a partner: 5
    // points give 4 vertices and two segments. A strip uses them all.
    const size_t uCount = m_bPairs ? m_points.size() & ~size_t(1) : m_points.size();
    GrBegin(kGrDiffuse, m_bPairs ? kGrLineList : kGrLineStrip, true);
    GrColor(m_uColour);
    for (size_t i = 0; i < uCount; ++i) {
        const D3DXVECTOR3 v = InMetres(m_points[i]);
        GrVertex(v.x, v.y, v.z);
    }
    GrEnd();
}

void OrientationCR::ReadMembers(TOK::IClassInstance& members)
{
    m_fAxisLength = MetresOf(members, kRadius);
    m_bDepthTest = members.GetBoolMember(kZTest);
}

void OrientationCR::Draw()
{
    if (!m_pObject) return;
    D3DXMATRIX matrix;
    GetGameObjectWorldMatrix(*m_pObject, matrix);
    GrResetState();
    // Set after the state reset, so that the reset cannot override the choice.
    GrSetDepthTest(m_bDepthTest != 0);
    DrawDebugAxes(matrix, m_fAxisLength);
}

D3DXMATRIX AreaCylinderCR::IdentityMatrix()
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

// The rotation is worked out here and kept, while Draw refreshes only the position; an object that
// turns later shows its new rotation after the next read.
void AreaCylinderCR::ReadMembers(TOK::IClassInstance& members)
{
    m_uColour = uint32_t(members.GetIntMember(kColor));
    m_fRadius = MetresOf(members, kRadius);
    const BAS::Point axis = m_pObject->GetAxis();
    // The axis is fixed point with 4096 standing for 1.0.
    const D3DXVECTOR3 v{float(axis.x) / 4096.0f, float(axis.y) / 4096.0f, float(axis.z) / 4096.0f};
    // Whole degrees: the minutes of arc are cut, not rounded.
    const int32_t iDegrees = m_pObject->GetAngle() / 60;
    D3DXMatrixRotationAxis(&m_rotation, &v, float(iDegrees) * 0.017453292f);
}

void AreaCylinderCR::Draw()
{
    if (!m_pObject) return;
    m_base = InMetres(m_pObject->GetVisualPosNow());
    DrawDebugCylinder(m_fRadius, kHeight, m_uColour, &m_rotation, m_base);
}

} // namespace GFX
