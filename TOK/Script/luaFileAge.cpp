#include "TOK/Script/luaFileAge.h"

#include "BAS/Core/crException.h"
#include "BAS/Files/fsFileUtil.h"

namespace {

constexpr int64_t kUnitsPerDay = int64_t{86400} * 10000000;
constexpr int32_t kLargestDayCount = static_cast<int32_t>(INT64_MAX / kUnitsPerDay);  // 10,675,199

} // namespace

bool IsOlderThanDays(int64_t iNowUnits, int64_t iCreatedUnits, int32_t iDays)
{
    if (iNowUnits < iCreatedUnits)
        return false;
    if (iDays > kLargestDayCount)
        return false;
    if (iDays < -kLargestDayCount)
        return true;
    return iNowUnits - iCreatedUnits >= iDays * kUnitsPerDay;
}

bool IsFileOlderThanDays(const char* szPath, int32_t iDays, const BAS::DateTime& now)
{
    try {
        BAS::DateTime created;
        BAS::GetPathCreationTime(szPath, created);
        int64_t iNow = 0, iCreated = 0;
        if (!BAS::DateTimeToFileTime(now, iNow) || !BAS::DateTimeToFileTime(created, iCreated))
            return true;
        return IsOlderThanDays(iNow, iCreated, iDays);
    } catch (const BAS::Exception&) {
        return true;
    }
}
