#pragma once
// The script pool's line of the running statistics: its use, its size and
// the rate of allocations. The pool's allocation function counts into the
// sender while it exists.
#include <cstdint>
#include <string>

#include "BAS/Core/crStatsSender.h"
#include "ltlsf.h"

namespace TOK {

class CLuaStatsSender : public BAS::StatsSender {
public:
    static constexpr int32_t kOrder = 1200;

    CLuaStatsSender();
    ~CLuaStatsSender() override;

    // "Lua memory: %dK of %dK (%dK peak), %0.2f allocations per second\n";
    // starts the next period's allocation count at 0.
    std::string& GetText(std::string& strText, float fSeconds, uint32_t uFrames) override;

private:
    LuaPoolCounters m_counters{};
    // [Engine] LuaMemory in KB, read at the first report.
    int32_t m_iPoolKB = -1;
};

} // namespace TOK
