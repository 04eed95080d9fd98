#pragma once
// The file-age test of scripts: whether a file was created at least a
// number of whole days before now, both in local time. A creation time that
// cannot be read (no such file, a file in a pack, a record of another size)
// counts as old enough.
#include <cstdint>

#include "BAS/Core/crDateTime.h"

bool IsFileOlderThanDays(const char* szPath, int32_t iDays, const BAS::DateTime& now);

// False when created lies after now; day counts beyond the 64-bit range of
// 100-nanosecond units saturate.
bool IsOlderThanDays(int64_t iNowUnits, int64_t iCreatedUnits, int32_t iDays);
