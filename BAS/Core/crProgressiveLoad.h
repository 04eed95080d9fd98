#pragma once
// Long loads cut into steps, so the main loop keeps pumping messages and
// drawing the loading screen between them. The driver calls Begin once, then
// Step and IsDone once per pass until done (or asked to quit), then End once.
#include <cstddef>
#include <vector>

namespace BAS {

class IProgressiveLoad {
public:
    virtual ~IProgressiveLoad() = default;
    virtual void Begin() = 0;
    virtual void Step() = 0;
    virtual bool IsDone() = 0;
    virtual void End() = 0;
};

// Runs the caller's jobs one after the other as one job. Every job sees
// Begin, its steps and exactly one End; a job done right after Begin gets no
// Step. The jobs and their vector stay the caller's and must outlive the run.
class CProgressiveLoadVector : public IProgressiveLoad {
public:
    explicit CProgressiveLoadVector(const std::vector<IProgressiveLoad*>& jobs) : m_jobs(jobs) {}

    void Begin() override;
    // Ends a finished job and begins the next one, or steps the current one.
    void Step() override;
    bool IsDone() override { return m_bDone; }
    // Ends the job that is running when the sequence is cut short.
    void End() override;

private:
    static constexpr size_t kNoJob = static_cast<size_t>(-1);

    const std::vector<IProgressiveLoad*>& m_jobs;
    size_t m_nCurrent = kNoJob;
    bool m_bDone = false;
};

} // namespace BAS
