#pragma once
// A local date and time in the 8 x 16-bit layout that file times and logs
// share: year, month (1-12), day of the week (0 is Sunday), day, hour,
// minute, second, millisecond.
#include <cstdint>
#include <ctime>

namespace BAS {

struct DateTime {
    uint16_t m_wYear = 0;
    uint16_t m_wMonth = 0;
    uint16_t m_wDayOfWeek = 0;
    uint16_t m_wDay = 0;
    uint16_t m_wHour = 0;
    uint16_t m_wMinute = 0;
    uint16_t m_wSecond = 0;
    uint16_t m_wMilliseconds = 0;
};
static_assert(sizeof(DateTime) == 16, "the record is stored and sent as 16 bytes");

DateTime GetLocalDateTime();

// The local date and time of a host time stamp.
DateTime LocalDateTimeOf(std::time_t seconds, uint32_t uMilliseconds);

// The 100-nanosecond units since 1601-01-01 of the fields, the day of the
// week ignored. False, leaving the units alone, for a field out of range
// (years 1601 to 30827, days of the month's own length).
bool DateTimeToFileTime(const DateTime& time, int64_t& iUnits);

} // namespace BAS
