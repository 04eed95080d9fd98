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
// printf "%.48g": every digit of the value, trailing zeros dropped.
void AppendDouble48g(std::string& strOut, double value);

} // namespace BAS
