#pragma once
// Components that report running statistics derive from StatsSender. Each
// registers itself in one process-wide list ordered by the number it passes
// at construction (equal numbers keep their construction order), and leaves
// it when destroyed.
#include <cstdint>
#include <functional>
#include <string>

namespace BAS {

class StatsSender {
public:
    explicit StatsSender(int32_t iOrder);
    virtual ~StatsSender();
    StatsSender(const StatsSender&) = delete;
    StatsSender& operator=(const StatsSender&) = delete;

    virtual void OnFrame() {}
    // Writes the statistics of the period just ended into the text and
    // returns it; rates are counts divided by the seconds.
    virtual std::string& GetText(std::string& strText, float fSeconds, uint32_t uFrames) = 0;
};

// Calls the function for every sender in list order, holding the list lock.
void ForEachStatsSender(const std::function<void(StatsSender&)>& visit);

} // namespace BAS
