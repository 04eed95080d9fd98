#pragma once
// Numbers read from and written to data files. The files use the C forms
// whatever locale a script or a library may have set, so these never consult
// the process locale.
#include <cstdint>
#include <string>

namespace BAS {

// atoi: leading white space, one sign, decimal digits up to the first other
// character; out-of-range values clamp instead of being undefined.
int32_t AtoiC(const char* sz);
// atof in the C locale: 0 when no number starts the text.
double AtofC(const char* sz);
// sscanf with "%d,%d,..." (n fields): blanks may stand before a number but
// not before a comma, values clamp, and reading stops at the first mismatch,
// leaving the later fields as they were. Answers the fields read.
size_t ScanIntTuple(const char* sz, int32_t* aFields, size_t n);
// The same with "%f" fields, in the C locale.
size_t ScanFloatTuple(const char* sz, float* aFields, size_t n);
// printf "%.48g": every digit of the value, trailing zeros dropped.
void AppendDouble48g(std::string& strOut, double value);

} // namespace BAS
