#pragma once
// A named event counter that reports itself as a statistics line: per
// frame or per second (restarting from 0 at every report), or as it stands.
#include <cstdint>
#include <string>

#include "BAS/Core/crStatsSender.h"

namespace GFX {

class RCounter : public BAS::StatsSender {
public:
    RCounter(std::string strName, bool bPerFrame, bool bPerSecond);
    void Add(int32_t iCount = 1) { m_iCount += iCount; }
    int32_t GetCount() const { return m_iCount; }
    const std::string& GetName() const { return m_strName; }
    std::string& GetText(std::string& strText, float fSeconds, uint32_t uFrames) override;

private:
    int32_t m_iCount = 0;
    std::string m_strName;
    bool m_bPerFrame;
    bool m_bPerSecond;
};

} // namespace GFX
