/*
 * Fetches one sample per pixel column from the log, picks a scale above the largest unsmoothed
 * value, turns each series into smoothed screen rows and joins neighbouring columns with lines.
 * The scale is worked out before the render engine is needed, so the caller gets it even when
 * there is no engine to draw with.
 */
#include "TOK/App/appResourceLogGraph.h"

#include <algorithm>
#include <vector>

#include "TOK/App/appRenderEngine.h"
#include "TOK/App/appResourceLog.h"
#include "TOK/Script/luaVar.h"

namespace TOK {
namespace {

LuaInt s_displayPeriod("const.ecDisplayGraphPeriod", nullptr, 0);
LuaInt s_amountColour("const.rgbAmount", nullptr, 0);
LuaInt s_productionColour("const.rgbProduction", nullptr, 0);
LuaInt s_consumptionColour("const.rgbConsumption", nullptr, 0);

constexpr int32_t kSmoothingReach = 8;
constexpr int32_t kScaleSteps[] = {10, 20, 30, 40, 50, 100, 200, 500, 1000, 2000, 5000};
constexpr int32_t kLargestScale = 10000;

// Takes the first step strictly above the maximum: 9 gives 10, 10 gives 20. From 5000 up the
// result is 10000, and GraphRows clamps means beyond that.
int32_t ScaleAbove(int64_t iMaximum)
{
    for (int32_t iScale : kScaleSteps)
        if (iScale > iMaximum)
            return iScale;
    return kLargestScale;
}

// The screen rows of the smoothed series, clamped into [0, scale].
std::vector<int64_t> GraphRows(const std::vector<int32_t>& samples, int64_t iScale, int64_t iBottom, int64_t iHeight)
{
    const int64_t iLast = int64_t(samples.size()) - 1;
    std::vector<int64_t> rows(samples.size());
    for (int64_t i = 0; i <= iLast; ++i) {
        // The averaged range shrinks at the ends of the series: sample 0 is the mean of samples 0
        // to 8, divided by 9.
        const int64_t iFirst = std::max<int64_t>(i - kSmoothingReach, 0);
        const int64_t iEnd = std::min<int64_t>(i + kSmoothingReach, iLast);
        int64_t iSum = 0;
        for (int64_t j = iFirst; j <= iEnd; ++j)
            iSum += samples[size_t(j)];
        const int64_t iMean = std::clamp<int64_t>(iSum / (iEnd - iFirst + 1), 0, iScale);
        // Rows count downwards: with iBottom 200, iHeight 100 and iScale 50 a mean of 25 lands on
        // row 150. The scale is at least 10, so the division is defined.
        rows[size_t(i)] = iBottom - iMean * iHeight / iScale;
    }
    return rows;
}

} // namespace

int32_t DrawResourceLogGraph(IResourceLog& log, int32_t iResource, int32_t iTime, int32_t iLeft, int32_t iTop,
                             int32_t iRight, int32_t iBottom)
{
    const int64_t iCount = int64_t(iRight) - iLeft;
    if (iCount < 0 || iCount > INT32_MAX)
        return kScaleSteps[0];
    ResourceGraphData data;
    log.GetGraphData(iTime, s_displayPeriod.Get(), int32_t(iCount), iResource, data);

    int64_t iMaximum = 0;
    for (const std::vector<int32_t>* pSeries : {&data.amounts, &data.productions, &data.consumptions})
        for (int32_t iValue : *pSeries)
            iMaximum = std::max<int64_t>(iMaximum, iValue);
    const int32_t iScale = ScaleAbove(iMaximum);
    if (!g_pRenderEngine)
        return iScale;

    const int64_t iHeight = int64_t(iBottom) - iTop;
    const struct {
        const std::vector<int32_t>& samples;
        uint32_t uColour;
    } series[] = {{data.amounts, uint32_t(s_amountColour.Get())},
                  {data.productions, uint32_t(s_productionColour.Get())},
                  {data.consumptions, uint32_t(s_consumptionColour.Get())}};
    std::vector<int64_t> rows[3];
    for (int s = 0; s < 3; ++s)
        rows[s] = GraphRows(series[s].samples, iScale, iBottom, iHeight);
    // Sample i + 1 is older and lies to the right of sample i. The second line repeats the first
    // one pixel further right, so the loop stops while x + 2 is still within iRight.
    for (int64_t i = 0; i + 2 <= iCount; ++i) {
        const int32_t x = int32_t(iLeft + i);
        for (int s = 0; s < 3; ++s) {
            const int32_t yOlder = int32_t(rows[s][size_t(i + 1)]);
            const int32_t yNewer = int32_t(rows[s][size_t(i)]);
            g_pRenderEngine->DrawUILine(x + 1, yOlder, x, yNewer, series[s].uColour);
            g_pRenderEngine->DrawUILine(x + 2, yOlder, x + 1, yNewer, series[s].uColour);
        }
    }
    return iScale;
}

} // namespace TOK
