#pragma once
// Shared numeric helpers: exact integer roots, whole-degree trigonometry from
// 91-entry tables, series arc tangent and arc sine, and the single-precision
// 3-D tests of picking. Everything here is a pure function over constant tables.
#include <cstdint>

namespace BAS {

struct SinCosFixed {
    int16_t sin;
    int16_t cos;
};
struct SinCosFloat {
    float sin;
    float cos;
};

// Entries for 0..90 degrees; 4096 stands for 1.0 in the integer table.
extern const SinCosFixed g_SinCosTable[91];
extern const SinCosFloat g_SinCosTableF[91];

float FastInvSqrt(float x);
double FloatSqrt(float x);
double FloatAbs(float x);
float FloatSin(float radians);
float FloatCos(float radians);

uint32_t ISqrt(uint32_t x);
// Drops the low bits of values above 32 bits, so it may undershoot.
uint64_t ISqrt64(uint64_t x);

int32_t ISin(int32_t degrees);
SinCosFixed ISinCos(int32_t degrees);
SinCosFloat SinCosF(int32_t degrees);
int32_t IAsin(int32_t v4096);

double Atan(double x);
double Atan2(double y, double x);
double Asin(double x);

constexpr double kHalfPi = 1.570796326794895;
constexpr double kPi = 3.14159265358979;
constexpr double kRadiansPerDegree = 0.017453292519943278;
constexpr float kRadiansPerDegreeF = 0.017453292f;

struct Vector3f {
    float x = 0, y = 0, z = 0;
};
struct Plane {
    Vector3f point;
    Vector3f normal;
};

Plane PlaneFromPoints(const Vector3f& a, const Vector3f& b, const Vector3f& c);
// Points on an edge count as inside.
bool PointInTriangleF(const Vector3f& p, const Vector3f& a, const Vector3f& b, const Vector3f& c);
bool IntersectSegmentTriangle(const Vector3f& s0, const Vector3f& s1, const Vector3f& a, const Vector3f& b,
                              const Vector3f& c, Vector3f& out);
// 1 origin inside, 0 hit, 2 touch, -1 miss.
int RaySphereTest(const Vector3f& centre, float radius, const Vector3f& dir, const Vector3f& origin);

} // namespace BAS
