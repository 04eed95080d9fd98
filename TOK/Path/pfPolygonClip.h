#pragma once
// The part of a convex subject polygon outside a convex clipper whose
// boundary crosses it, by a Weiler-Atherton traversal: both rings get the
// points where the boundaries meet (crossings and touches within the
// tolerances), each such point is classified as entering or leaving, and
// pieces are traced from list to list. Traced pieces are cut into convex
// ones. z is carried along; every new point is welded into the pool.
#include <cstdint>

#include "TOK/Path/pfNavPolygon.h"

namespace TOK {

enum ClipFlag : int32_t { cfUndef = 0, cfExit = 1, cfEnter = 2, cfExitEnter = 3, cfEnterExit = 4 };

struct NavClipVertex {
    uint32_t m_uVertex;
    uint8_t m_bIntersection;
    // Along the edge it lies on, 0 at the edge's start.
    float m_fT;
    int32_t m_iFlag;
    // The same point in the other list.
    int32_t m_iTwin;
    // The neighbouring meeting point of this list with the same flag.
    int32_t m_iPartner;
    uint8_t m_bPartnerEarlier;
    int32_t m_iEdge;
};

// Appends the convex pieces of subject minus clipper, counter-clockwise and
// of the subject's kind; nothing when the boundaries do not cross.
void ClipPolygonDifference(const NavPolygon& subject, const NavPolygon& clipper, NavPolygonList& out);

} // namespace TOK
