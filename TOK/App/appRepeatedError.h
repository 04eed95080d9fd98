#pragma once
// A script error raised again on every frame or tick is reported the first
// time only; its repeats are counted, and the count is reported in one line
// when the run of them ends: another error, a call that succeeds, or
// EndRepeatedErrorRuns at the end of the game.
#include <cstdint>
#include <string>

namespace TOK {

// Ends the run of every report, so that no count is left untold.
void EndRepeatedErrorRuns();

class RepeatedErrorReport {
public:
    using ReportFunction = void (*)(const char*);
    explicit RepeatedErrorReport(ReportFunction pfnReport);
    ~RepeatedErrorReport();
    RepeatedErrorReport(const RepeatedErrorReport&) = delete;
    RepeatedErrorReport& operator=(const RepeatedErrorReport&) = delete;

    void Failed(const std::string& strText);
    void Succeeded() { EndRun(); }
    void EndRun();

private:
    friend void EndRepeatedErrorRuns();

    ReportFunction m_pfnReport;
    std::string m_strText;
    bool m_bInRun = false;
    uint32_t m_uRepeats = 0;
    RepeatedErrorReport* m_pNext = nullptr;
};

} // namespace TOK
