/*
 * Splits a time in seconds into local calendar fields, and does so for the current moment from a
 * single clock reading, so that seconds and milliseconds come from the same instant.
 */
#include "BAS/crDateTime.h"

#include <chrono>

namespace BAS {

DateTime LocalDateTimeOf(std::time_t seconds, uint32_t uMilliseconds)
{
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return DateTime{};
    DateTime dt;
    dt.m_wYear = uint16_t(local.tm_year + 1900);
    dt.m_wMonth = uint16_t(local.tm_mon + 1);
    dt.m_wDayOfWeek = uint16_t(local.tm_wday);
    dt.m_wDay = uint16_t(local.tm_mday);
    dt.m_wHour = uint16_t(local.tm_hour);
    dt.m_wMinute = uint16_t(local.tm_min);
    // A leap second shows as the last second of its minute.
    dt.m_wSecond = uint16_t(local.tm_sec > 59 ? 59 : local.tm_sec);
    dt.m_wMilliseconds = uint16_t(uMilliseconds % 1000);
    return dt;
}

DateTime GetLocalDateTime()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // Before the epoch the remainder is negative; -250 becomes 750, which keeps the field within 0
    // to 999.
    return LocalDateTimeOf(system_clock::to_time_t(now), uint32_t(ms < 0 ? ms + 1000 : ms));
}

} // namespace BAS
