#pragma once
// Points and point lists in the layouts of the path classes: a point is x, y
// and z as 32-bit values; a list is its count followed by its points.
#include "BAS/Files/psPersistStream.h"
#include "TOK/Path/pfPath.h"

namespace TOK {

void PersistPoint(BAS::IPersistStream& stream, BAS::Point& point);
// Reading empties the list first and takes only the points the input holds:
// a negative count or one beyond the input throws Persist::Exception.
void PersistPoints(BAS::IPersistStream& stream, PathPoints& points);

} // namespace TOK
