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
    uint32_t uVertex;
    uint8_t bIntersection;
    float t;
    int32_t iFlag;
    int32_t iTwin;
    int32_t iPartner;
    uint8_t bPartnerEarlier;
    int32_t iEdge;
};

// Appends the convex pieces of subject minus clipper, counter-clockwise and
// of the subject's kind; nothing when the boundaries do not cross.
void ClipPolygonDifference(const NavPolygon& subject, const NavPolygon& clipper, NavPolygonList& out);

} // namespace TOK
