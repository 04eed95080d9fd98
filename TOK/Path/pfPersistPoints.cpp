#include "TOK/Path/pfPersistPoints.h"

namespace TOK {

void PersistPoint(BAS::IPersistStream& stream, BAS::Point& point)
{
    stream.Persist(point.x);
    stream.Persist(point.y);
    stream.Persist(point.z);
}

void PersistPoints(BAS::IPersistStream& stream, PathPoints& points)
{
    int32_t iCount = static_cast<int32_t>(points.size());
    stream.Persist(iCount);
    if (stream.IsWriting()) {
        for (BAS::Point& point : points)
            PersistPoint(stream, point);
        return;
    }
    if (iCount < 0) BAS_THROW(BAS::Persist::Exception);
    points.clear();
    // No reserve from the count: the input, not its claim, bounds the list.
    for (int32_t k = 0; k < iCount; ++k) {
        BAS::Point point;
        PersistPoint(stream, point);
        points.push_back(point);
    }
}

} // namespace TOK
