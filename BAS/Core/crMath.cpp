// Integer roots, table trigonometry and series functions. The tables are the
// engine's own values (the cosine column is not round(4096 cos)), so results
// match bit for bit wherever the engine used them.
#include "BAS/Core/crMath.h"

#include <array>
#include <cmath>
#include <cstring>

#include "BAS/Core/crIntWrap.h"

namespace BAS {

// Indexed by whole degrees from 0 to 90, with 4096 standing for 1.0; other angles are folded onto
// this quarter. IAsin searches the sine column by halving, so it must stay ascending. The cosine
// column cannot be replaced by the mirrored sines: cos 52 is 2521 while sin 38 is 2522.
const SinCosFixed g_SinCosTable[91] = {
    {0, 4096}, {71, 4095}, {143, 4093}, {214, 4090}, {286, 4086}, {357, 4080}, {428, 4073}, {499, 4065},
    {570, 4056}, {641, 4045}, {711, 4033}, {782, 4020}, {852, 4006}, {921, 3991}, {991, 3974}, {1060, 3956},
    {1129, 3937}, {1198, 3916}, {1266, 3895}, {1334, 3872}, {1401, 3848}, {1468, 3823}, {1534, 3797}, {1600, 3770},
    {1666, 3741}, {1731, 3712}, {1796, 3681}, {1860, 3649}, {1923, 3616}, {1986, 3582}, {2048, 3547}, {2110, 3510},
    {2171, 3473}, {2231, 3435}, {2290, 3396}, {2349, 3355}, {2408, 3313}, {2465, 3271}, {2522, 3227}, {2578, 3182},
    {2633, 3137}, {2687, 3091}, {2741, 3043}, {2793, 2996}, {2845, 2946}, {2896, 2896}, {2946, 2845}, {2996, 2793},
    {3044, 2740}, {3091, 2687}, {3138, 2632}, {3183, 2577}, {3228, 2521}, {3271, 2465}, {3314, 2407}, {3355, 2349},
    {3396, 2290}, {3435, 2231}, {3474, 2169}, {3511, 2109}, {3547, 2048}, {3582, 1986}, {3617, 1922}, {3650, 1858},
    {3681, 1796}, {3712, 1731}, {3742, 1665}, {3770, 1601}, {3798, 1533}, {3824, 1467}, {3849, 1400}, {3873, 1333},
    {3896, 1264}, {3917, 1197}, {3937, 1130}, {3956, 1061}, {3974, 992}, {3991, 921}, {4006, 853}, {4021, 780},
    {4034, 709}, {4046, 638}, {4056, 571}, {4065, 502}, {4074, 423}, {4080, 361}, {4086, 286}, {4090, 221},
    {4094, 127}, {4095, 90}, {4096, 0},
};

// Six decimals each; cos 63 and cos 88 are the two values that break the rule.
const SinCosFloat g_SinCosTableF[91] = {
    {0.0f, 1.0f}, {0.017452f, 0.999848f}, {0.034899f, 0.999391f}, {0.052336f, 0.99863f}, {0.069756f, 0.997564f},
    {0.087156f, 0.996195f}, {0.104528f, 0.994522f}, {0.121869f, 0.992546f}, {0.139173f, 0.990268f}, {0.156434f, 0.987688f},
    {0.173648f, 0.984808f}, {0.190809f, 0.981627f}, {0.207912f, 0.978148f}, {0.224951f, 0.97437f}, {0.241922f, 0.970296f},
    {0.258819f, 0.965926f}, {0.275637f, 0.961262f}, {0.292372f, 0.956305f}, {0.309017f, 0.951057f}, {0.325568f, 0.945519f},
    {0.34202f, 0.939693f}, {0.358368f, 0.93358f}, {0.374607f, 0.927184f}, {0.390731f, 0.920505f}, {0.406737f, 0.913545f},
    {0.422618f, 0.906308f}, {0.438371f, 0.898794f}, {0.45399f, 0.891007f}, {0.469472f, 0.882948f}, {0.48481f, 0.87462f},
    {0.5f, 0.866025f}, {0.515038f, 0.857167f}, {0.529919f, 0.848048f}, {0.544639f, 0.838671f}, {0.559193f, 0.829038f},
    {0.573576f, 0.819152f}, {0.587785f, 0.809017f}, {0.601815f, 0.798636f}, {0.615661f, 0.788011f}, {0.62932f, 0.777146f},
    {0.642788f, 0.766044f}, {0.656059f, 0.75471f}, {0.669131f, 0.743145f}, {0.681998f, 0.731354f}, {0.694658f, 0.71934f},
    {0.707107f, 0.707107f}, {0.71934f, 0.694658f}, {0.731354f, 0.681998f}, {0.743145f, 0.669131f}, {0.75471f, 0.656059f},
    {0.766044f, 0.642788f}, {0.777146f, 0.62932f}, {0.788011f, 0.615661f}, {0.798636f, 0.601815f}, {0.809017f, 0.587785f},
    {0.819152f, 0.573576f}, {0.829038f, 0.559193f}, {0.838671f, 0.544639f}, {0.848048f, 0.529919f}, {0.857167f, 0.515038f},
    {0.866025f, 0.5f}, {0.87462f, 0.48481f}, {0.882948f, 0.469472f}, {0.891007f, 0.453991f}, {0.898794f, 0.438371f},
    {0.906308f, 0.422618f}, {0.913545f, 0.406737f}, {0.920505f, 0.390731f}, {0.927184f, 0.374607f}, {0.93358f, 0.358368f},
    {0.939693f, 0.34202f}, {0.945519f, 0.325568f}, {0.951057f, 0.309017f}, {0.956305f, 0.292372f}, {0.961262f, 0.275637f},
    {0.965926f, 0.258819f}, {0.970296f, 0.241922f}, {0.97437f, 0.224951f}, {0.978148f, 0.207912f}, {0.981627f, 0.190809f},
    {0.984808f, 0.173648f}, {0.987688f, 0.156434f}, {0.990268f, 0.139173f}, {0.992546f, 0.121869f}, {0.994522f, 0.104528f},
    {0.996195f, 0.087156f}, {0.997564f, 0.069756f}, {0.99863f, 0.052336f}, {0.999391f, 0.0349f}, {0.999848f, 0.017452f},
    {1.0f, 0.0f},
};

// Halving and negating the exponent through the bit pattern gives a first guess, and one Newton
// step brings it to within about 0.2 percent. x should be positive. Zero yields a large finite
// number, near 2e19, rather than infinity.
float FastInvSqrt(float x)
{
    int32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits = Sub32(0x5F375A86, bits >> 1);
    float y;
    std::memcpy(&y, &bits, sizeof y);
    return y * (1.5f - 0.5f * x * y * y);
}

double FloatSqrt(float x) { return std::sqrt(static_cast<double>(x)); }
double FloatAbs(float x) { return std::fabs(static_cast<double>(x)); }
float FloatSin(float radians) { return std::sin(radians); }
float FloatCos(float radians) { return std::cos(radians); }

// Rounds down: 15 gives 3 and 16 gives 4. r has 64 bits because for the largest inputs (r + 1)
// squared is 65536 * 65536, which would wrap to 0 in 32 bits and keep the second loop running.
uint32_t ISqrt(uint32_t x)
{
    // A double holds every 32-bit value and its root exactly enough; the
    // correction only guards the last step.
    uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<double>(x)));
    while (r * r > x) --r;
    while ((r + 1) * (r + 1) <= x) ++r;
    return static_cast<uint32_t>(r);
}

// Drops pairs of low bits until 32 remain, then shifts the root back by half as many. Exact below
// 2^32; above that the low n bits of the result are zero, so 2^34 - 1 gives 65535 << 1 = 131070,
// where the exact floor is 131071.
uint64_t ISqrt64(uint64_t x)
{
    unsigned n = 0;
    while ((x >> (2 * n)) > 0xFFFFFFFFull) ++n;
    return uint64_t{ISqrt(static_cast<uint32_t>(x >> (2 * n)))} << n;
}

namespace {

// The remainder keeps the sign of its left operand, so -30 stays -30 and has to be lifted to 330.
int32_t ReduceDegrees(int32_t degrees)
{
    int32_t a = degrees % 360;
    return a < 0 ? a + 360 : a;
}

} // namespace

// The second half turn is the first one negated, and within a half turn the sine is symmetric
// about 90. So 210 becomes 30 with a minus sign, giving -2048.
int32_t ISin(int32_t degrees)
{
    int32_t a = ReduceDegrees(degrees);
    int32_t sign = 1;
    if (a >= 180) {
        sign = -1;
        a -= 180;
    }
    return sign * g_SinCosTable[a <= 90 ? a : 180 - a].sin;
}

namespace {

// Shared by the integer and the float table: reduce, fold, pick the entry.
template <typename Entry>
Entry TableSinCos(const Entry* table, int32_t degrees)
{
    int32_t a = ReduceDegrees(degrees);
    bool negate = false;
    if (a >= 180) {
        negate = true;
        a -= 180;
    }
    Entry e = table[a <= 90 ? a : 180 - a];
    // The cosine changes sign past 90, before the half-turn negation is applied to both. For 300,
    // a is 120 and entry 60 is used: the cosine flips twice and the result is {-3547, 2048}. In
    // the float table, 180 degrees gives a sine of -0.0.
    if (a > 90) e.cos = -e.cos;
    if (negate) {
        e.sin = -e.sin;
        e.cos = -e.cos;
    }
    return e;
}

} // namespace

SinCosFixed ISinCos(int32_t degrees) { return TableSinCos(g_SinCosTable, degrees); }
SinCosFloat SinCosF(int32_t degrees) { return TableSinCos(g_SinCosTableF, degrees); }

// Returns the nearest whole degree. Inputs beyond 4096 in either direction give 90 or -90. The
// magnitude is held in 64 bits because the smallest int32_t has no positive counterpart.
int32_t IAsin(int32_t v4096)
{
    const int64_t target = v4096 < 0 ? -int64_t{v4096} : v4096;
    int32_t angle = 90;
    if (target < 4096) {
        // Entries below lo are smaller than the target and entry hi is not; the last sine, 4096,
        // exceeds any target that gets here, so an answer exists.
        int32_t lo = 0, hi = 90;  // first entry whose sine is not below the target
        while (lo < hi) {
            const int32_t mid = (lo + hi) / 2;
            if (g_SinCosTable[mid].sin < target) lo = mid + 1;
            else hi = mid;
        }
        angle = lo;
        // The neighbour below wins only when strictly closer. For 100 the search stops at 143 (2
        // degrees), but 71 is 29 away against 43, so the answer is 1. A tie, as with 107, keeps
        // the upper degree.
        if (g_SinCosTable[lo].sin != target && lo > 0 &&
            target - g_SinCosTable[lo - 1].sin < g_SinCosTable[lo].sin - target)
            angle = lo - 1;
    }
    return v4096 <= 0 ? -angle : angle;
}

namespace {

constexpr int kAtanTerms = 20;

// Taylor coefficients of atan about 0 and about 1. About 1 they come from
// 1/(1+x^2) = sum a_j h^j with (2 + 2h + h^2) sum a_j h^j = 1, all dyadic, so the
// only rounding is the final division by k.
struct AtanSeries {
    // Even coefficients stay 0, as atan is odd: the series starts 1, 0, -1/3, 0, 1/5.
    std::array<double, kAtanTerms> at0{};
    std::array<double, kAtanTerms> at1{};
    constexpr AtanSeries()
    {
        for (int k = 1; k < kAtanTerms; k += 2) at0[k] = ((k / 2) % 2 ? -1.0 : 1.0) / k;
        std::array<double, kAtanTerms> a{};
        a[0] = 0.5;
        a[1] = -0.5;
        // The first values are 0.5, -0.5, 0.25, 0. Integrating term by term divides a[k - 1] by k,
        // so at1[3] is 0.25 / 3.
        for (int j = 2; j < kAtanTerms; ++j) a[j] = -(2 * a[j - 1] + a[j - 2]) / 2;
        at1[0] = 0.7853981633974483;
        for (int k = 1; k < kAtanTerms; ++k) at1[k] = a[k - 1] / k;
    }
};

constexpr AtanSeries kAtan;

} // namespace

double Atan(double x)
{
    if (x < 0) return -Atan(-x);
    if (x > 1) return kHalfPi - Atan(1 / x);
    const bool nearOne = !(x < 0.5);
    const auto& c = nearOne ? kAtan.at1 : kAtan.at0;
    const double h = nearOne ? x - 1 : x;
    double sum = 0, power = 1;
    for (int k = 0; k < kAtanTerms; ++k) {
        sum += c[k] * power;
        power *= h;
    }
    return sum;
}

double Atan2(double y, double x)
{
    const double ax = std::fabs(x), ay = std::fabs(y);
    // Also keeps 0 / 0 out of the division below, since at least one magnitude is above zero
    // afterwards.
    if (ax < 1e-8 && ay < 1e-8) return 0;
    // The smaller magnitude is divided by the larger, so the quotient stays within 1. For y = 1, x
    // = -1, r is a quarter of pi and the result is kPi - r, three quarters of pi. A y of -0.0
    // counts as positive here.
    const double r = ax <= ay ? kHalfPi - Atan(ax / ay) : Atan(ay / ax);
    double angle;
    if (x >= 0) angle = y < 0 ? -r : r;
    else angle = y >= 0 ? kPi - r : r - kPi;
    if (angle < -kPi) return -kPi;
    if (angle > kPi) return kPi;
    return angle;
}

// The ends are answered first: at 1 or -1 the divisor would be zero, and beyond them the root
// would be NaN.
double Asin(double x)
{
    if (x <= -1) return -kHalfPi;
    if (x >= 1) return kHalfPi;
    return Atan(x / std::sqrt(1 - x * x));
}

namespace {

Vector3f Sub(const Vector3f& a, const Vector3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3f Add(const Vector3f& a, const Vector3f& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3f Scale(const Vector3f& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace

// The normal follows the winding: (0,0,0), (1,0,0), (0,1,0) give (0,0,1), and swapping two points
// flips it. Three points on one line make a zero cross product and a NaN normal, which the range
// test in IntersectSegmentTriangle rejects.
Plane PlaneFromPoints(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    const Vector3f n = Cross(Sub(a, b), Sub(a, c));
    return {a, Scale(n, 1.0f / std::sqrt(Dot(n, n)))};
}

// Expects p in the triangle's plane. Seen from an inner point, the three corner pairs turn the
// same way, so their cross products agree in direction. A zero product passes, so points on an
// edge count as inside, and either winding works.
bool PointInTriangleF(const Vector3f& p, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    const Vector3f A = Sub(a, p), B = Sub(b, p), C = Sub(c, p);
    const Vector3f n = Cross(B, C);
    return !(Dot(Cross(C, A), n) < 0 || Dot(Cross(A, B), n) < 0);
}

bool IntersectSegmentTriangle(const Vector3f& s0, const Vector3f& s1, const Vector3f& a, const Vector3f& b,
                              const Vector3f& c, Vector3f& out)
{
    const Plane plane = PlaneFromPoints(a, b, c);
    const Vector3f dir = Sub(s1, s0);
    // A fraction of the segment, 0 at s0 and 1 at s1: from height 2 to -2 through a triangle at
    // height 0, it is -2 / -4 = 0.5. out is written only on a hit.
    const float t = (Dot(plane.normal, a) - Dot(plane.normal, s0)) / Dot(plane.normal, dir);
    if (!(t >= 0 && t <= 1)) return false;  // NaN too: a segment parallel to the plane
    const Vector3f x = Add(s0, Scale(dir, t));
    if (!PointInTriangleF(x, a, b, c)) return false;
    out = x;
    return true;
}

// Returns 1 when the origin is inside or on the sphere, 0 when the ray hits, 2 when it just
// touches and -1 when it misses. a, b and c are the coefficients of the quadratic in the distance
// along dir; where dir is not of unit length, disc scales with its squared length while kEps stays
// fixed.
int RaySphereTest(const Vector3f& centre, float radius, const Vector3f& dir, const Vector3f& origin)
{
    constexpr float kEps = 0.001f;
    const Vector3f v = Sub(origin, centre);
    const float c = Dot(v, v) - radius * radius;
    const float b = 2 * Dot(dir, v);
    const float a = Dot(dir, dir);
    const float disc = b * b - 4 * a * c;
    if (c < kEps) return 1;
    if (disc > kEps) {
        // b is negative when the ray heads toward the centre. A unit sphere at zero seen from
        // (0,0,-3) along (0,0,1) has c = 8, b = -6 and disc = 4, a hit; with dir reversed, b is 6
        // and the sphere lies behind.
        if (a > 0) return (b < kEps || disc >= b * b + kEps) ? 0 : -1;
        return b * b + kEps >= disc ? 0 : -1;
    }
    // Moving that origin to (1,0,-3) gives c = 9 and disc = 0, the touching case.
    if (disc > -kEps && disc < kEps && b <= kEps) return 2;
    return -1;
}

} // namespace BAS
