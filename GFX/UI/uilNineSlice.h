#pragma once
// A nine-slice frame cut into image slices: corners as they are, edges and
// centre stretched or tiled between them.
#include <functional>

#include "BAS/Core/crPoint.h"

namespace GFX::UIL {

struct FrameLayout {
    BAS::Point imageSize;  // width, height
    BAS::Box dest;
    BAS::Box centre;       // not valid: the whole image is the centre
    bool bStretch = false;
    bool bNoCentre = false;
};

// Calls emit(source, destination) for every slice in drawing order; a
// remainder of 0 still gives its slice, with an empty destination.
void SliceFrame(const FrameLayout& frame, const std::function<void(const BAS::Box&, const BAS::Box&)>& emit);

} // namespace GFX::UIL
