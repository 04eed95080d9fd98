// Vertex generation of one particle operation: a pass for the box and the
// count, a pass for the quads. Pass 0 writes centre, size and rotation terms
// and leaves the corners to the shader, so camera motion between ticks needs
// no rebuild; pass 1 builds the corners here from the axis or the movement.
#include <algorithm>
#include <cmath>

#include "BAS/Core/crMath.h"
#include "GFX/Device/reDynVBStack.h"
#include "GFX/Particles/parBehavior.h"
#include "GFX/Particles/parClock.h"
#include "GFX/Particles/parEmitterRenderDesc.h"
#include "GFX/Particles/parIRenderObj.h"
#include "GFX/Particles/parParRenderObj.h"
#include "GFX/Particles/parRenderer.h"
#include "GFX/Render/reMeshEncoding.h"

namespace GFX {

namespace {

using Particles::Particle;
using Particles::ParticleState;

D3DXVECTOR3 Add(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3DXVECTOR3 Sub(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3DXVECTOR3 Scaled(const D3DXVECTOR3& a, float f) { return {a.x * f, a.y * f, a.z * f}; }

// The extent of one frame in texture units, 5000 divided by the frames on that side.
struct FrameSize {
    float du, dv;
};

struct FrameRect {
    int16_t uL, uR, vT, vB;
};

// On a 4 x 2 grid a frame is 1250 by 2500, so frame (2, 1) spans u 2500 to 3750 and v 2500 to
// 5000. A right edge is computed just as the next frame's left edge, so neighbours meet exactly.
FrameRect FrameRectOf(const Particle& p, const FrameSize& frame)
{
    const float fx = p.m_nFrameX, fy = p.m_nFrameY;
    return {TruncToLow16(fx * frame.du), TruncToLow16((fx + 1.0f) * frame.du), TruncToLow16(fy * frame.dv),
            TruncToLow16((fy + 1.0f) * frame.dv)};
}

// The emitters of a system are at most 80, so the table lives on the stack.
constexpr int32_t kMaxEmitterFrames = 80;

// Maps the box with centre c and half extent h onto -32767..32767 on each axis: with c.x = 10 and
// h.x = 4, x = 12 gives 16383.5, rounded to 16384. No component of h may be zero.
struct Quantiser {
    D3DXVECTOR3 c, h;
    void Write(int16_t* pOut, const D3DXVECTOR3& p) const
    {
        pOut[0] = RoundToLow16((p.x - c.x) * 32767.0f / h.x);
        pOut[1] = RoundToLow16((p.y - c.y) * 32767.0f / h.y);
        pOut[2] = RoundToLow16((p.z - c.z) * 32767.0f / h.z);
    }
};

// Pass 0 takes the particles without orientation flags, any other pass those with at least one.
// Counting and writing must both use this test, as the buffer is sized by the count.
bool Selected(const Particle& p, int32_t iGroup, uint8_t uPass)
{
    return p.m_nGroup == iGroup && ((p.m_uOrientFlags != 0) == (uPass != 0));
}

// Drops the fraction, 45.9 becoming 45, because the sine and cosine lookup is called with whole
// degrees.
int32_t WholeDegrees(float fAngle) { return SaturateToInt32(fAngle); }

// Keeps only the alpha of the colour; red and green are free to carry a corner code, and blue is
// 0.
uint32_t WithAlpha(uint32_t uColor, uint32_t uRed, uint32_t uGreen) { return (uColor & 0xFF000000u) | (uRed << 16) | (uGreen << 8); }

// A length within 0.00001 of zero gives the zero vector, never a NaN.
D3DXVECTOR3 Normalised(const D3DXVECTOR3& v)
{
    const float fLength = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(fLength > 0.00001f)) return {0.0f, 0.0f, 0.0f};
    return {v.x / fLength, v.y / fLength, v.z / fLength};
}

D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    D3DXVECTOR3 r;
    D3DXVec3Cross(&r, &a, &b);
    return r;
}

struct CameraBasis {
    D3DXVECTOR3 vForward, vUp;
};

CameraBasis BasisOf(const D3DXMATRIX& view, const D3DXMATRIX* pInverseWorld)
{
    // For row vectors, the third and second columns of the view matrix are the camera's forward
    // and up directions in world space. An inverse world matrix takes them on into object space,
    // where its scale has to be normalised away.
    CameraBasis basis{{view.m[0][2], view.m[1][2], view.m[2][2]}, {view.m[0][1], view.m[1][1], view.m[2][1]}};
    if (pInverseWorld) {
        D3DXVec3TransformNormal(&basis.vForward, &basis.vForward, pInverseWorld);
        D3DXVec3TransformNormal(&basis.vUp, &basis.vUp, pInverseWorld);
        basis.vForward = Normalised(basis.vForward);
        basis.vUp = Normalised(basis.vUp);
    }
    return basis;
}

struct SideAndAlong {
    D3DXVECTOR3 s, a;
};

// Facing along the axis: a side and an along vector turned about it by the angle.
SideAndAlong AxisFacing(const ParticleState& state)
{
    const D3DXVECTOR3& d = state.m_vDir;
    // The side is horizontal and at right angles to d: d = (0, 1, 0) gives t = (-1, 0, 0) and b =
    // (0, 0, 1). Near the vertical that vector shrinks towards zero, so the x axis stands in.
    const D3DXVECTOR3 t = std::fabs(std::fabs(d.z) - 1.0f) > 0.01f ? Normalised({-d.y, d.x, 0.0f})
                                                                   : D3DXVECTOR3{1.0f, 0.0f, 0.0f};
    const D3DXVECTOR3 b = Cross(d, t);
    if (state.m_fAngle == 0.0f) return {t, b};
    D3DXMATRIX turn;
    D3DXMatrixRotationAxis(&turn, &d, state.m_fAngle * 3.14159265358979f / 180.0f);
    SideAndAlong r;
    D3DXVec3TransformNormal(&r.s, &t, &turn);
    D3DXVec3TransformNormal(&r.a, &b, &turn);
    return r;
}

// With bAxis the side is at right angles to both the movement and the particle's axis. Otherwise
// the quad turns about its line of movement to face the camera.
SideAndAlong MovementFacing(const ParticleState& state, const D3DXVECTOR3& a, const CameraBasis& camera, bool bAxis)
{
    if (bAxis) return {Normalised(Cross(a, state.m_vDir)), a};
    const float fFacing = a.x * camera.vForward.x + a.y * camera.vForward.y + a.z * camera.vForward.z;
    // Movement almost along the view line leaves a cross product too short to give a steady side,
    // so the camera's up vector is used.
    if (1.0f - std::fabs(fFacing) > 0.001f) return {Normalised(Cross(a, camera.vForward)), a};
    return {camera.vUp, a};
}

struct Corners {
    D3DXVECTOR3 k[4];
};

// Goes round the quad from the corner at minus side, minus along. With p at the origin, size 2,
// side x and along z, the corners are (-1, 0, -1), (1, 0, -1), (1, 0, 1), (-1, 0, 1). The texture
// tables of pass 1 depend on this order.
Corners CornersOf(const D3DXVECTOR3& p, const SideAndAlong& v, float fSize)
{
    const D3DXVECTOR3 s = Scaled(v.s, fSize);
    const D3DXVECTOR3 a = Scaled(v.a, fSize);
    Corners c;
    c.k[0] = Sub(p, Scaled(Add(s, a), 0.5f));
    c.k[1] = Add(c.k[0], s);
    c.k[2] = Add(c.k[1], a);
    c.k[3] = Sub(c.k[2], s);
    return c;
}

void WritePass0(ParticleVertex* pOut, const Particle& p, int32_t iPhase, const Quantiser& q, const FrameSize& frame)
{
    const ParticleState& older = p.m_aState[1 - iPhase];
    const ParticleState& newer = p.m_aState[iPhase];
    const int32_t iOlderAngle = WholeDegrees(older.m_fAngle);
    const BAS::SinCosFloat olderSc = BAS::SinCosF(iOlderAngle);
    // Size and angle travel as one pair, size times cosine and size times sine, at 200 per unit:
    // size 1.5 at 0 degrees gives 300 and 0. Products past 32767, from sizes above about 163.8,
    // wrap.
    const int16_t co = TruncToLow16(older.m_fSize * olderSc.cos * 200.0f);
    const int16_t so = TruncToLow16(older.m_fSize * olderSc.sin * 200.0f);
    int16_t cn = co, sn = so;
    const int32_t iNewerAngle = WholeDegrees(newer.m_fAngle);
    // An unchanged angle and size reuse the older pair and save a second lookup.
    if (iNewerAngle != iOlderAngle || newer.m_fSize != older.m_fSize) {
        const BAS::SinCosFloat newerSc = BAS::SinCosF(iNewerAngle);
        cn = TruncToLow16(newer.m_fSize * newerSc.cos * 200.0f);
        sn = TruncToLow16(newer.m_fSize * newerSc.sin * 200.0f);
    }
    const auto [uL, uR, vT, vB] = FrameRectOf(p, frame);

    ParticleVertex v;
    q.Write(v.aiPos0, older.m_vPos);
    v.aiPos0[3] = co;
    q.Write(v.aiPos1, newer.m_vPos);
    // The fourth component of the newer position carries the older sine; the newer pair goes into
    // the last two texture fields.
    v.aiPos1[3] = so;
    v.uColor0 = newer.m_uColor;
    v.aiTex[2] = cn;
    v.aiTex[3] = sn;
    const int16_t aU[4] = {uL, uR, uR, uL};
    const int16_t aV[4] = {vB, vB, vT, vT};
    // Red marks the right side and green the top, matching the u and v tables above. The position
    // is the same centre in all four vertices, so this code is what tells the corners apart.
    const uint32_t aRed[4] = {0, 255, 255, 0};
    const uint32_t aGreen[4] = {0, 0, 255, 255};
    for (int k = 0; k < 4; ++k) {
        v.aiTex[0] = aU[k];
        v.aiTex[1] = aV[k];
        v.uColor1 = WithAlpha(older.m_uColor, aRed[k], aGreen[k]);
        // Each vertex is built in a local and stored whole, so the locked buffer is written and
        // never read back.
        pOut[k] = v;
    }
}

// One camera for each of the two states, so each set of corners faces the view of its own tick.
struct Pass1Context {
    CameraBasis olderCamera, newerCamera;
};

void WritePass1(ParticleVertex* pOut, const Particle& p, int32_t iPhase, const Quantiser& q, const FrameSize& frame,
                const Pass1Context& context)
{
    const ParticleState& older = p.m_aState[1 - iPhase];
    const ParticleState& newer = p.m_aState[iPhase];
    SideAndAlong olderVectors, newerVectors;
    if (p.m_uOrientFlags & Particles::kOrientAlongMovement) {
        D3DXVECTOR3 aOld = Normalised(older.m_vVel);
        D3DXVECTOR3 aNew = Normalised(newer.m_vVel);
        const bool bOldZero = aOld.x == 0.0f && aOld.y == 0.0f && aOld.z == 0.0f;
        const bool bNewZero = aNew.x == 0.0f && aNew.y == 0.0f && aNew.z == 0.0f;
        // A state at rest borrows the other's direction, so a particle that starts or stops keeps
        // its facing between the ticks. If both are at rest the vectors stay zero and the quad
        // shrinks to a point.
        if (bOldZero)
            aOld = aNew;
        else if (bNewZero)
            aNew = aOld;
        const bool bAxis = (p.m_uOrientFlags & Particles::kOrientAlongAxis) != 0;
        olderVectors = MovementFacing(older, aOld, context.olderCamera, bAxis);
        newerVectors = MovementFacing(newer, aNew, context.newerCamera, bAxis);
    } else {
        olderVectors = AxisFacing(older);
        newerVectors = AxisFacing(newer);
    }
    const Corners olderCorners = CornersOf(older.m_vPos, olderVectors, older.m_fSize);
    const Corners newerCorners = CornersOf(newer.m_vPos, newerVectors, newer.m_fSize);

    const auto [uL, uR, vT, vB] = FrameRectOf(p, frame);
    const D3DXVECTOR3& axis = older.m_vDir;
    // The second colour holds the packed axis here, taken from the older state for both ends. The
    // older alpha therefore moves to the last texture field, as 0 to 255.
    const uint32_t uAxis = PackNormalToColor(axis.x, axis.y, axis.z) & 0x00FFFFFFu;

    ParticleVertex v;
    v.aiPos0[3] = kOrientedPositionW;
    v.aiPos1[3] = kOrientedPositionW;
    v.uColor0 = newer.m_uColor;
    v.aiTex[2] = 0;
    v.aiTex[3] = static_cast<int16_t>(older.m_uColor >> 24);
    v.uColor1 = uAxis;
    // Corner 0 takes the right edge of the frame here, where in pass 0 it takes the left.
    const int16_t aU[4] = {uR, uL, uL, uR};
    const int16_t aV[4] = {vB, vB, vT, vT};
    for (int k = 0; k < 4; ++k) {
        q.Write(v.aiPos0, olderCorners.k[k]);
        q.Write(v.aiPos1, newerCorners.k[k]);
        v.aiTex[0] = aU[k];
        v.aiTex[1] = aV[k];
        pOut[k] = v;
    }
}

void GrowBox(D3DXVECTOR3& vMin, D3DXVECTOR3& vMax, const D3DXVECTOR3& p)
{
    // The box is the first argument on purpose: a NaN in p compares false, and the existing bound
    // stays.
    vMin.x = std::min(vMin.x, p.x);
    vMin.y = std::min(vMin.y, p.y);
    vMin.z = std::min(vMin.z, p.z);
    vMax.x = std::max(vMax.x, p.x);
    vMax.y = std::max(vMax.y, p.y);
    vMax.z = std::max(vMax.z, p.z);
}

// The box in the object's space; a world matrix without an inverse keeps it in world space.
void BoundsInObjectSpace(const D3DXVECTOR3& vMin, const D3DXVECTOR3& vMax, const D3DXMATRIX& world, float* pBounds)
{
    D3DXMATRIX inverse;
    if (!D3DXMatrixInverse(&inverse, nullptr, &world)) {
        pBounds[0] = vMin.x, pBounds[1] = vMin.y, pBounds[2] = vMin.z;
        pBounds[3] = vMax.x, pBounds[4] = vMax.y, pBounds[5] = vMax.z;
        return;
    }
    D3DXVECTOR3 lo, hi;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the larger x, y and z, so i = 5 is max x, min y, max z. All
        // eight corners are needed, since after a rotation any of them can be the extreme one.
        const D3DXVECTOR3 corner{i & 1 ? vMax.x : vMin.x, i & 2 ? vMax.y : vMin.y, i & 4 ? vMax.z : vMin.z};
        D3DXVECTOR3 r;
        D3DXVec3TransformCoord(&r, &corner, &inverse);
        if (i == 0) lo = hi = r;
        GrowBox(lo, hi, r);
    }
    pBounds[0] = lo.x, pBounds[1] = lo.y, pBounds[2] = lo.z;
    pBounds[3] = hi.x, pBounds[4] = hi.y, pBounds[5] = hi.z;
}

} // namespace

void GenerateOperationVertices(ParRenderObj::ParRenderOp& op, const D3DXMATRIX& world, const ParticleSortEntry* pOrder,
                               int32_t iOrderCount)
{
    // Bounds and count are cleared first, so each early return leaves an operation with no
    // particles instead of the last run's values.
    std::fill(std::begin(op.m_afBounds), std::end(op.m_afBounds), 0.0f);
    op.m_iParticleCount = 0;
    Particles::IRenderObj& system = *op.m_pSystem;
    const std::vector<Particle>& particles = system.GetParticles();
    if (particles.empty() || !g_pParRenderer || g_pParRenderer->GetBudget() <= 0) return;
    const int32_t iPhase = system.GetPhase() & 1;

    int32_t n = 0;
    D3DXVECTOR3 vMin, vMax;
    float fLargestSize = 0.0f;
    for (const Particle& p : particles) {
        if (!Selected(p, op.m_iGroup, op.m_uPass)) continue;
        const ParticleState& older = p.m_aState[1 - iPhase];
        const ParticleState& newer = p.m_aState[iPhase];
        // The first selected particle seeds the box; starting from a fixed point would stretch the
        // box to include that point.
        if (n++ == 0) vMin = vMax = older.m_vPos;
        GrowBox(vMin, vMax, older.m_vPos);
        GrowBox(vMin, vMax, newer.m_vPos);
        fLargestSize = n == 1 ? newer.m_fSize : std::max(fLargestSize, newer.m_fSize);
    }
    if (n == 0) return;
    // 0.75 of the size is just above the half diagonal of a square quad, 0.707 of its side. The
    // added 1 keeps the box from being flat, so a lone particle of size 0 still gets a half extent
    // of 1 to divide by.
    const float fMargin = fLargestSize * 0.75f + 1.0f;
    const D3DXVECTOR3 vMargin{fMargin, fMargin, fMargin};
    vMin = Sub(vMin, vMargin);
    vMax = Add(vMax, vMargin);
    op.m_iParticleCount = n;
    op.m_vQuantCentre = Scaled(Add(vMin, vMax), 0.5f);
    op.m_vQuantHalf = Sub(vMax, op.m_vQuantCentre);
    // Global particles have world positions, so their box is taken back to object space; local
    // ones are there already.
    if (op.m_bGlobal) {
        BoundsInObjectSpace(vMin, vMax, world, op.m_afBounds);
    } else {
        op.m_afBounds[0] = vMin.x, op.m_afBounds[1] = vMin.y, op.m_afBounds[2] = vMin.z;
        op.m_afBounds[3] = vMax.x, op.m_afBounds[4] = vMax.y, op.m_afBounds[5] = vMax.z;
    }

    IDynVbStack* pStack = g_pParRenderer->GetVertexStack();
    if (!pStack || !pStack->Alloc(op.m_vertices, 4 * static_cast<uint32_t>(n), sizeof(ParticleVertex), 0)) {
        op.m_iParticleCount = 0;
        return;
    }
    // No-overwrite promises the driver that vertices still in use are left alone, which no longer
    // holds once the stack has started over, so that lock discards instead. The flag must be read
    // before it is cleared.
    const uint32_t uMode = pStack->IsRestarted() ? kLockDiscard : kLockNoOverwrite;
    pStack->ClearRestarted();
    auto* pOut = static_cast<ParticleVertex*>(op.m_vertices.Lock(0, 4 * static_cast<uint32_t>(n), uMode));
    if (!pOut) {
        // The range was already allocated, so a failed lock has to give it back as well as clear
        // the count.
        op.m_vertices.Free();
        op.m_iParticleCount = 0;
        return;
    }

    FrameSize frames[kMaxEmitterFrames];
    const int32_t iBehaviors = std::min(system.GetBehaviorCount(), kMaxEmitterFrames);
    for (int32_t i = 0; i < iBehaviors; ++i) {
        const Particles::EmitterRenderDesc* pDesc = system.GetBehavior(i)->GetRenderDesc();
        // At least one frame per side, so the division below never meets zero; a behaviour without
        // a description gets the whole texture.
        const int32_t fx = pDesc ? std::max(pDesc->m_iFramesX, 1) : 1;
        const int32_t fy = pDesc ? std::max(pDesc->m_iFramesY, 1) : 1;
        frames[i] = {kParticleTexUnit / static_cast<float>(fx), kParticleTexUnit / static_cast<float>(fy)};
    }
    const FrameSize wholeTexture{kParticleTexUnit, kParticleTexUnit};

    Pass1Context context;
    if (op.m_uPass == 1) {
        D3DXMATRIX inverse;
        // Local particles keep their axes and velocities in object space, so the cameras must be
        // brought there too. If the world matrix has no inverse, the cameras stay in world space.
        const bool bLocal = !op.m_bGlobal && D3DXMatrixInverse(&inverse, nullptr, &world);
        context.olderCamera = BasisOf(Particles::GetPrevTickViewMatrix(), bLocal ? &inverse : nullptr);
        context.newerCamera = BasisOf(Particles::GetTickViewMatrix(), bLocal ? &inverse : nullptr);
    }
    const Quantiser q{op.m_vQuantCentre, op.m_vQuantHalf};
    const int32_t iVisits = pOrder ? iOrderCount : static_cast<int32_t>(particles.size());
    int32_t iWritten = 0;
    // Stopping at n keeps the writes inside the 4 * n locked vertices even if the order repeats an
    // index. The count stays n, so the order should name each selected particle once, with indices
    // into this same list.
    for (int32_t i = 0; i < iVisits && iWritten < n; ++i) {
        const Particle& p = particles[static_cast<size_t>(pOrder ? pOrder[i].iIndex : i)];
        if (!Selected(p, op.m_iGroup, op.m_uPass)) continue;
        const FrameSize& frame = p.m_nEmitter >= 0 && p.m_nEmitter < iBehaviors ? frames[p.m_nEmitter] : wholeTexture;
        if (op.m_uPass == 0)
            WritePass0(pOut + 4 * iWritten, p, iPhase, q, frame);
        else
            WritePass1(pOut + 4 * iWritten, p, iPhase, q, frame, context);
        ++iWritten;
    }
    // Unlock reports its own failure with the call's text.
    op.m_vertices.Unlock();
}

} // namespace GFX
