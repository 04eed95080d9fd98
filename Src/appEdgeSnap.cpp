/*
 * Finds snap offsets by proposing many and testing each. FindSnapPositions reduces the group and
 * each neighbour to bounds, and CollectEdgeSnaps turns each pair of bounds into candidates through
 * a CandidateSink. Each distinct offset is then applied to the group's composite shape and tested
 * against the placed neighbours. A blocked slide may append corner candidates to the list still
 * being walked. The accepted offsets are sorted by their key at the end.
 */
#include "Src/appEdgeSnap.h"

#include <algorithm>
#include <unordered_set>

#include "BAS/Core/crIntWrap.h"
#include "Src/appShapeCache.h"
#include "Src/appShapeIntersect.h"
#include "TOK/World/geGameObject.h"

using BAS::Add32;
using BAS::Point;
using BAS::Sub32;
using TOK::GameObject;

namespace {

// The largest square is 2^62, from INT_MIN. The sum of two such squares is 2^63, which fits in
// unsigned 64 bits but not in signed.
uint64_t Square(int32_t v) { return static_cast<uint64_t>(int64_t{v} * v); }
uint64_t Len2(int32_t x, int32_t y) { return Square(x) + Square(y); }

// Odd values move one unit away from zero, so that halving in the rotated
// frame is exact.
int32_t Even(int32_t v) { return (v & 1) == 0 ? v : (v > 0 ? Add32(v, 1) : Sub32(v, 1)); }

// Turns raw shifts in either frame into candidates in map units and drops those beyond the limit.
// It appends to the caller's list, which must outlive it.
class CandidateSink {
public:
    CandidateSink(std::vector<SnapCandidate>& list, bool bRotated, uint64_t nLimit)
        : m_list(list), m_bRotated(bRotated), m_nLimit(nLimit)
    {
    }

    void Add(int32_t x, int32_t y, bool bCorner, bool bFallback)
    {
        // Rounding comes before the distance test, so the limit applies to the shift that is
        // really used.
        if (m_bRotated) {
            x = Even(x);
            y = Even(y);
        }
        SnapCandidate c;
        c.dist2 = Len2(x, y);
        if (c.dist2 > m_nLimit) return;
        // The kind is read from the shift: x == 0 means a move along y alone.
        c.kind = bCorner ? 0 : (x == 0 ? 2 : 1);
        c.offset = Point(x, y);
        // The rotated axes are x + y and x - y, so half the sum and half the difference give the
        // map offset. A shift of (7, 3) is rounded to (8, 4) and becomes (6, 2); its squared
        // length 80 is halved to 40, which is 36 + 4.
        if (m_bRotated) {
            c.offset = Point(Add32(x, y) / 2, Sub32(x, y) / 2);
            c.dist2 /= 2;
            if (!bCorner) c.kind += 2;
        }
        c.fallback = bFallback;
        c.penalty = Square(g_varEdgeSnapDistance.Get());
        m_list.push_back(c);
    }

private:
    std::vector<SnapCandidate>& m_list;
    bool m_bRotated;
    uint64_t m_nLimit;
};

// c, then c shifted by the neighbour's and the group's inset of solid
// within whole, each once and only when not zero.
std::vector<int32_t> EdgeValues(int32_t c, int32_t iNeighbourInset, int32_t iGroupInset, int32_t iSign)
{
    // With c = -50, insets 4 and 6 and sign -1 the result is -50, -54, -56: solid to solid, the
    // neighbour's whole edge to the group's solid one, and the neighbour's solid edge to the
    // group's whole one. Equal insets of 4 give just -50 and -54.
    std::vector<int32_t> values{c};
    if (iNeighbourInset != 0) values.push_back(Add32(c, BAS::Mul32(iSign, iNeighbourInset)));
    if (iGroupInset != 0 && iGroupInset != iNeighbourInset) values.push_back(Add32(c, BAS::Mul32(iSign, iGroupInset)));
    return values;
}

struct PlacedNeighbour {
    SurfaceShape shape;
    size_t nEnd = 0;  // one past its candidates
};

} // namespace

void CollectEdgeSnaps(std::vector<SnapCandidate>& list, bool bRotated, uint64_t nLimit, const SnapSide& neighbour,
                      const SnapSide& group, int32_t iGap)
{
    // Squared lengths double in the rotated frame, so the limit must too. A gap of 2g along one
    // rotated axis becomes g on both map axes when the sink halves it.
    if (bRotated) {
        nLimit *= 2;
        iGap = BAS::Mul32(iGap, 2);
    }
    CandidateSink sink(list, bRotated, nLimit);
    // Corner alignment needs solid bounds on both sides. Otherwise the side without them is
    // represented by its whole footprint, and only straight slides are offered.
    const bool bFull = !neighbour.solid.IsEmpty() && !group.solid.IsEmpty();
    const OctagonBounds& M = neighbour.solid.IsEmpty() ? neighbour.whole : neighbour.solid;
    const OctagonBounds& F = group.solid.IsEmpty() ? group.whole : group.solid;
    const BAS::Box &Ms = neighbour.solid.box, &Mw = neighbour.whole.box, &Fs = group.solid.box, &Fw = group.whole.box;
    const BAS::Box &mb = M.box, &mr = M.rbox, &fb = F.box, &fr = F.rbox;

    // Left and right edges matter only when the y ranges truly overlap. Ranges 0 to 10 and 10 to
    // 20 merely touch and are skipped.
    if (mb.min.y < fb.max.y && mb.max.y > fb.min.y) {
        // The ends of M's side and F's facing side, cut by the diagonal
        // sides, overlap.
        const bool bLeft = Sub32(mr.min.x, mb.min.x) <= Sub32(fr.max.x, fb.max.x) &&
                           Sub32(mb.min.x, mr.min.y) >= Sub32(fb.max.x, fr.max.y);
        // rbox bounds x + y in its x and x - y in its y. With rbox maxima 20 and 10, a right side
        // at x = 10 therefore runs from y = 10 - 10 = 0 to y = 20 - 10 = 10.
        const bool bRight = Sub32(mb.max.x, mr.max.y) <= Sub32(fb.min.x, fr.min.y) &&
                            Sub32(mr.max.x, mb.max.x) >= Sub32(fr.min.x, fb.min.x);
        // For one x shift, offers the low edges aligned, the high edges aligned and the plain
        // slide. Both alignments coincide when the solid boxes are equally tall, so the second is
        // then left out.
        auto along = [&](int32_t x) {
            const int32_t yLow = Sub32(Ms.min.y, Fs.min.y), yHigh = Sub32(Ms.max.y, Fs.max.y);
            sink.Add(x, yLow, true, false);
            if (yHigh != yLow) sink.Add(x, yHigh, true, false);
            sink.Add(x, 0, false, false);
        };
        if (bFull) {
            if (bLeft)
                for (int32_t x : EdgeValues(Sub32(Sub32(Ms.min.x, Fs.max.x), iGap), Sub32(Ms.min.x, Mw.min.x),
                                            Sub32(Fw.max.x, Fs.max.x), -1))
                    along(x);
            if (bRight)
                for (int32_t x : EdgeValues(Add32(Sub32(Ms.max.x, Fs.min.x), iGap), Sub32(Mw.max.x, Ms.max.x),
                                            Sub32(Fs.min.x, Fw.min.x), 1))
                    along(x);
        } else {
            if (bLeft) sink.Add(Sub32(Sub32(mb.min.x, fb.max.x), iGap), 0, false, true);
            if (bRight) sink.Add(Add32(Sub32(mb.max.x, fb.min.x), iGap), 0, false, true);
        }
    }

    // The same for top and bottom edges, with x and y exchanged. Both blocks run when the boxes
    // overlap on both axes.
    if (mb.min.x < fb.max.x && mb.max.x > fb.min.x) {
        // At height y a side's ends follow from x + y and x - y, so one bound has y subtracted and
        // the other has it added.
        const bool bBelow = Sub32(mr.min.x, mb.min.y) <= Sub32(fr.max.x, fb.max.y) &&
                            Add32(mr.max.y, mb.min.y) >= Add32(fr.min.y, fb.max.y);
        const bool bAbove = Add32(mr.min.y, mb.max.y) <= Add32(fr.max.y, fb.min.y) &&
                            Sub32(mr.max.x, mb.max.y) >= Sub32(fr.min.x, fb.min.y);
        auto along = [&](int32_t y) {
            const int32_t xLow = Sub32(Ms.min.x, Fs.min.x), xHigh = Sub32(Ms.max.x, Fs.max.x);
            sink.Add(xLow, y, true, false);
            if (xHigh != xLow) sink.Add(xHigh, y, true, false);
            sink.Add(0, y, false, false);
        };
        if (bFull) {
            if (bBelow)
                for (int32_t y : EdgeValues(Sub32(Sub32(Ms.min.y, Fs.max.y), iGap), Sub32(Ms.min.y, Mw.min.y),
                                            Sub32(Fw.max.y, Fs.max.y), -1))
                    along(y);
            if (bAbove)
                for (int32_t y : EdgeValues(Add32(Sub32(Ms.max.y, Fs.min.y), iGap), Sub32(Mw.max.y, Ms.max.y),
                                            Sub32(Fs.min.y, Fw.min.y), 1))
                    along(y);
        } else {
            if (bBelow) sink.Add(0, Sub32(Sub32(mb.min.y, fb.max.y), iGap), false, true);
            if (bAbove) sink.Add(0, Add32(Sub32(mb.max.y, fb.min.y), iGap), false, true);
        }
    }
}

std::vector<Point> FindSnapPositions(const std::vector<GameObject*>& group, const std::vector<GameObject*>& neighbours,
                                     int32_t iDistance, int32_t iGap)
{
    // Null entries are tolerated, but each list needs at least one real object.
    auto isObject = [](const GameObject* p) { return p != nullptr; };
    if (std::none_of(group.begin(), group.end(), isObject) ||
        std::none_of(neighbours.begin(), neighbours.end(), isObject))
        return {};
    const uint64_t nLimit = Square(iDistance);

    const SurfaceShape composite = BuildCompositeShape(group, 0);
    const OctagonBounds whole = composite.bounds;
    const OctagonBounds solid = ShapeBounds(composite, false);
    // Each box is wrapped as a plain octagon in its own frame, so CollectEdgeSnaps uses the same
    // arithmetic for both frames.
    const SnapSide groupAxis{OctagonBounds::FromBox(solid.box), OctagonBounds::FromBox(whole.box)};
    const SnapSide groupRotated{OctagonBounds::FromBox(solid.rbox), OctagonBounds::FromBox(whole.rbox)};

    std::vector<SnapCandidate> candidates;
    std::vector<PlacedNeighbour> placed;
    for (GameObject* pNeighbour : neighbours) {
        if (!pNeighbour) continue;
        PlacedNeighbour& n = placed.emplace_back();
        n.shape = GetPlacedShape(GetShapePlacement(*pNeighbour));
        const OctagonBounds& nw = n.shape.bounds;
        const OctagonBounds ns = ShapeBounds(n.shape, false);
        const int32_t d = NormalizeDegrees(pNeighbour->GetAngle() / 60);
        // Chooses the nearer frame: 23 to 67 degrees give 1 and use the rotated one, while 22
        // gives 0 and 68 gives 2, both axis-aligned.
        if ((d + 22) / 45 % 2 == 1)
            CollectEdgeSnaps(candidates, true, nLimit,
                             {OctagonBounds::FromBox(ns.rbox), OctagonBounds::FromBox(nw.rbox)}, groupRotated, iGap);
        else
            CollectEdgeSnaps(candidates, false, nLimit, {OctagonBounds::FromBox(ns.box), OctagonBounds::FromBox(nw.box)},
                             groupAxis, iGap);
        // Set even when the neighbour added nothing, so the previous end and this one always
        // delimit its candidates.
        n.nEnd = candidates.size();
    }

    std::unordered_set<uint64_t> tried;
    std::vector<SnapCandidate> accepted;
    // An index is used because appending can reallocate the list. The size is read again on each
    // pass, so appended corners are tested too.
    for (size_t k = 0; k < candidates.size(); ++k) {
        const SnapCandidate c = candidates[k];  // the list may grow below
        // The casts to unsigned stop a negative y from spreading its sign bits over x.
        const uint64_t uKey = uint64_t{static_cast<uint32_t>(c.offset.x)} << 32 | static_cast<uint32_t>(c.offset.y);
        if (!tried.insert(uKey).second) continue;

        // Each trial starts from the unmoved composite, so offsets do not add up.
        SurfaceShape moved = composite;
        TransformShape(moved, c.offset, 0, Point(0, 0, 4096), 100);
        moved.bounds = OctagonBounds::Translate(whole, c.offset);
        // The bounds test avoids the shape test for distant neighbours. The first blocker in input
        // order decides which candidates are combined below.
        const auto hit = std::find_if(placed.begin(), placed.end(), [&](const PlacedNeighbour& n) {
            return moved.bounds.Overlaps(n.shape.bounds) && ShapesBlock(moved, n.shape);
        });
        if (hit == placed.end()) {
            accepted.push_back(c);
            continue;
        }
        // A slide of an earlier neighbour that runs into a later one: into
        // the corner between both.
        const size_t lo = hit == placed.begin() ? 0 : (hit - 1)->nEnd, hi = hit->nEnd;
        // If the first two ends are 5 and 9 and the second neighbour blocks, slide 3 is paired
        // with candidates 5 to 8. Appended corners have kind 0 and are not paired again, so the
        // list stops growing.
        if (k >= lo || c.kind == 0 || lo >= hi) continue;
        for (size_t m = lo; m < hi; ++m) {
            const SnapCandidate& other = candidates[m];
            // Two slides of the same kind run along the same axis and form no corner.
            if (other.kind == 0 || other.kind == c.kind) continue;
            const Point s(Add32(c.offset.x, other.offset.x), Add32(c.offset.y, other.offset.y));
            const uint64_t n2 = Len2(s.x, s.y);
            if (n2 > nLimit) continue;
            // The kind stays 0, so the corner sorts without the penalty.
            SnapCandidate corner;
            corner.offset = s;
            corner.dist2 = n2;
            corner.fallback = c.fallback;
            corner.penalty = Square(g_varEdgeSnapDistance.Get());
            candidates.push_back(corner);
        }
    }

    // With a penalty of 100, a slide at squared distance 50 has key 150 and comes after a corner
    // at 140. Equal keys keep their list order.
    std::stable_sort(accepted.begin(), accepted.end(),
                     [](const SnapCandidate& a, const SnapCandidate& b) { return a.Key() < b.Key(); });
    std::vector<Point> offsets;
    offsets.reserve(accepted.size());
    for (const SnapCandidate& c : accepted) offsets.push_back(c.offset);
    return offsets;
}
