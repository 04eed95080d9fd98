/*
 * Reports script memory use and allocation rate as one line of text. The pool's counters are
 * attached to this object for as long as it lives and detached in the destructor.
 */
#include "TOK/Script/luaStatsSender.h"

#include "BAS/Core/crString.h"
#include "TOK/App/appGlobals.h"

namespace TOK {

CLuaStatsSender::CLuaStatsSender() : BAS::StatsSender(kOrder)
{
    SetLuaPoolCounters(&m_counters);
}

CLuaStatsSender::~CLuaStatsSender()
{
    SetLuaPoolCounters(nullptr);
}

std::string& CLuaStatsSender::GetText(std::string& strText, float fSeconds, uint32_t)
{
    // No time passed gives no rate rather than a division by zero.
    float fRate = fSeconds > 0.0f ? static_cast<float>(m_counters.allocations) / fSeconds : 0.0f;
    // Restarting the count makes each rate cover one interval: 300 allocations in 2 seconds give
    // 150.00.
    m_counters.allocations = 0;
    // A negative value means not read yet, so the setting is normally looked up once; 64 MB become
    // 65536K.
    if (m_iPoolKB < 0)
        m_iPoolKB = (g_Config ? g_Config->GetInt("Engine", "LuaMemory") : 0) * 1024;
    strText = BAS::FormatString("Lua memory: %dK of %dK (%dK peak), %0.2f allocations per second\n",
                                static_cast<int>(m_counters.bytesInUse / 1024), m_iPoolKB,
                                static_cast<int>(m_counters.peakBytes / 1024), static_cast<double>(fRate));
    return strText;
}

} // namespace TOK
