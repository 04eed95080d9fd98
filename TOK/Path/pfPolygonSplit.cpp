/*
 * Splits rings by planes and builds the box cuts on top of that. SplitPolygonByPlane walks a ring
 * once, sorting corners by side and asking SegmentPlaneCrossing for a welded point wherever an
 * edge changes side, then tidies both parts. CutPolygonsByBox feeds every piece through four
 * vertical planes in turn, and CutPolygonByBox applies that to a single polygon with a widened
 * box.
 */
#include "TOK/Path/pfPolygonSplit.h"

#include "TOK/Path/pfNavGeometry.h"
#include "TOK/Path/pfNavPolygonGeometry.h"

namespace TOK {

namespace {

bool FacesAlike(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] > 0;
}

// The first field is the normal times the point: normal (-1,0) through x 30 gives -30, and points
// with x below 30 are on the positive side.
NavPlane VerticalPlane(float nx, float ny, float x, float y)
{
    return {nx * x + ny * y, nx, ny, 0.0f, x, y, 0.0f};
}

} // namespace

bool SegmentPlaneCrossing(uint32_t a, uint32_t b, const NavPlane& plane, uint32_t& x)
{
    const NavPoint pa = NavVertex(a), pb = NavVertex(b);
    if (IsOnPlane(plane, pb)) {
        x = b;
        return true;
    }
    NavPoint crossing;
    float t = 0;
    // t is checked only against the far end; a crossing before a is left to the extent test below.
    // x keeps its old value when the result is false.
    if (!LinePlaneIntersection(pa, pb, plane, crossing, t) || t > 1.0f) return false;
    const uint32_t welded = FindOrAddNavVertex(crossing);
    // A crossing within welding distance of a is a itself: dropping it would
    // cost the part beyond the plane that corner.
    if (welded != a && welded != b && !WithinSegmentExtent3D(pa, crossing, pb, 0.0f)) return false;
    x = welded;
    return true;
}

// Both parts are reset first, so neither may be the polygon itself. Starting from the last corner
// covers the closing edge. A square from -10 to 10 cut at x 0 gains (0,-10) and (0,10), and both
// parts receive them.
void SplitPolygonByPlane(const NavPolygon& polygon, const NavPlane& plane, NavPolygon& positive, NavPolygon& negative)
{
    positive = NavPolygon(polygon.m_iKind);
    negative = NavPolygon(polygon.m_iKind);
    const uint32_t n = polygon.Size();
    if (n == 0) return;
    uint32_t prev = polygon.m_vertices[n - 1];
    int prevSide = PlaneSide(plane, NavVertex(prev));
    for (uint32_t v : polygon.m_vertices) {
        const int side = PlaneSide(plane, NavVertex(v));
        uint32_t x = 0;
        if (side == 0) {
            positive.m_vertices.push_back(v);
            if (prevSide == -1) negative.m_vertices.push_back(v);
        } else if (side == -1) {
            if (prevSide == 1 && SegmentPlaneCrossing(prev, v, plane, x)) {
                positive.m_vertices.push_back(x);
                negative.m_vertices.push_back(x);
            }
            // A corner on the plane joins the negative part when the ring enters or leaves that
            // side there. Between two negative corners it is added twice, and
            // RemoveRepeatedVertices takes one out.
            if (prevSide == 0) negative.m_vertices.push_back(prev);
            negative.m_vertices.push_back(v);
        } else {
            // The ends are swapped so that the call runs from the positive to the negative end in
            // both directions of travel, and an edge shared by two polygons is computed the same
            // way for each.
            if (prevSide == -1 && SegmentPlaneCrossing(v, prev, plane, x)) {
                positive.m_vertices.push_back(x);
                negative.m_vertices.push_back(x);
            }
            positive.m_vertices.push_back(v);
        }
        prev = v;
        prevSide = side;
    }
    const std::array<double, 3> whole = NewellNormal(polygon);
    const bool bWholeHasArea = whole[0] != 0 || whole[1] != 0 || whole[2] != 0;
    for (NavPolygon* part : {&positive, &negative}) {
        RemoveRepeatedVertices(*part);
        RemoveSpikes(*part);
        // Welded crossings can fold a sliver over: a part faces the way the polygon does.
        if (part->Size() < 3 || (bWholeHasArea && !FacesAlike(NewellNormal(*part), whole))) part->m_vertices.clear();
    }
}

// The normals point into the box, so the positive part is the inner one. Outer pieces are cut by
// the later planes too: a large polygon around the box ends as up to 9 pieces.
void CutPolygonsByBox(NavPolygonList& list, const NavBounds& box, bool bInnerOnly)
{
    const NavPlane sides[] = {VerticalPlane(1, 0, box.minX, box.minY), VerticalPlane(-1, 0, box.maxX, box.minY),
                              VerticalPlane(0, 1, box.minX, box.minY), VerticalPlane(0, -1, box.minX, box.maxY)};
    NavPolygon positive, negative;
    for (const NavPlane& plane : sides) {
        NavPolygonList pieces;
        for (const NavPolygon& polygon : list) {
            SplitPolygonByPlane(polygon, plane, positive, negative);
            if (positive.Size()) pieces.push_back(std::move(positive));
            if (!bInnerOnly && negative.Size()) pieces.push_back(std::move(negative));
        }
        list = std::move(pieces);
    }
}

void CutPolygonByBox(NavPolygon& polygon, const NavBounds& box, NavPolygonList& out)
{
    polygon.ClearNeighbours();
    // The test uses the box before it is widened, so a polygon that reaches only into the 20 unit
    // margin stays whole.
    if (!PolygonBounds(polygon).Meets2D(box)) {
        out.push_back(polygon);
        return;
    }
    NavBounds grown = box;
    grown.minX -= 20, grown.minY -= 20, grown.maxX += 20, grown.maxY += 20;
    NavPolygonList pieces{polygon};
    CutPolygonsByBox(pieces, grown, false);
    for (NavPolygon& piece : pieces)
        out.push_back(std::move(piece));
}

} // namespace TOK
