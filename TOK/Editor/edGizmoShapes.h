#pragma once
// The gizmos' handle shapes, built in metres around the origin and drawn
// offset by the gizmo centre: strips and fans of points, and lists of
// strips for rings and spheres. Every builder empties its output first.
#include <vector>

#include "Platform/D3DXMath/D3DXMath.h"

namespace TOK {
class GameObject;
}

namespace EDIT {

using GizmoStrip = std::vector<D3DXVECTOR3>;
using GizmoStripList = std::vector<GizmoStrip>;

// X (1, 0, 0), Y (0, -1, 0), Z (0, 0, 1): the gizmos' Y points to negative y.
void GizmoWorldAxes(D3DXVECTOR3& x, D3DXVECTOR3& y, D3DXVECTOR3& z);
// The unit axes turned by the object's rotation (axis, whole degrees).
void GizmoObjectAxes(const TOK::GameObject& object, D3DXVECTOR3& x, D3DXVECTOR3& y, D3DXVECTOR3& z);
// A unit vector perpendicular to d, solved from the plane through p with
// normal d; left as it was for a d within 0.001 of zero.
void GizmoPerpendicular(const D3DXVECTOR3& d, const D3DXVECTOR3& p, D3DXVECTOR3& out);
void GizmoRotateAbout(const D3DXVECTOR3& axis, float fAngle, D3DXVECTOR3& v);
void GizmoTranslate(GizmoStrip& strip, const D3DXVECTOR3& offset);

// A closed tube from a to b, alternating the b and a rings, two points an
// angle step and the first two again; slice counts below 1 read as 1.
void GizmoBuildTube(const D3DXVECTOR3& a, float fRadiusA, const D3DXVECTOR3& b, float fRadiusB, int iSlices,
                    GizmoStrip& out);
void GizmoBuildCylinder(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float fRadius, int iSlices, GizmoStrip& out);
// A fan: the apex b, then the open base round a.
void GizmoBuildCone(const D3DXVECTOR3& a, float fRadius, const D3DXVECTOR3& b, int iSlices, GizmoStrip& out);
// One strip a ring step, the ring round the axis through the centre.
void GizmoBuildTorus(const D3DXVECTOR3& axisPoint, float fRingRadius, float fTubeRadius, const D3DXVECTOR3& centre,
                     int iSlices, int iRings, GizmoStripList& out);
// Bands along x, each a tube between two points of the axis.
void GizmoBuildSphere(float fRadius, const D3DXVECTOR3& centre, int iSlices, int iRings, GizmoStripList& out);
// The scale gizmo's corner handle: base p0, p1, p2 in z = 0, apex p3.
void GizmoBuildPyramid(float fSize, GizmoStrip& out);
// A closed cube of the edge round the origin: 12 triangles.
void GizmoBuildBox(float fSize, GizmoStrip& out);

} // namespace EDIT
