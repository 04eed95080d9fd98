#pragma once
// The model runtime's sampling time, memory and instance counts, as two
// lines of the statistics report; each report starts a new period.
#include "BAS/Core/crStatsSender.h"

namespace GFX {

inline constexpr int32_t kGrannyStatsOrder = 950;

class GrannyStatsSender final : public BAS::StatsSender {
public:
    GrannyStatsSender() : BAS::StatsSender(kGrannyStatsOrder) {}
    // A period without frames shows 0 ms.
    std::string& GetText(std::string& strText, float fSeconds, uint32_t uFrames) override;
};

} // namespace GFX
