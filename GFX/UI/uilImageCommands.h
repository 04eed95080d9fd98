#pragma once
// Pictures queued as image slices of the UI images, or as whole engine
// textures, and the nine-slice frames cut from them.
#include <cstdint>
#include <string>

#include "BAS/Core/crPoint.h"

namespace GFX::UIL {

// One type 0 command; a source box that is invalid or empty becomes the
// whole image. Nothing for an index the image list does not hold.
void QueueImageSlice(const BAS::Box& source, const BAS::Box& dest, int32_t iImage, uint32_t uColor);
// A texture of the texture manager drawn whole when no source box is given
// (the texture path); otherwise the UI image of the file.
void DrawImage(const std::string& strName, const BAS::Box& source, const BAS::Box& dest, uint32_t uColor);
// A nine-slice frame of the image in the current colour: corners as they are,
// edges and centre stretched or tiled, the centre left out when hollow.
void DrawFrame(const std::string& strName, const BAS::Box& dest, const BAS::Box& centre, bool bStretch,
               bool bNoCentre);
// The centre box marked by the first two lit pixels of the image's top row
// and of its left column (unmarked: the edges), kept per name once read. The
// empty box, not kept, for a file that is missing or does not decode.
BAS::Box GetCenterRectangle(const std::string& strName);
// Empties that cache (the layer's shutdown).
void ForgetCenterRectangles();

} // namespace GFX::UIL
