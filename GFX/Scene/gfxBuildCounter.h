#pragma once
// Counts the view content steps of the frames. The count never holds 1
// after a step: from 0 it goes straight to 2.
#include <cstdint>

namespace GFX {

class BuildCounter {
public:
    uint32_t Get() const { return m_uCount; }
    // The count after one more step; the 32 bits wrap.
    uint32_t Step()
    {
        if (++m_uCount == 1)
            m_uCount = 2;
        return m_uCount;
    }

private:
    uint32_t m_uCount = 0;
};

} // namespace GFX
