#pragma once
// Number scans of script and console text with the rules of the C "%d", "%x"
// and "%f" conversions: leading blanks and a sign are taken, the number ends
// at the first byte that cannot continue it and the rest is ignored. Each
// answers whether one value was read. Integers saturate to 32 bits as the
// script core's own reading does, hexadecimal as an unsigned 32-bit value
// (so "0xFFFFFFFF" is -1); nothing depends on the locale.
#include <cstdint>

namespace TOK {

bool ScanDecimalInt(const char* szText, int32_t& iOut);
// An optional "0x" or "0X" follows the sign.
bool ScanHexInt(const char* szText, int32_t& iOut);
// Decimal or "0x" hexadecimal floating point, "inf", "infinity" and "nan" in
// any case; values beyond the float range become infinities or zeros.
bool ScanFloat(const char* szText, float& fOut);

} // namespace TOK
