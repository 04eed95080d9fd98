/*
 * Turns the period sums that RenderDevice::OnFrame collects into averages and a text report.
 * GetFrameAverages only reads the sums, while GetText sets them to zero after formatting, which
 * starts a new period. Averages for a period must therefore be fetched before its text.
 */
#include "GFX/Device/reRenderStatistics.h"

#include <cstdio>

#include "GFX/Device/reEngineVars.h"
#include "GFX/Device/reRenderDevice.h"

namespace GFX {

namespace {

// A period without frames or time gives 0 rather than a division by zero.
double Ratio(double fValue, double fOver) { return fOver != 0.0 ? fValue / fOver : 0.0; }

void AppendTargets(std::string& strText, const RenderDevice& device)
{
    // One buffer serves each piece in turn; snprintf cuts a very long name instead of overrunning
    // it.
    char sz[512];
    const uint32_t uCount = device.GetRenderTargetCount();
    std::snprintf(sz, sizeof sz, "  %d render targets\n", int(uCount));
    strText += sz;
    for (uint32_t i = 0; i < uCount; ++i) {
        const RenderTarget* pTarget = device.GetRenderTarget(int32_t(i));
        // Released targets leave null slots in the table, which get no line.
        if (!pTarget) continue;
        const RenderTargetDesc& d = pTarget->Desc();
        std::snprintf(sz, sizeof sz, "    %s,", d.strName.c_str());
        strText += sz;
        if (d.uColourWidth != 0) {
            std::snprintf(sz, sizeof sz, " color=%dx%d", int(d.uColourWidth), int(d.uColourHeight));
            strText += sz;
        }
        if (d.uDepthWidth != 0 && d.uDepthKind != 0) {
            std::snprintf(sz, sizeof sz, " depth=%dx%d", int(d.uDepthWidth), int(d.uDepthHeight));
            strText += sz;
        }
        strText += '\n';
    }
}

} // namespace

// Integer division truncates at each step: 6,000,000 primitives over 60 frames are 100,000 per
// frame, and 97 after dividing by 1024.
FrameAverages GetFrameAverages(const RenderDevice& device)
{
    const int64_t iFrames = int64_t(device.GetPeriodFrames());
    if (iFrames == 0) return {};
    return {int64_t(device.GetPeriodDrawCalls()) / iFrames, int64_t(device.GetPeriodPrimitives()) / iFrames / 1024,
            int64_t(device.GetPeriodVertices()) / iFrames / 1024};
}

// Replaces the content of strText. The frame count comes from the device's own sum, not from the
// last argument. With 60 frames in 2 seconds, the report starts with 30.00 fps and 33.33 ms.
std::string& RenderDevice::GetText(std::string& strText, float fSeconds, uint32_t)
{
    const double s = fSeconds, frames = double(m_uPeriodFrames);
    const double calls = double(m_uPeriodDrawCalls), primitives = double(m_uPeriodPrimitives),
                 vertices = double(m_uPeriodVertices);
    char sz[512];
    std::snprintf(sz, sizeof sz,
                  "%0.2f fps %0.2f ms %0.1f DIPs/sec %0.2f MTris/sec %0.2f MVerts/sec\n"
                  "    %0.2f DIPs/frame %0.2f KTris/frame %02.f KVerts/frame\n",
                  Ratio(frames, s), Ratio(s, frames) * 1000.0, Ratio(calls, s), Ratio(primitives, s) / 1048576.0,
                  Ratio(vertices, s) / 1048576.0, Ratio(calls, frames), Ratio(primitives, frames) / 1024.0,
                  Ratio(vertices, frames) / 1024.0);
    strText = sz;
    if (g_varPrintRT.Get()) AppendTargets(strText, *this);
    m_uPeriodFrames = m_uPeriodDrawCalls = m_uPeriodPrimitives = m_uPeriodVertices = 0;
    return strText;
}

} // namespace GFX
