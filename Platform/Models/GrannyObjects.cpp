/*
 * Measures and converts objects laid out by a list of member definitions. Members lie packed in
 * list order, so an offset is the sum of the sizes before it, and a walk relies on the end member
 * to stop it. Conversion walks the destination type, finds the source member by name, and carries
 * each element through double: ReadElement widens it, WriteElement narrows it to the destination
 * kind.
 */
#include "Platform/Models/GrannyObjects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

uint32_t MemberElementSize(granny_member_type type)
{
    switch (type) {
    case GrannyReal32Member:
    case GrannyInt32Member:
        return 4;
    case GrannyUInt8Member:
    case GrannyNormalUInt8Member:
        return 1;
    case GrannyEndMember:
        break;
    }
    return 0;
}

uint64_t ObjectSize(const granny_data_type_definition* pType)
{
    // 64-bit because 0x40000000 real32 elements are 2^32 bytes, which a 32-bit sum would wrap to
    // 0.
    uint64_t size = 0;
    for (; pType->Type != GrannyEndMember; ++pType)
        size += uint64_t(MemberElementSize(pType->Type)) * pType->ArrayWidth;
    return size;
}

granny_int32 GrannyGetTotalObjectSize(const granny_data_type_definition* pType)
{
    return granny_int32(ObjectSize(pType));
}

namespace {

// Elements pass through double, which holds every value of every kind exactly.
double ReadElement(granny_member_type type, const uint8_t* p)
{
    switch (type) {
    case GrannyReal32Member: {
        // Copied bytewise because packed members need not be aligned: a real32 after three single
        // bytes starts at offset 3.
        float f;
        std::memcpy(&f, p, 4);
        return f;
    }
    case GrannyInt32Member: {
        int32_t i;
        std::memcpy(&i, p, 4);
        return i;
    }
    case GrannyUInt8Member:
        return *p;
    case GrannyNormalUInt8Member:
        return *p / 255.0;
    case GrannyEndMember:
        break;
    }
    return 0;
}

// Truncated towards zero, clamped to the kind's range; NaN becomes 0.
double TruncateInto(double v, double lowest, double highest)
{
    // fmax would turn NaN into the lowest value, -2147483648 for an int32, so NaN is caught first.
    if (!(v == v))
        return 0;
    return std::trunc(std::fmin(std::fmax(v, lowest), highest));
}

void WriteElement(granny_member_type type, double v, uint8_t* p)
{
    switch (type) {
    case GrannyReal32Member: {
        float f = float(v);
        std::memcpy(p, &f, 4);
        break;
    }
    case GrannyInt32Member: {
        int32_t i = int32_t(TruncateInto(v, -2147483648.0, 2147483647.0));
        std::memcpy(p, &i, 4);
        break;
    }
    case GrannyUInt8Member:
        *p = uint8_t(TruncateInto(v, 0, 255));
        break;
    // Half is added so that truncation rounds to nearest: 0.5 gives 128.0 and is stored as 128,
    // and a stored byte survives a read and a write unchanged.
    case GrannyNormalUInt8Member:
        *p = uint8_t(TruncateInto(v * 255.0 + 0.5, 0, 255));
        break;
    case GrannyEndMember:
        break;
    }
}

// ASCII case ignored, every byte compared: a name read from a file may hold a NUL.
bool SameName(const std::string& a, const std::string& b)
{
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The member of the type with the name, case ignored, and its offset in the object.
const granny_data_type_definition* FindMember(const granny_data_type_definition* pType, const std::string& name,
                                              uint64_t* pOffset)
{
    uint64_t offset = 0;
    for (; pType->Type != GrannyEndMember; ++pType) {
        // The first of several members with one name wins.
        if (SameName(pType->Name, name)) {
            *pOffset = offset;
            return pType;
        }
        offset += uint64_t(MemberElementSize(pType->Type)) * pType->ArrayWidth;
    }
    return nullptr;
}

} // namespace

void GrannyConvertSingleObject(const granny_data_type_definition* pSourceType, const void* pSource,
                               const granny_data_type_definition* pDestType, void* pDest)
{
    const auto* pIn = static_cast<const uint8_t*>(pSource);
    auto* pOut = static_cast<uint8_t*>(pDest);
    for (; pDestType->Type != GrannyEndMember; ++pDestType) {
        const uint32_t outSize = MemberElementSize(pDestType->Type);
        uint64_t inOffset = 0;
        const granny_data_type_definition* pFrom = FindMember(pSourceType, pDestType->Name, &inOffset);
        const uint32_t inSize = pFrom ? MemberElementSize(pFrom->Type) : 0;
        // pOut advances even where the source has nothing, so later members keep their places. A
        // width of 4 filled from a width of 3 converts three elements and stores 0 in the fourth.
        for (uint32_t i = 0; i < pDestType->ArrayWidth; ++i, pOut += outSize) {
            const double v = pFrom && i < pFrom->ArrayWidth ? ReadElement(pFrom->Type, pIn + inOffset + uint64_t(i) * inSize) : 0;
            WriteElement(pDestType->Type, v, pOut);
        }
    }
}
