/*
 * Cuts a nine-slice frame into pairs of source and destination boxes and hands each to the
 * caller's emit function. SliceFrame works out the border widths and the inner destination box,
 * emits the four corners, then either stretches the centre and edges or repeats them at the
 * positions Tile finds on each axis. Sums stay in 64 bits until Rect clamps them for a box.
 */
#include "GFX/UI/uilNineSlice.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace GFX::UIL {

namespace {

// Boxes come from mods, so the arithmetic is in 64 bits and the slices are
// clamped to the 32-bit range.
int32_t Clamp32(int64_t i)
{
    return static_cast<int32_t>(std::clamp<int64_t>(i, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

BAS::Box Rect(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    return BAS::Box(BAS::Point(Clamp32(x0), Clamp32(y0)), BAS::Point(Clamp32(x1), Clamp32(y1)));
}

// A tiny tile in a huge box must not queue billions of slices. Past this many tiles on an axis the rest stays empty.
constexpr size_t kMaxTilesPerAxis = 1024;

// Widens a point before any arithmetic, so adding a border to a coordinate near the 32-bit limit
// does not overflow.
struct Wide {
    explicit Wide(const BAS::Point& p) : x(p.x), y(p.y) {}
    int64_t x, y;
};

// Tile positions from the start while a whole tile fits before the end, then
// the remainder's start when it is not past the end.
struct Tiling {
    std::vector<int64_t> full;
    std::optional<int64_t> rest;
};

Tiling Tile(int64_t iStart, int64_t iSize, int64_t iEnd)
{
    Tiling t;
    // An empty or reversed centre has nothing to repeat, and a step of 0 would never reach the
    // end.
    if (iSize <= 0)
        return t;
    int64_t i = iStart;
    for (; i + iSize <= iEnd; i += iSize) {
        // Another whole tile would fit here, so the remainder is dropped too; its start would lie
        // far before the end.
        if (t.full.size() == kMaxTilesPerAxis)
            return t;
        t.full.push_back(i);
    }
    // Tiling from 10 to 35 in steps of 10 gives whole tiles at 10 and 20 and a remainder at 30. If
    // the start is already past the end, as when the borders are wider than the box, there is
    // neither.
    if (i <= iEnd)
        t.rest = i;
    return t;
}

} // namespace

void SliceFrame(const FrameLayout& frame, const std::function<void(const BAS::Box&, const BAS::Box&)>& emit)
{
    const int64_t iw = frame.imageSize.x;
    const int64_t ih = frame.imageSize.y;
    const BAS::Box centre = frame.centre.IsValid() ? frame.centre : Rect(0, 0, iw, ih);
    const Wide cmin{centre.min}, cmax{centre.max};
    const Wide dmin{frame.dest.min}, dmax{frame.dest.max};
    // Border widths in image pixels: an image 30 wide with its centre from 10 to 20 has 10 on the
    // left and 10 on the right. With the whole image as centre they are all 0 and the corners come
    // out empty.
    const int64_t left = cmin.x, top = cmin.y, right = iw - cmax.x, bottom = ih - cmax.y;
    const int64_t cw = cmax.x - cmin.x, ch = cmax.y - cmin.y;
    // The inner destination box, left after borders of unscaled size: a box from 0 to 45 with
    // those borders runs from 10 to 35.
    const int64_t L = dmin.x + left, T = dmin.y + top, Rx = dmax.x - right, By = dmax.y - bottom;

    emit(Rect(0, 0, left, top), Rect(dmin.x, dmin.y, L, T));
    emit(Rect(cmax.x, 0, iw, top), Rect(Rx, dmin.y, dmax.x, T));
    emit(Rect(0, cmax.y, left, ih), Rect(dmin.x, By, L, dmax.y));
    emit(Rect(cmax.x, cmax.y, iw, ih), Rect(Rx, By, dmax.x, dmax.y));

    if (frame.bStretch) {
        if (!frame.bNoCentre)
            emit(centre, Rect(L, T, Rx, By));
        emit(Rect(cmin.x, 0, cmax.x, top), Rect(L, dmin.y, Rx, T));
        emit(Rect(cmin.x, cmax.y, cmax.x, ih), Rect(L, By, Rx, dmax.y));
        emit(Rect(0, cmin.y, left, cmax.y), Rect(dmin.x, T, L, By));
        emit(Rect(cmax.x, cmin.y, iw, cmax.y), Rect(Rx, T, dmax.x, By));
        return;
    }

    const Tiling rows = Tile(T, ch, By);
    const Tiling cols = Tile(L, cw, Rx);
    // One row of centre tiles; a height below ch cuts the source by the same amount, so the
    // picture is cropped and not squeezed.
    const auto tileRow = [&](int64_t y, int64_t iHeight) {
        for (int64_t x : cols.full)
            emit(Rect(cmin.x, cmin.y, cmax.x, cmin.y + iHeight), Rect(x, y, x + cw, y + iHeight));
        if (cols.rest) {
            const int64_t x = *cols.rest;
            // With the remainder at 30 and the inner box ending at 35, the source is 5 wide, from
            // 10 to 15.
            emit(Rect(cmin.x, cmin.y, cmin.x + Rx - x, cmin.y + iHeight), Rect(x, y, Rx, y + iHeight));
        }
    };
    if (!frame.bNoCentre) {
        for (int64_t y : rows.full)
            tileRow(y, ch);
        if (rows.rest)
            tileRow(*rows.rest, By - *rows.rest);
    }

    // The side borders repeat only downwards, at the same rows as the centre, so their pattern
    // lines up with it.
    const auto sideEdges = [&](int64_t y, int64_t iHeight) {
        emit(Rect(0, cmin.y, left, cmin.y + iHeight), Rect(dmin.x, y, L, y + iHeight));
        emit(Rect(cmax.x, cmin.y, iw, cmin.y + iHeight), Rect(Rx, y, dmax.x, y + iHeight));
    };
    for (int64_t y : rows.full)
        sideEdges(y, ch);
    if (rows.rest)
        sideEdges(*rows.rest, By - *rows.rest);

    const auto topBottomEdges = [&](int64_t x, int64_t iWidth) {
        emit(Rect(cmin.x, 0, cmin.x + iWidth, top), Rect(x, dmin.y, x + iWidth, T));
        emit(Rect(cmin.x, cmax.y, cmin.x + iWidth, ih), Rect(x, By, x + iWidth, dmax.y));
    };
    for (int64_t x : cols.full)
        topBottomEdges(x, cw);
    if (cols.rest)
        topBottomEdges(*cols.rest, Rx - *cols.rest);
}

} // namespace GFX::UIL
