/*
 * Turns world points into a projective matrix that spreads a trapezoid around them over the square
 * shadow map. FitShadowQuad picks the trapezoid in light space, AlignShadowQuad moves and turns
 * it, and QuadToSquare maps the moved quad, so the alignment matrix must be applied before the
 * projective one. Vectors are rows: in a product the left matrix acts first. No state is kept
 * between calls.
 */
#include "GFX/Scene/gfxShadowFit.h"

#include <cmath>
#include <utility>

#include "GFX/Scene/gfxDebugRenderables.h"
#include "GFX/Scene/gfxShadowmapVars.h"

namespace GFX {

namespace {

constexpr float kNoFit = 1000000000.0f;
constexpr int kApexCandidates = 30;

struct V2 {
    float x, y;
};

V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
V2 operator*(V2 a, float f) { return {a.x * f, a.y * f}; }
float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float Length(V2 a) { return std::sqrt(Dot(a, a)); }
bool IsFinite(V2 a) { return std::isfinite(a.x) && std::isfinite(a.y); }

V2 ToLight(const D3DXVECTOR3& p, const D3DXMATRIX& m)
{
    D3DXVECTOR3 r;
    D3DXVec3TransformCoord(&r, &p, &m);
    return {r.x, r.y};
}

D3DXVECTOR3 ToWorld(V2 p, const D3DXMATRIX& inverse)
{
    const D3DXVECTOR3 light{p.x, p.y, 0.0f};
    D3DXVECTOR3 r;
    D3DXVec3TransformCoord(&r, &light, &inverse);
    return r;
}

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

void ShowFitMarkers(const D3DXMATRIX& lightView, V2 e, V2 farApex, std::span<const D3DXVECTOR3> points)
{
    D3DXMATRIX inverse;
    if (!D3DXMatrixInverse(&inverse, nullptr, &lightView)) return;
    for (const auto& [p, uColour] : {std::pair{e, 0xFFFF00FFu}, std::pair{farApex, 0xFFFF0080u}}) {
        const D3DXVECTOR3 w = ToWorld(p, inverse);
        DelayedRenderer::AddCross(w.x, w.y, w.z, uColour);
    }
    // Even indexes are the near points and odd ones the far points. FitShadowQuad has already made
    // sure that there are four.
    for (size_t i = 0; i < 4; ++i)
        DelayedRenderer::AddCross(points[i].x, points[i].y, points[i].z, i % 2 ? 0xFF00FFFFu : 0xFF00FF00u);
}

// The rows (c, s), (-s, c) of a turn about z.
D3DXMATRIX ZTurn(float c, float s)
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    m.m[0][0] = c;
    m.m[0][1] = s;
    m.m[1][0] = -s;
    m.m[1][1] = c;
    return m;
}

} // namespace

ShadowQuad FixedShadowSquare()
{
    return {{{0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}, {100.0f, 100.0f, 0.0f}, {0.0f, 100.0f, 0.0f}}};
}

// Walks the edges with q trailing p and emits a crossing before p, which keeps the outline's
// order. The output is cleared first, so it must not be the vector that points refers to.
bool ClipPolygonByPlane(std::span<const D3DXVECTOR3> points, const FrustumPlane& plane,
                        std::vector<D3DXVECTOR3>& out)
{
    out.clear();
    if (points.size() < 2) return false;
    auto distance = [&](const D3DXVECTOR3& p) { return plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d; };
    const D3DXVECTOR3* q = &points.back();
    float dq = distance(*q);
    for (const D3DXVECTOR3& p : points) {
        const float dp = distance(p);
        if (std::fabs(dp) > 0.01f && std::fabs(dq) > 0.01f && dp * dq < 0.0f) {
            // The share of the way from p to q: distances 3 and -1 give 3 / 4.
            const float t = dp / (dp - dq);
            out.push_back({p.x + (q->x - p.x) * t, p.y + (q->y - p.y) * t, p.z + (q->z - p.z) * t});
        }
        if (dp > -0.01f) out.push_back(p);
        q = &p;
        dq = dp;
    }
    return !out.empty();
}

// Tries apexes from the eye backwards, encloses the points between the two outermost lines from
// each, cuts those lines at the nearest and farthest depth along the axis, and keeps the cut whose
// width ratio is closest to the target. On a tie the apex nearer the eye stays.
ShadowQuad FitShadowQuad(const D3DXMATRIX& lightView, std::span<const D3DXVECTOR3> points, const D3DXVECTOR3& eye)
{
    if (points.size() < 4) return FixedShadowSquare();
    std::vector<V2> p(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        p[i] = ToLight(points[i], lightView);
        if (!IsFinite(p[i])) return FixedShadowSquare();
    }
    V2 e = ToLight(eye, lightView);
    const V2 axis = (p[1] + p[3]) * 0.5f - (p[0] + p[2]) * 0.5f;
    const float fAxisLength = Length(axis);
    // The negated comparison also catches NaN, which a plain <= 0 would let through.
    if (!IsFinite(e) || !(fAxisLength > 0.0f) || !std::isfinite(fAxisLength)) return FixedShadowSquare();
    const V2 a = axis * (1.0f / fAxisLength);
    const float W = Length(p[3] - p[1]);
    const V2 halfStep = a * 0.5f;
    // Only the near pair and the eye step back, half a unit, which leaves a margin before the
    // nearest ground.
    p[0] = p[0] - halfStep;
    p[2] = p[2] - halfStep;
    e = e - halfStep;

    float lo = Dot(a, p[0]), hi = lo;
    for (V2 q : p) {
        lo = std::fmin(lo, Dot(a, q));
        hi = std::fmax(hi, Dot(a, q));
    }
    const float fNear = Distance(points[0], points[2]), fFar = Distance(points[1], points[3]);
    // Taken from world distances: spans of 10 and 40 give 4. A zero span gives infinity or NaN, no
    // candidate then compares as closer, and the fixed square stays.
    const float fTarget = std::fmax(fNear, fFar) / std::fmin(fNear, fFar);
    if (g_varShowShadowmap.Get()) ShowFitMarkers(lightView, e, e - a * W, points);

    ShadowQuad quad = FixedShadowSquare();
    float best = kNoFit;
    for (int k = 0; k <= kApexCandidates; ++k) {
        const V2 Q = e - a * (static_cast<float>(k) / kApexCandidates * W);
        const float fApex = Dot(a, Q);
        // An apex beyond the nearest depth would have points behind it, and its two lines could
        // not enclose them.
        if (fApex - lo > 0.0f) continue;
        V2 l{}, r{};
        bool bEdges = false;
        for (V2 q : p) {
            const V2 v = q - Q;
            if (!(Dot(v, v) >= 0.01f)) continue;
            if (!bEdges) {
                l = r = v;
                bEdges = true;
                continue;
            }
            // The cross product's sign tells the side: l moves to a point counter-clockwise of it,
            // r to one clockwise of it.
            if (l.x * v.y - l.y * v.x > 0.0f) l = v;
            if (r.y * v.x - r.x * v.y > 0.0f) r = v;
        }
        if (!bEdges) continue;
        l = l * (1.0f / Length(l));
        r = r * (1.0f / Length(r));
        const float al = Dot(a, l), ar = Dot(a, r);
        // The divisions below need both components along the axis well away from 0.
        if ((al > -0.01f && al < 0.01f) || (ar > -0.01f && ar < 0.01f)) continue;
        // Each line is followed until its step along the axis is lo - fApex or hi - fApex. By
        // similar triangles, depths 10 and 40 ahead of the apex give a ratio of 4; an apex 10
        // further back gives 50 / 20 = 2.5.
        const V2 NL = Q + l * ((lo - fApex) / al), NR = Q + r * ((lo - fApex) / ar);
        const V2 FL = Q + l * ((hi - fApex) / al), FR = Q + r * ((hi - fApex) / ar);
        const float fNearWidth = Length(NR - NL);
        if (fNearWidth < 0.00001f) continue;
        const float ratio = Length(FR - FL) / fNearWidth;
        // Lines so near parallel that their crossings overflow make no quad.
        if (!IsFinite(NL) || !IsFinite(NR) || !IsFinite(FL) || !IsFinite(FR)) continue;
        if (std::fabs(ratio - fTarget) < std::fabs(best - fTarget)) {
            quad = {{{NL.x, NL.y, 0.0f}, {NR.x, NR.y, 0.0f}, {FR.x, FR.y, 0.0f}, {FL.x, FL.y, 0.0f}}};
            best = ratio;
            const V2 d = FR - NL, n = NR - NL;
            if (d.x * n.y - d.y * n.x > 0.0f) std::swap(quad[0], quad[1]);
        }
    }
    return quad;
}

// The turned-back vector holds the cosine and sine of the angle between the directions. For (0, 1)
// onto (1, 0) it is (0, -1), a quarter turn clockwise.
D3DXMATRIX RotationToDirection(float fBx, float fBy, float fSx, float fSy)
{
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    const float fB = std::sqrt(fBx * fBx + fBy * fBy);
    if (!(fB > 0.0f) || !std::isfinite(fB)) return identity;
    const float c = fBx / fB, s = fBy / fB;
    // v = (sx, sy) turned back by the bisector's own angle.
    const float vx = fSx * c + fSy * s, vy = fSy * c - fSx * s;
    const float fV = std::sqrt(vx * vx + vy * vy);
    if (!(fV > 0.0f) || !std::isfinite(fV)) return identity;
    return ZTurn(vx / fV, vy / fV);
}

D3DXMATRIX AlignShadowQuad(ShadowQuad& quad, float fSx, float fSy)
{
    D3DXMATRIX T;
    D3DXMatrixTranslation(&T, -quad[0].x, -quad[0].y, 0.0f);
    D3DXVECTOR3 e1{quad[1].x - quad[0].x, quad[1].y - quad[0].y, quad[1].z - quad[0].z};
    D3DXVECTOR3 e3{quad[3].x - quad[0].x, quad[3].y - quad[0].y, quad[3].z - quad[0].z};
    // Unit edges add up to their bisector; otherwise the longer one would pull it aside. Opposite
    // edges cancel, and the quad is then only moved.
    D3DXVec3Normalize(&e1, &e1);
    D3DXVec3Normalize(&e3, &e3);
    const D3DXMATRIX R = RotationToDirection(e1.x + e3.x, e1.y + e3.y, fSx, fSy);
    D3DXMATRIX A;
    D3DXMatrixMultiply(&A, &T, &R);
    for (D3DXVECTOR3& q : quad)
        D3DXVec3TransformCoord(&q, &q, &A);
    return A;
}

QuadCorner PickQuadCorner(const ShadowQuad& quad)
{
    auto score = [&](uint32_t c, uint32_t n, uint32_t m) {
        const float nx = quad[n].x - quad[c].x, ny = quad[n].y - quad[c].y;
        const float mx = quad[m].x - quad[c].x, my = quad[m].y - quad[c].y;
        // Each term is the cosine to its axis divided by the edge length, so short edges weigh
        // more: (10, 0) gives 0.1 and (20, 0) gives 0.05. The fixed square picks corner 0 with n =
        // 1, m = 3 and score 0.02.
        return nx / (nx * nx + ny * ny) + my / (mx * mx + my * my);
    };
    QuadCorner best;
    // A NaN score, as from an edge without length, beats nothing; if no corner scores, the default
    // one is returned.
    float fBest = -999.0f;
    for (uint32_t c = 0; c < 4; ++c) {
        QuadCorner corner{c, (c + 1) % 4, (c + 3) % 4};
        float fScore = score(c, corner.n, corner.m);
        const float fSwapped = score(c, corner.m, corner.n);
        if (fSwapped > fScore) {
            std::swap(corner.m, corner.n);
            fScore = fSwapped;
        }
        if (fScore > fBest) {
            best = corner;
            fBest = fScore;
        }
    }
    return best;
}

bool QuadToSquare(const ShadowQuad& quad, D3DXMATRIX& out)
{
    const QuadCorner k = PickQuadCorner(quad);
    // The unit square's corners (0, 0), (1, 0), (1, 1), (0, 1) go to these.
    const uint32_t order[4] = {k.c, k.n, (k.c + 2) % 4, k.m};
    double x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        x[i] = quad[order[i]].x;
        y[i] = quad[order[i]].y;
    }
    // The square-to-quad map as columns: (x w, y w, w) = S (u, v, 1).
    const double dx1 = x[1] - x[2], dx2 = x[3] - x[2], sx = x[0] - x[1] + x[2] - x[3];
    const double dy1 = y[1] - y[2], dy2 = y[3] - y[2], sy = y[0] - y[1] + y[2] - y[3];
    const double den = dx1 * dy2 - dx2 * dy1;
    // The two edges at the corner opposite c are parallel, so the equations for g and h have no
    // single solution.
    if (den == 0.0) return false;
    // For a parallelogram sx and sy are 0, so g and h are 0 and the map has no perspective.
    const double g = (sx * dy2 - dx2 * sy) / den, h = (dx1 * sy - sx * dy1) / den;
    const double S[3][3] = {{x[1] - x[0] + g * x[1], x[3] - x[0] + h * x[3], x[0]},
                            {y[1] - y[0] + g * y[1], y[3] - y[0] + h * y[3], y[0]},
                            {g, h, 1.0}};
    // Its inverse through the adjugate.
    double inv[3][3];
    // The cyclic indexes supply the cofactor signs. The determinant is not divided out, because a
    // projective map ignores overall scale and w rescales it below.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            inv[r][c] = S[r1][c1] * S[r2][c2] - S[r1][c2] * S[r2][c1];
        }
    // Scaled so that corner c has w = 1.
    const double w = inv[2][0] * x[0] + inv[2][1] * y[0] + inv[2][2];
    if (w == 0.0 || !std::isfinite(w)) return false;
    // Row-vector form, z passed through, then the unit square onto -1..1:
    // u'' = 2 u' - w', v'' = 2 v' - w'.
    const int kSource[3] = {0, 1, 3};
    D3DXMATRIX m;
    // Input x, y and the constant fill rows 0, 1 and 3. For the fixed square the first column
    // gives 0.02 x - 1, so 0 goes to -1 and 100 to 1.
    for (int i = 0; i < 3; ++i) {
        const int row = kSource[i];
        const double u = inv[0][i] / w, v = inv[1][i] / w, ww = inv[2][i] / w;
        m.m[row][0] = static_cast<float>(2.0 * u - ww);
        m.m[row][1] = static_cast<float>(2.0 * v - ww);
        m.m[row][3] = static_cast<float>(ww);
    }
    m.m[2][2] = 1.0f;
    // Finite doubles can still overflow as floats, so out is written only after this test.
    if (!IsFiniteMatrix(m)) return false;
    out = m;
    return true;
}

bool IsFiniteMatrix(const D3DXMATRIX& m)
{
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m.Flat()[i])) return false;
    return true;
}

} // namespace GFX
