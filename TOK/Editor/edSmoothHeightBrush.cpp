/*
 * Pulls the ground towards a smoothed copy of itself as the stroke's weights grow. OnActivate
 * sizes the target grid, Press refills it from the terrain's present heights over the box the
 * camera covers, and Flush blends each dirty vertex towards its target. The targets must be
 * complete before Press hands over to Drag, and they stay fixed until the next press. Vertices
 * outside the box hold kNoSmoothTarget and so keep their height.
 */
#include "TOK/Editor/edSmoothHeightBrush.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crTerminal.h"
#include "GFX/Scene/gfxRtsCam.h"
#include "TOK/App/appGame.h"
#include "TOK/App/appGlobals.h"
#include "TOK/World/geTerrain.h"

namespace EDIT {

namespace {

constexpr int32_t kVirtualKeyShift = 0x10;
constexpr int32_t kShoreReach = 3;

// Switches on the squared distance, which takes just ten values for offsets of -3..3, so no
// exponential is computed. The default case is the four corners, where 9 + 9 = 18.
float KernelOf(int dx, int dy)
{
    switch (dx * dx + dy * dy) {
    case 0: return 1.0f;
    case 1: return 0.7788f;
    case 2: return 0.60653f;
    case 4: return 0.36788f;
    case 5: return 0.2865f;
    case 8: return 0.13534f;
    case 9: return 0.1054f;
    case 10: return 0.08208f;
    case 13: return 0.03877f;
    default: return 0.01111f; // 18
    }
}

std::array<float, 49> MakeKernel()
{
    // The index is (dy + 3) * 7 + dx + 3, which puts the centre at 24; ComputeSmoothTargets must
    // index in the same way.
    std::array<float, 49> k{};
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) k[size_t((dy + 3) * 7 + dx + 3)] = KernelOf(dx, dy);
    return k;
}

int32_t Saturate32(double v) { return BAS::TruncToInt32(v); }

// The area the strategy camera shows; the whole grid without one.
BAS::Box CameraSmoothArea(const TOK::Terrain& terrain)
{
    const auto* pCamera = g_pGame ? dynamic_cast<const GFX::RtsCam*>(g_pGame->m_pCameraController.get()) : nullptr;
    if (!pCamera)
        return BAS::Box({0, 0}, {terrain.m_nVertsX, terrain.m_nVertsY});
    return GetSmoothArea(GFX::MetresToGamePoint(pCamera->m_eye), GFX::MetresToGamePoint(pCamera->m_lookAt));
}

} // namespace

const std::array<float, 49> kSmoothKernel = MakeKernel();

// Finds two points at distance S from the eye, on the line through it at right angles to the view,
// and boxes them with a margin of 3 * S. For an eye at (100000, 100000, 5000) looking at (110000,
// 100000), S is 10500, the points are about (99998, 110500) and (100001, 89500), and the box runs
// from vertex (342, 290) to (657, 605).
BAS::Box GetSmoothArea(const BAS::Point& eye, const BAS::Point& lookAt)
{
    const int64_t a = eye.x, b = eye.y, c = eye.z;
    int64_t d = lookAt.x, e = lookAt.y;
    // Moving the look-at by one unit keeps d - a, a divisor below, from being zero.
    if (d == a)
        d = a + 1;
    if (e == b)
        e = b + 1;
    // The reach grows in whole steps of 10000 units of eye height: a height of 25000 gives k = 2
    // and S = 21000, and one below 10000 still gives 1.
    const int64_t k = c > 10000 ? c / 10000 : 1;
    const int64_t S = 10500 * k;
    // Squares in 64 bits: a camera far off the map would wrap 32.
    const int64_t q = ((b - e) * (b - e)) / ((d - a) * (d - a));
    // L is the y part of a step of length S along that line. With a view at 45 degrees q is 1, so
    // L is S / 1.414, about 7425.
    const double L = std::sqrt(static_cast<double>(S * S) / (static_cast<double>(q) + 1.0));
    const int64_t c0 = ((d - a) * a - (b - e) * b) / (d - a);
    const int64_t X1 = Saturate32(static_cast<double>(b - e) * (static_cast<double>(b) + L) / static_cast<double>(d - a) +
                                  static_cast<double>(c0));
    const int64_t Y1 = Saturate32(static_cast<double>(b) + L);
    const int64_t X2 = Saturate32(static_cast<double>(b - e) * (static_cast<double>(b) - L) / static_cast<double>(d - a) +
                                  static_cast<double>(c0));
    const int64_t Y2 = Saturate32(static_cast<double>(b) - L);
    // The margin can push a saturated coordinate past 32 bits again, hence the second clamp before
    // the division into vertices.
    auto vertex = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()) / 200);
    };
    return BAS::Box({vertex(std::min(X1 - 3 * S, X2)), vertex(std::min(Y1, Y2 - 3 * S))},
                    {vertex(std::max(X1 + 3 * S, X2)), vertex(std::max(Y1, Y2 + 3 * S))});
}

void ComputeSmoothTargets(const std::vector<uint16_t>& heights, int32_t iWidth, int32_t iHeight,
                          const BAS::Box& area, std::vector<uint16_t>& targets)
{
    const int32_t x0 = std::max(area.min.x, 0), x1 = std::min(area.max.x, iWidth - 1);
    const int32_t y0 = std::max(area.min.y, 0), y1 = std::min(area.max.y, iHeight - 1);
    const int64_t iCount = int64_t{iWidth} * iHeight;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            const int64_t iCentre = int64_t{y} * iWidth + x;
            float fSum = 0.0f, fNorm = 0.0f;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const int64_t i = iCentre + int64_t{dy} * iWidth + dx;
                    // Skips what falls before the first or after the last row. fNorm adds up just
                    // the weights used, so a cut window still yields a mean; the centre is always
                    // inside, so fNorm is never 0.
                    if (i < 0 || i >= iCount)
                        continue;
                    const float k = kSmoothKernel[size_t((dy + 3) * 7 + dx + 3)];
                    fSum += k * static_cast<float>(heights[size_t(i)]);
                    fNorm += k;
                }
            targets[size_t(iCentre)] = static_cast<uint16_t>(std::clamp(BAS::TruncToInt32(fSum / fNorm), 0, 65535));
        }
}

// A water value of 0 means no water. For a vertex at height 500, water at 500 within reach counts
// and water at 499 does not.
bool IsNearWater(const TOK::Terrain& terrain, int32_t x, int32_t y)
{
    const uint16_t uHeight = terrain.m_pHeight[size_t(y) * size_t(terrain.m_nVertsX) + size_t(x)];
    for (int32_t v = std::max(y - kShoreReach, 0); v <= std::min(y + kShoreReach, terrain.m_nVertsY - 1); ++v)
        for (int32_t u = std::max(x - kShoreReach, 0); u <= std::min(x + kShoreReach, terrain.m_nVertsX - 1); ++u) {
            const uint16_t uWater = terrain.m_pWater[size_t(v) * size_t(terrain.m_nVertsX) + size_t(u)];
            if (uWater != 0 && uWater >= uHeight)
                return true;
        }
    return false;
}

void SmoothHeightBrush::OnActivate()
{
    // Swapping with an empty temporary gives the memory back when there is no terrain, which
    // clearing alone would not do.
    if (m_pTerrain)
        m_targets.assign(m_pTerrain->VertexCount(), kNoSmoothTarget);
    else
        std::vector<uint16_t>().swap(m_targets);
}

void SmoothHeightBrush::Press(const BAS::Point& point)
{
    if (!m_pTerrain)
        return;
    // Read once here, so pressing or releasing Shift during the stroke changes nothing.
    m_bKeepShore = BAS::Terminal::IsKeyDown(kVirtualKeyShift);
    StartStroke(point);
    // ComputeSmoothTargets writes only inside its area, so without this fill targets of an earlier
    // press would survive outside it.
    std::fill(m_targets.begin(), m_targets.end(), kNoSmoothTarget);
    ComputeSmoothTargets(m_pTerrain->m_pHeight, m_nVertsX, m_nVertsY, CameraSmoothArea(*m_pTerrain), m_targets);
    Drag(point);
}

void SmoothHeightBrush::Flush()
{
    FlushDirtyVertices([&](int32_t x, int32_t y, size_t k) -> std::optional<float> {
        if (m_bKeepShore && IsNearWater(*m_pTerrain, x, y))
            return std::nullopt;
        // The blend starts from m_height, not from the terrain's current value: a height of 1000
        // with target 1400 and weight 0.25 gives 1100, however often it is flushed.
        const float fOld = static_cast<float>(m_height[k]);
        const uint16_t uTarget = m_targets[k];
        return uTarget == kNoSmoothTarget ? fOld : (static_cast<float>(uTarget) - fOld) * m_weights[k] + fOld;
    });
}

EditBrushPtr CreateSmoothHeightBrush() { return EditBrushPtr(new SmoothHeightBrush()); }

} // namespace EDIT
