/*
 * Folds adapter identity and build version into one 32-bit key by XOR; equal inputs give equal
 * keys, but different ones may still meet.
 */
#include "GFX/Device/reHardwareSignature.h"

namespace GFX {
namespace {

// Low byte first whatever the host's order: 01 02 03 04 gives 0x04030201.
uint32_t WordOf(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

uint32_t MakeHardwareSignature(const D3DADAPTER_IDENTIFIER9& identifier, BAS::IVersion& version)
{
    const GUID& guid = identifier.DeviceIdentifier;
    // The vendor goes to the upper half: vendor 0x10DE and device 0x0040 start as 0x10DE0040.
    uint32_t uSignature = (identifier.VendorId << 16) ^ identifier.DeviceId;
    uSignature ^= guid.Data1 ^ (uint32_t(guid.Data2) | uint32_t(guid.Data3) << 16) ^ WordOf(guid.Data4) ^
                  WordOf(guid.Data4 + 4);
    uSignature ^= static_cast<uint32_t>(version.GetMajor()) ^ static_cast<uint32_t>(version.GetMinor()) ^
                  static_cast<uint32_t>(version.GetCombined()) ^ static_cast<uint32_t>(version.GetRevision());
    return uSignature;
}

} // namespace GFX
