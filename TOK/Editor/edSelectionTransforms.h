#pragma once
// The arithmetic of the selection brush's transforms: headings, steps of 45
// degrees, how far carried objects may go towards the map's edge, and the
// scale factor read from the cursor's height.
#include <cstdint>

#include "BAS/Core/crPoint.h"

namespace TOK {
class GameObject;
}

namespace EDIT {

// Whole degrees from one point towards another, truncated: -89..269; 0 for
// the same point.
int32_t BearingDegrees(const BAS::Point& from, const BAS::Point& to);
// Down to a multiple of 45 in 0..315; for angles from -3600 on.
int32_t Snap45(int32_t iDegrees);
// How far the object's attachments reach out from it, world units.
int32_t AttachReach(TOK::GameObject& object);
// x and y kept 1000 + reach inside a map of the size (z kept).
BAS::Point ClampToMapReach(const BAS::Point& pt, int32_t iReach, int32_t iMapWidth, int32_t iMapHeight);
BAS::Point ClampToMapMargin(const BAS::Point& pt, int32_t iMapWidth, int32_t iMapHeight);
// Percent from the cursor's height (-1 top .. 1 bottom) against the height
// at the press: 300 at the top edge, 100 at the press, 30 at the bottom.
float ScaleFactor(float fY, float fStartY);
// The saved scale times the factor, within the limits of "const.MaxScale".
int32_t ScaledPercent(int32_t iSaved, float fFactor);

} // namespace EDIT
