/*
 * Turns one object's pose, size and colour into the four corners of a billboard quad.
 * MakeBillboardQuad scales and rotates the bounding sphere, picks the atlas cell and packs the
 * results into 16-bit fields. All four vertices carry the same centre and differ only in edge
 * vector, signed half width and cell corner, so spreading them into a quad is left to the shader.
 */
#include "GFX/UI/gfxBillboardVertex.h"

#include <algorithm>
#include <cmath>

namespace GFX {

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
// An eighth of a turn's half: the heading's view is picked around its middle.
constexpr float kViewHalfStep = 0.3927f;
constexpr int32_t kFixedOne = 8192;
constexpr int32_t kSlotsPerRow = 4;
constexpr int32_t kSlotWidth = 2048, kCellWidth = 256, kRowHeight = 512, kTexelRow = 8;

// Keeps the low 16 bits, so a value out of range wraps instead of stopping at the limit: 40000
// becomes -25536.
int16_t Low16(int64_t iValue) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(iValue))); }

int32_t Scaled(int32_t iValue, int32_t iScale) { return static_cast<int32_t>(int64_t(iValue) * iScale / 100); }

BAS::Point ScaledPoint(const BAS::Point& p, int32_t iScale)
{
    return {Scaled(p.x, iScale), Scaled(p.y, iScale), Scaled(p.z, iScale)};
}

// A percentage byte doubled to 128 for 100; bytes above 199 would carry into
// the next channel, so each channel stops at 255.
uint32_t Channel(uint32_t uColor, int iByte)
{
    return std::min<uint32_t>((uColor >> (8 * iByte) & 0xFF) * 128 / 100, 255);
}

} // namespace

void MakeBillboardQuad(const BillboardSource& s, const BAS::Point& patchOrigin, BillboardVertex (&out)[4])
{
    // The division drops part degrees: 5430 minutes become 90 degrees.
    const float fHeading = static_cast<float>(s.iHeadingMinutes / 60) * kRadiansPerDegree;
    const float fSin = std::sin(fHeading), fCos = std::cos(fHeading);
    const int32_t r = Scaled(s.iSphereRadius, s.iScale);
    const BAS::Point centre = ScaledPoint(BAS::Point::RotateAxis(s.sphereCentre, s.axis, fSin, fCos), s.iScale);
    const BAS::Point bottom = BAS::Point::RotateAxis({0, 0, -r}, s.axis, fSin, fCos);
    // The top is lowered by r / 32, which is 1/64 of the full height 2r. kTexelRow trims 8 of 512
    // from the cell, also 1/64, so the picture is not stretched.
    const BAS::Point top = BAS::Point::RotateAxis({0, 0, static_cast<int32_t>(int64_t(r) * 31 / 32)}, s.axis, fSin, fCos);

    // Squared in 64 bits, as the square of 46341 no longer fits an int32.
    const int64_t iFade = int64_t(s.iFadeDistanceMin) * s.iFadeDistanceMin / 1024;
    const int32_t iSlot = s.iSlot >= 0 && s.iSlot < kBillboardSlots ? s.iSlot : 0;
    // Slot 13 is column 1 of row 3: left 2048, top 1536.
    const int32_t iLeft = iSlot % kSlotsPerRow * kSlotWidth, iRow = iSlot / kSlotsPerRow * kRowHeight;
    const float fView = fHeading + kViewHalfStep;
    const int16_t iCos = Low16(static_cast<int64_t>(std::cos(fView) * kFixedOne));
    const int16_t iSin = Low16(static_cast<int64_t>(std::sin(fView) * kFixedOne));
    // Byte 0 goes to red and byte 2 to blue; alpha is always full.
    const uint32_t uColor = 0xFF000000u | Channel(s.uColor, 0) << 16 | Channel(s.uColor, 1) << 8 | Channel(s.uColor, 2);
    const int64_t x = int64_t(s.position.x) - patchOrigin.x + centre.x;
    const int64_t y = int64_t(s.position.y) - patchOrigin.y + centre.y;
    const int64_t z = s.position.HasZ() ? int64_t(s.position.z) + centre.z : BAS::Point::kNoZ;

    for (int i = 0; i < 4; ++i) {
        const bool bRight = i & 1, bTop = i >= 2;
        const BAS::Point& edge = bTop ? top : bottom;
        BillboardVertex& v = out[i];
        v.position[0] = Low16(x);
        v.position[1] = Low16(y);
        v.position[2] = Low16(z);
        v.position[3] = Low16(iFade);
        v.texcoord0[0] = Low16(iLeft + (bRight ? kCellWidth : 0));
        v.texcoord0[1] = Low16(iRow + (bTop ? kTexelRow : kRowHeight));
        v.texcoord0[2] = iCos;
        v.texcoord0[3] = iSin;
        v.uColor = uColor;
        v.texcoord1[0] = Low16(edge.x);
        v.texcoord1[1] = Low16(edge.y);
        v.texcoord1[2] = Low16(edge.z);
        // The signs run +, -, -, +: they swap between the bottom and top pairs, whose edge vectors
        // point opposite ways.
        v.texcoord1[3] = Low16(i == 0 || i == 3 ? r : -int64_t(r));
    }
}

} // namespace GFX
