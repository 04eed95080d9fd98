/*
 * Cuts one convex ring out of another by walking two linked vertex lists. BuildClipLists fills a
 * list per ring and twins the records of each shared point by position; sorting puts them in ring
 * order, and Classify flags where each ring starts or stops bounding the result. Tracer then walks
 * from a flagged subject record, changes list at each meeting point and spends the flags it uses,
 * until FindClipStart finds none left. The steps in ClipPolygonDifference depend on this order,
 * because twins and partners are plain indices into the lists.
 */
#include "TOK/Path/pfPolygonClip.h"

#include <algorithm>
#include <set>

#include "BAS/Core/crDebug.h"
#include "TOK/Path/pfConvexPieces.h"
#include "TOK/Path/pfEngineVars.h"
#include "TOK/Path/pfNavPolygonGeometry.h"

namespace TOK {

namespace {

using ClipList = std::vector<NavClipVertex>;

// Indexed by ClipFlag, so the order must follow the enum's values.
const char* const kFlagNames[] = {"undef", "exit", "enter", "exit-enter", "enter-exit"};

NavClipVertex CornerRecord(uint32_t uVertex, int32_t iEdge) { return {uVertex, 0, 0.0f, cfUndef, -1, -1, 0, iEdge}; }

NavClipVertex MeetingRecord(uint32_t uVertex, float t, int32_t iEdge, int32_t iTwin)
{
    return {uVertex, 1, t, cfUndef, iTwin, -1, 0, iEdge};
}

// Also takes negative i: -1 with n 5 gives 4, the step back from the first record to the last.
int32_t Wrap(int32_t i, int32_t n) { return ((i % n) + n) % n; }

// The straighter the corner, the wider the tolerance: no turn gives 3.0, a 45 degree turn about
// 2.1, and a right angle or sharper falls to the floor of 0.1.
float TouchTolerance(const NavPoint& before, const NavPoint& at, const NavPoint& after)
{
    return std::max(0.1f, 3.0f * Dot(Normalised(at - before), Normalised(after - at)));
}

// A corner of one ring lying on an edge of the other: within the tolerance of
// its line and inside its extent on the dominant axis.
bool TouchesEdge(const NavPoint& a, const NavPoint& p, const NavPoint& b, float tol)
{
    return NearLine(a, p, b, tol) && WithinSegmentExtent(a, p, b, kExtentTolerance);
}

float FractionAlong(const NavPoint& a, const NavPoint& p, const NavPoint& b)
{
    const float before = Length(p - a), after = Length(b - p);
    return before / (before + after);
}

// The corner `iCorner` of ring `own` touching edge `iEdge` of ring `other`:
// marks it and twins it with the other ring's corner or a new record there.
void AddTouch(const NavPolygon& own, ClipList& ownList, int32_t iCorner, const NavPolygon& other, ClipList& otherList,
              int32_t iEdge)
{
    const int32_t nOther = static_cast<int32_t>(other.Size());
    const uint32_t v = own.m_vertices[iCorner];
    if (v == other.m_vertices[iEdge]) return;  // that touch belongs to the edge before
    // iCorner serves as a list index here, which holds only while the lists are unsorted and the
    // corners fill their front in ring order.
    ownList[iCorner].m_bIntersection = 1;
    const int32_t iOtherCorner = Wrap(iEdge + 1, nOther);
    // Where both rings have a corner at this vertex, the two existing records become twins and no
    // record is added.
    if (v == other.m_vertices[iOtherCorner]) {
        otherList[iOtherCorner].m_bIntersection = 1;
        otherList[iOtherCorner].m_iTwin = iCorner;
        ownList[iCorner].m_iTwin = iOtherCorner;
        return;
    }
    ownList[iCorner].m_iTwin = static_cast<int32_t>(otherList.size());
    otherList.push_back(MeetingRecord(v, FractionAlong(other.Point(iEdge), own.Point(iCorner), other.Point(iOtherCorner)),
                                      iEdge, iCorner));
}

// Corners go in first, so record k is corner k and also the start of edge k. Meeting points are
// appended behind them in the order found, with twins that name unsorted positions.
void BuildClipLists(const NavPolygon& subject, const NavPolygon& clipper, ClipList& s, ClipList& c)
{
    const int32_t ns = static_cast<int32_t>(subject.Size()), nc = static_cast<int32_t>(clipper.Size());
    for (int32_t k = 0; k < ns; ++k)
        s.push_back(CornerRecord(subject.m_vertices[k], k));
    for (int32_t k = 0; k < nc; ++k)
        c.push_back(CornerRecord(clipper.m_vertices[k], k));
    for (int32_t i = 0; i < ns; ++i) {
        // Copies: welding a crossing may move the pool.
        const NavPoint s0 = subject.Point(i), s1 = subject.Point(Wrap(i + 1, ns)), s2 = subject.Point(Wrap(i + 2, ns));
        for (int32_t j = 0; j < nc; ++j) {
            const NavPoint c0 = clipper.Point(j), c1 = clipper.Point(Wrap(j + 1, nc)), c2 = clipper.Point(Wrap(j + 2, nc));
            float ts = 0, tc = 0;
            if (SegmentsCross3D(s0, s1, c0, c1, ts, tc)) {
                const uint32_t v = FindOrAddNavVertex(s0 + (s1 - s0) * ts);
                // The twin is the position the clipper's record takes on the next line; that
                // record in turn names the one just pushed.
                s.push_back(MeetingRecord(v, ts, i, static_cast<int32_t>(c.size())));
                c.push_back(MeetingRecord(v, tc, j, static_cast<int32_t>(s.size()) - 1));
                continue;
            }
            // Only the end corner of each edge is tested, since the start corner is the end of the
            // edge before.
            if (TouchesEdge(c0, s1, c1, TouchTolerance(s0, s1, s2))) AddTouch(subject, s, Wrap(i + 1, ns), clipper, c, j);
            if (TouchesEdge(s0, c1, s1, TouchTolerance(c0, c1, c2))) AddTouch(clipper, c, Wrap(j + 1, nc), subject, s, i);
        }
    }
}

void SortByEdge(ClipList& list)
{
    // A corner has fraction 0 and so leads its edge. Stability keeps it ahead of a meeting point
    // that also has fraction 0, because corners were pushed first.
    std::stable_sort(list.begin(), list.end(), [](const NavClipVertex& a, const NavClipVertex& b) {
        return a.m_iEdge != b.m_iEdge ? a.m_iEdge < b.m_iEdge : a.m_fT < b.m_fT;
    });
}

// After one list is sorted, the other list's twins follow its new positions.
void FixTwins(const ClipList& sorted, ClipList& other)
{
    for (size_t k = 0; k < sorted.size(); ++k) {
        const int32_t twin = sorted[k].m_iTwin;
        if (sorted[k].m_bIntersection && twin >= 0 && static_cast<size_t>(twin) < other.size())
            other[twin].m_iTwin = static_cast<int32_t>(k);
    }
}

// True when the stretch between the two records runs along the other ring: both are meeting points
// and their twins are neighbours there too.
bool TwinsAdjacent(const ClipList& l, const ClipList& o, int32_t k, int32_t iNeighbour)
{
    const NavClipVertex& n = l[iNeighbour];
    if (!n.m_bIntersection || n.m_iTwin < 0 || l[k].m_iTwin < 0) return false;
    const int32_t size = static_cast<int32_t>(o.size());
    return Wrap(n.m_iTwin + 1, size) == l[k].m_iTwin || Wrap(n.m_iTwin - 1, size) == l[k].m_iTwin;
}

// 1 along the other boundary, 2 inside the other polygon, 3 outside; 2 and 3
// swap on the inverted run.
int SideState(const ClipList& l, const ClipList& o, const NavPolygon& other, int32_t k, int32_t iNeighbour, bool bInvert)
{
    if (TwinsAdjacent(l, o, k, iNeighbour)) return 1;
    // No meeting point lies between neighbouring records, so the midpoint can speak for the whole
    // stretch.
    const NavPoint mid = (NavVertex(l[iNeighbour].m_uVertex) + NavVertex(l[k].m_uVertex)) * 0.5f;
    return PointInConvexPolygon(other, mid) != bInvert ? 2 : 3;
}

// Flags each meeting point by the stretches before and after it. State 2 marks a stretch that
// bounds the difference: the clipper's inside the subject or, inverted, the subject's outside the
// clipper. A subject record with the clipper's inside before it and open ground after it has
// states 3 and 2, hence cfEnter.
void Classify(ClipList& l, const ClipList& o, const NavPolygon& other, bool bInvert)
{
    static const int32_t kTable[3][3] = {
        {cfUndef, cfEnter, cfExit}, {cfExit, cfExitEnter, cfExit}, {cfEnter, cfEnter, cfEnterExit}};
    const int32_t n = static_cast<int32_t>(l.size());
    for (int32_t k = 0; k < n; ++k) {
        if (!l[k].m_bIntersection) continue;
        const int before = SideState(l, o, other, k, Wrap(k - 1, n), bInvert);
        const int after = SideState(l, o, other, k, Wrap(k + 1, n), bInvert);
        l[k].m_iFlag = kTable[before - 1][after - 1];
    }
    // Points with the other boundary on both sides stop being meeting points, so walks pass
    // through them. This waits until all flags are set, because TwinsAdjacent reads the
    // neighbours' marks.
    for (NavClipVertex& r : l)
        if (r.m_iFlag == cfUndef) r.m_bIntersection = 0;
    std::vector<int32_t> meetings;
    for (int32_t k = 0; k < n; ++k)
        if (l[k].m_bIntersection) meetings.push_back(k);
    // A record never partners itself: the wrap needs two of them.
    const size_t pairs = meetings.size() < 2 ? 0 : meetings.size();
    // Successive meeting points with the same single flag become partners, the last one with the
    // first through the wrap. m_bPartnerEarlier is 1 on the earlier record of the pair.
    for (size_t q = 1; q <= pairs; ++q) {
        NavClipVertex& earlier = l[meetings[q - 1]];
        NavClipVertex& later = l[meetings[q % meetings.size()]];
        if ((later.m_iFlag == cfEnter || later.m_iFlag == cfExit) && later.m_iFlag == earlier.m_iFlag) {
            later.m_iPartner = meetings[q - 1];
            later.m_bPartnerEarlier = 0;
            earlier.m_iPartner = meetings[q % meetings.size()];
            earlier.m_bPartnerEarlier = 1;
        }
    }
}

void LogClipList(const char* szWhich, const ClipList& list)
{
    for (size_t k = 0; k < list.size(); ++k) {
        const NavPoint& p = NavVertex(list[k].m_uVertex);
        const NavPoint& next = NavVertex(list[(k + 1) % list.size()].m_uVertex);
        BAS_LOG(BAS::g_catDebug, "%s vertex %d, id %d (%f, %f), distance from next %f, flag %s", szWhich, int(k),
                int(list[k].m_uVertex), p.x, p.y, Length(next - p), kFlagNames[list[k].m_iFlag]);
    }
}

int32_t FindClipStart(const ClipList& s)
{
    for (int32_t k = 0; k < static_cast<int32_t>(s.size()); ++k) {
        const NavClipVertex& r = s[k];
        // Enter-exit on the subject: its edges on both sides run inside the
        // clipper, and a trace from there would follow them backwards.
        if (!r.m_bIntersection || r.m_iFlag == cfUndef || r.m_iFlag == cfEnterExit) continue;
        if (r.m_iPartner < 0) return k;
        if (s[r.m_iPartner].m_iFlag == cfUndef) continue;
        // Of two partners the trace starts at the one its walk leaves last: the later for enter,
        // which walks forward, the earlier for exit, which walks backward.
        if ((r.m_iFlag == cfEnter && r.m_bPartnerEarlier) || (r.m_iFlag == cfExit && !r.m_bPartnerEarlier)) return r.m_iPartner;
        return k;
    }
    return -1;
}

// A single flag is spent at once. A double flag keeps the half that was not used: exit-enter
// passed forward leaves enter, passed backward leaves exit.
int32_t Consumed(int32_t iFlag, bool bForward)
{
    if (iFlag == cfExitEnter) return bForward ? cfEnter : cfExit;
    if (iFlag == cfEnterExit) return bForward ? cfExit : cfEnter;
    return cfUndef;
}

// Follows the flags from list to list and changes nothing in the lists but those flags. Subject
// square (0,0)-(4,4) and clipper (2,1)-(6,3): the start is the exit at (4,1), the walk goes
// backward round the subject to (4,3), hops to the clipper, goes forward over (2,3) and (2,1) and
// closes at (4,1) with 8 corners.
class Tracer {
public:
    Tracer(ClipList& s, ClipList& c) : m_lists{&s, &c}, m_uLimit(static_cast<uint32_t>(s.size() + c.size())) {}

    // One piece from the start record; false when it runs longer than both lists.
    bool Trace(int32_t iStart, std::vector<uint32_t>& piece)
    {
        int list = 0;
        int32_t k = iStart;
        const uint32_t uStart = (*m_lists[0])[k].m_uVertex;
        std::set<uint32_t> visited{uStart};
        piece.assign(1, uStart);
        bool bForward = true, bClosed = false;
        for (uint32_t uSteps = 0; !bClosed; ++uSteps) {
            if (uSteps > m_uLimit) return false;
            ClipList& l = *m_lists[list];
            NavClipVertex& r = l[k];
            const int32_t iFlag = r.m_iFlag;
            if (iFlag == cfEnter || iFlag == cfExit) {
                bForward = iFlag == cfEnter;
                Consume(list, k, bForward);
                const int32_t iPartner = r.m_iPartner, n = static_cast<int32_t>(l.size());
                for (uint32_t uWalk = 0;; ++uWalk) {
                    if (uWalk > m_uLimit || piece.size() > m_uLimit) return false;
                    k = Wrap(k + (bForward ? 1 : -1), n);
                    // Compares pool indices, not positions, so the ring can close on either list.
                    if (l[k].m_uVertex == uStart)
                        bClosed = true;
                    else if (!bClosed) {
                        piece.push_back(l[k].m_uVertex);
                        visited.insert(l[k].m_uVertex);
                    }
                    // A partner has the same flag, so the walk goes on past it; any other meeting
                    // point ends the walk and leads to the other list.
                    if (l[k].m_bIntersection && k != iPartner) break;
                }
            } else if (iFlag == cfExitEnter || iFlag == cfEnterExit) {
                Consume(list, k, bForward);
                // A trace that starts on an exit-enter closes here with one corner. The caller
                // drops it, but the flag is now enter, so a later trace can start there and walk.
                bClosed = visited.count(r.m_uVertex) != 0;
            } else {
                bClosed = true;
            }
            if (bClosed) break;
            const int32_t iTwin = (*m_lists[list])[k].m_iTwin;
            list = 1 - list;
            if (iTwin < 0 || static_cast<size_t>(iTwin) >= m_lists[list]->size()) return false;
            k = iTwin;
        }
        return true;
    }

private:
    void Consume(int list, int32_t k, bool bForward)
    {
        NavClipVertex& r = (*m_lists[list])[k];
        // The twin is spent as well, or the same point could start another trace. m_bIntersection
        // stays set, so later walks still stop here.
        r.m_iFlag = Consumed(r.m_iFlag, bForward);
        ClipList& other = *m_lists[1 - list];
        if (r.m_iTwin >= 0 && static_cast<size_t>(r.m_iTwin) < other.size())
            other[r.m_iTwin].m_iFlag = Consumed(other[r.m_iTwin].m_iFlag, bForward);
    }

    ClipList* m_lists[2];
    uint32_t m_uLimit;
};

// Out and back along one path: v(k) = v(n - k) for every k.
bool IsOutAndBack(const std::vector<uint32_t>& v)
{
    // Such a ring encloses nothing: A B C B has v1 equal to v3 and is dropped, while A B C is
    // kept.
    const size_t n = v.size();
    for (size_t k = 1; k <= n / 2; ++k)
        if (v[k] != v[n - k]) return false;
    return true;
}

} // namespace

void ClipPolygonDifference(const NavPolygon& subject, const NavPolygon& clipper, NavPolygonList& out)
{
    if (subject.Size() < 3 || clipper.Size() < 3) return;
    ClipList s, c;
    BuildClipLists(subject, clipper, s, c);
    SortByEdge(s);
    // Must run before c is sorted: the twins in s still name c's old positions, through which c
    // learns the new ones of s. The second call does the same the other way round.
    FixTwins(s, c);
    SortByEdge(c);
    FixTwins(c, s);
    Classify(c, s, subject, false);
    Classify(s, c, clipper, true);
    if (g_varNavClipDiagnostics.Get()) {
        LogClipList("subject", s);
        LogClipList("clipper", c);
    }
    NavPolygonList traced;
    Tracer tracer(s, c);
    std::vector<uint32_t> ring;
    for (int32_t iStart = FindClipStart(s); iStart >= 0; iStart = FindClipStart(s)) {
        // Even a rejected trace has spent its start's flag, or half of a double one, so the loop
        // ends.
        if (!tracer.Trace(iStart, ring) || ring.size() < 3 || IsOutAndBack(ring)) continue;
        NavPolygon piece(subject.m_iKind);
        piece.m_vertices = ring;
        // A trace that begins at an exit runs backward and comes out clockwise.
        if (PolygonArea2(piece) <= 0) std::reverse(piece.m_vertices.begin(), piece.m_vertices.end());
        traced.push_back(std::move(piece));
    }
    for (const NavPolygon& piece : traced)
        DecomposeIntoConvexPieces(piece, out);
}

} // namespace TOK
