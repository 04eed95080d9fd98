/*
 * Places a camera from an eye point, a look-at point and a roll, each of which can glide to a new
 * value over time. A glide stores its two ends and two clock times, and ValueAt works out the
 * value on demand, so nothing has to be stepped per frame. Update samples the base points and the
 * roll on the game clock and the offsets on the real clock, adds them and writes the resulting
 * transform to the controlled state.
 */
#include "GFX/Scene/gfxThirdPersonCam.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "BAS/Core/crMath.h"
#include "GFX/Scene/gfxVector.h"
#include "TOK/App/appGameSession.h"

namespace GFX {

namespace {

BAS::PersistRegistration s_registration(ThirdPersonCam::kPersistId,
                                        []() -> BAS::IPersistent* { return ThirdPersonCam::CreateForRead(); });

constexpr double kDegreesPerRadian = 57.29577951308232;

// A glide's end lies d after now: a long glide late in a long game would
// overflow 32 bits, so the end saturates.
int32_t GlideEnd(int32_t iNow, int32_t iDuration)
{
    // Example: 2147483000 + 1000 exceeds the 32-bit range and becomes 2147483647.
    const int64_t iEnd = int64_t(iNow) + iDuration;
    return static_cast<int32_t>(std::clamp<int64_t>(iEnd, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Needs iStart < t < iEnd, which GlidePoint::ValueAt checks first; equal times would divide by
// zero. From 0 to 1000 between 100 and 300, t = 150 gives 1000 x 50 / 200 = 250. Fractions are cut
// toward zero.
int32_t GlideCoordinate(int32_t iFrom, int32_t iTo, int32_t t, int32_t iStart, int32_t iEnd)
{
    // (to - from) x (t - start) reaches past 32 bits within seconds for a
    // few hundred metres.
    const int64_t iValue = int64_t(iFrom) + (int64_t(iTo) - iFrom) * (int64_t(t) - iStart) / (int64_t(iEnd) - iStart);
    return static_cast<int32_t>(iValue);
}

D3DXVECTOR3 SumInMetres(const BAS::Point& a, const BAS::Point& b)
{
    // Points count hundredths of a metre: 150 + 25 becomes 1.75. Adding in 64 bits keeps large
    // coordinates from wrapping.
    return {static_cast<float>(int64_t(a.x) + b.x) * 0.01f, static_cast<float>(int64_t(a.y) + b.y) * 0.01f,
            static_cast<float>(int64_t(a.z) + b.z) * 0.01f};
}

} // namespace

int32_t GlideClockNow(GlideClock clock)
{
    // Without a session both clocks stand at 0.
    if (!TOK::g_pGameSession)
        return 0;
    return clock == GlideClock::eGame ? TOK::g_pGameSession->GetGameTime()
                                      : static_cast<int32_t>(TOK::g_pGameSession->GetRealTime());
}

float GlideFloat::ValueAt(int32_t t) const
{
    // Testing the end first lets a glide of zero or negative duration show its target at once and
    // keeps the division below from a zero divisor.
    if (iEnd <= t)
        return to;
    if (iStart < t)
        return from + (to - from) * static_cast<float>(int64_t(t) - iStart) / static_cast<float>(int64_t(iEnd) - iStart);
    return from;
}

void GlideFloat::Set(float target, int32_t iDuration, int32_t iNow)
{
    // This has to come before the other fields change, since it reads the old glide. A new target
    // in mid-glide thus starts from the value now shown: halfway from 0 to 10, the new glide
    // starts at 5.
    from = ValueAt(iNow);
    to = target;
    iStart = iNow;
    iEnd = GlideEnd(iNow, iDuration);
}

void GlideFloat::Persist(BAS::IPersistStream& stream)
{
    // The order of these calls is the layout in the stream, so changing it breaks existing data.
    stream.Persist(from);
    stream.Persist(to);
    stream.Persist(iStart);
    stream.Persist(iEnd);
}

BAS::Point GlidePoint::ValueAt(int32_t t) const
{
    if (iEnd <= t)
        return to;
    if (iStart < t)
        return BAS::Point(GlideCoordinate(from.x, to.x, t, iStart, iEnd), GlideCoordinate(from.y, to.y, t, iStart, iEnd),
                          GlideCoordinate(from.z, to.z, t, iStart, iEnd));
    return from;
}

void GlidePoint::Set(const BAS::Point& target, int32_t iDuration, int32_t iNow)
{
    from = ValueAt(iNow);
    to = target;
    iStart = iNow;
    iEnd = GlideEnd(iNow, iDuration);
}

void GlidePoint::Persist(BAS::IPersistStream& stream)
{
    for (int32_t* p : {&from.x, &from.y, &from.z, &to.x, &to.y, &to.z, &iStart, &iEnd})
        stream.Persist(*p);
}

ThirdPersonCam* ThirdPersonCam::CreateForRead()
{
    // Ownership of the new camera passes to the caller.
    ThirdPersonCam* pCamera = new ThirdPersonCam;
    for (GlidePoint* p : {&pCamera->m_lookAt, &pCamera->m_eye, &pCamera->m_lookAtOffset, &pCamera->m_eyeOffset})
        p->from.z = p->to.z = BAS::Point::kNoZ;
    return pCamera;
}

void ThirdPersonCam::Persist(BAS::IPersistStream& stream)
{
    FrameController::Persist(stream);
    m_roll.Persist(stream);
    m_rollOffset.Persist(stream);
    for (GlidePoint* p : {&m_lookAt, &m_eye, &m_lookAtOffset, &m_eyeOffset})
        p->Persist(stream);
}

double ThirdPersonCam::GetYaw() const
{
    const int32_t t = GlideClockNow(GlideClock::eGame);
    const BAS::Point l = m_lookAt.ValueAt(t), e = m_eye.ValueAt(t);
    // The angle of the line from eye to look-at in the ground plane, without the offsets: a
    // look-at straight along +y from the eye gives 90 degrees.
    return BAS::Atan2(double(l.y) - e.y, double(l.x) - e.x) * kDegreesPerRadian;
}

double ThirdPersonCam::GetPitch() const
{
    const int32_t t = GlideClockNow(GlideClock::eGame);
    const BAS::Point l = m_lookAt.ValueAt(t), e = m_eye.ValueAt(t);
    const int64_t dx = int64_t(e.x) - l.x, dy = int64_t(e.y) - l.y;
    const uint64_t h = BAS::ISqrt64(static_cast<uint64_t>(dx * dx) + static_cast<uint64_t>(dy * dy));
    // Positive when the eye is above the look-at: 300 higher and 300 away gives 45 degrees.
    return BAS::Atan2(double(e.z) - l.z, double(h)) * kDegreesPerRadian;
}

void ThirdPersonCam::Update(float)
{
    if (!m_pState)
        return;
    const int32_t tGame = GlideClockNow(GlideClock::eGame), tReal = GlideClockNow(GlideClock::eReal);
    const float r = m_roll.ValueAt(tGame) * static_cast<float>(BAS::kRadiansPerDegree);
    const BAS::Point lookAtOffset = m_lookAtOffset.ValueAt(tReal), eyeOffset = m_eyeOffset.ValueAt(tReal);
    const BAS::Point lookAt = m_lookAt.ValueAt(tGame), eye = m_eye.ValueAt(tGame);
    const D3DXVECTOR3 l = SumInMetres(lookAt, lookAtOffset), e = SumInMetres(eye, eyeOffset);
    D3DXVECTOR3 f;
    const D3DXVECTOR3 toLookAt = Vec3Sub(l, e);
    D3DXVec3Normalize(&f, &toLookAt);
    const float fSin = std::sin(r), fCos = std::cos(r);
    // This is the cross product of the rolled up vector (0, sin, cos) and the view direction. With
    // no roll and a view along +x it gives (0, 1, 0).
    const D3DXVECTOR3 u{fSin * f.z - fCos * f.y, fCos * f.x, -fSin * f.x};
    // With the eye on the look-at, or the view along the rolled up, there is
    // no right axis: the camera stays as it was.
    if (u.x == 0.0f && u.y == 0.0f && u.z == 0.0f)
        return;
    D3DXVECTOR3 uNormal, v;
    // u is shorter than 1 unless the view is at right angles to the rolled up, so it is
    // normalised. The cross product of f and uNormal then has unit length by itself.
    D3DXVec3Normalize(&uNormal, &u);
    D3DXVec3Cross(&v, &f, &uNormal);
    D3DXMATRIX m;
    const D3DXVECTOR3 rows[4] = {uNormal, v, f, e};
    // The axes fill the first three rows and the eye position the fourth, as for row vectors.
    for (int i = 0; i < 4; ++i) {
        m.m[i][0] = rows[i].x;
        m.m[i][1] = rows[i].y;
        m.m[i][2] = rows[i].z;
        m.m[i][3] = i == 3 ? 1.0f : 0.0f;
    }
    *m_pState = TransformFromMatrix(m);
}

} // namespace GFX
