/*
 * Walks the job list with one index; kNoJob means that nothing is running, which makes Step and
 * End do nothing before Begin and after the last job.
 */
#include "BAS/Core/crProgressiveLoad.h"

namespace BAS {

void CProgressiveLoadVector::Begin()
{
    if (m_jobs.empty()) {
        m_bDone = true;
        return;
    }
    m_nCurrent = 0;
    m_jobs[0]->Begin();
    m_bDone = false;
}

void CProgressiveLoadVector::Step()
{
    // Stepping past the end has no job to step.
    if (m_nCurrent == kNoJob)
        return;
    IProgressiveLoad* pJob = m_jobs[m_nCurrent];
    if (!pJob->IsDone()) {
        pJob->Step();
        return;
    }
    // The handover takes a call of its own, in which no job is stepped.
    pJob->End();
    if (++m_nCurrent == m_jobs.size()) {
        m_nCurrent = kNoJob;
        m_bDone = true;
        return;
    }
    m_jobs[m_nCurrent]->Begin();
}

void CProgressiveLoadVector::End()
{
    if (m_nCurrent == kNoJob)
        return;
    m_jobs[m_nCurrent]->End();
    m_nCurrent = kNoJob;
}

} // namespace BAS
