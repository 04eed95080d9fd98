/*
 * Turns host time stamps into local calendar fields, and calendar fields into a linear count of
 * 100-nanosecond units. The current time is read once and passed through the same conversion as
 * any other time stamp. The opposite direction checks every field it uses before doing arithmetic,
 * and applies no time zone: the units count the fields as they stand.
 */
#include "BAS/Core/crDateTime.h"

#include <chrono>

namespace BAS {

DateTime LocalDateTimeOf(std::time_t seconds, uint32_t uMilliseconds)
{
    std::tm local{};
    // A time stamp the library cannot convert gives a record of zeros, whose month 0
    // DateTimeToFileTime then refuses.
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

namespace {

bool IsLeapYear(int iYear) { return (iYear % 4 == 0 && iYear % 100 != 0) || iYear % 400 == 0; }

int DaysInMonth(int iYear, int iMonth)
{
    static constexpr int s_days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return iMonth == 2 && IsLeapYear(iYear) ? 29 : s_days[iMonth - 1];
}

// Days from 1601-01-01 to the date; the Gregorian cycle restarts in 1601.
int64_t DaysSince1601(int iYear, int iMonth, int iDay)
{
    const int64_t y = iYear - 1601;
    // y counts the full years before the date. For 1605 it is 4, giving 1460 + 1 = 1461 days, the
    // extra one from leap year 1604.
    int64_t iDays = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < iMonth; ++m)
        iDays += DaysInMonth(iYear, m);
    return iDays + iDay - 1;
}

} // namespace

bool DateTimeToFileTime(const DateTime& time, int64_t& iUnits)
{
    // The month is tested before DaysInMonth is called, because that function uses it as a table
    // index without a check.
    if (time.m_wYear < 1601 || time.m_wYear > 30827 || time.m_wMonth < 1 || time.m_wMonth > 12 || time.m_wDay < 1 ||
        time.m_wDay > DaysInMonth(time.m_wYear, time.m_wMonth) || time.m_wHour > 23 || time.m_wMinute > 59 ||
        time.m_wSecond > 59 || time.m_wMilliseconds > 999)
        return false;
    const int64_t iSeconds = DaysSince1601(time.m_wYear, time.m_wMonth, time.m_wDay) * 86400 + time.m_wHour * 3600 +
                             time.m_wMinute * 60 + time.m_wSecond;
    iUnits = (iSeconds * 1000 + time.m_wMilliseconds) * 10000;
    return true;
}

DateTime GetLocalDateTime()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // The remainder is negative for a clock before 1970, so it is moved up into 0 to 999.
    return LocalDateTimeOf(system_clock::to_time_t(now), uint32_t(ms < 0 ? ms + 1000 : ms));
}

} // namespace BAS
