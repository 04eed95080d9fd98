/*
 * Passes an error text to the report function once, counts its repeats, and reports the count when
 * the run ends. The reports link themselves into one list, guarded by a mutex, so that
 * EndRepeatedErrorRuns can reach each one still alive.
 */
#include "TOK/App/appRepeatedError.h"

#include <mutex>

#include "BAS/Core/crString.h"

namespace TOK {

namespace {

std::mutex s_listMutex;
RepeatedErrorReport* s_pFirst = nullptr;

} // namespace

RepeatedErrorReport::RepeatedErrorReport(ReportFunction pfnReport) : m_pfnReport(pfnReport)
{
    std::lock_guard lock(s_listMutex);
    m_pNext = s_pFirst;
    s_pFirst = this;
}

RepeatedErrorReport::~RepeatedErrorReport()
{
    std::lock_guard lock(s_listMutex);
    for (RepeatedErrorReport** pp = &s_pFirst; *pp; pp = &(*pp)->m_pNext) {
        if (*pp == this) {
            *pp = m_pNext;
            break;
        }
    }
}

void RepeatedErrorReport::Failed(const std::string& strText)
{
    if (m_bInRun && strText == m_strText) {
        ++m_uRepeats;
        return;
    }
    // Ending the old run comes first: it reports the old text's count and then clears text and
    // count, so the new text is stored after it.
    EndRun();
    m_strText = strText;
    m_bInRun = true;
    m_pfnReport(m_strText.c_str());
}

void RepeatedErrorReport::EndRun()
{
    if (m_bInRun && m_uRepeats > 0)
        m_pfnReport(BAS::FormatString("(raised %u more time%s: %s)", m_uRepeats, m_uRepeats == 1 ? "" : "s",
                                      m_strText.c_str()).c_str());
    m_bInRun = false;
    m_uRepeats = 0;
    m_strText.clear();
}

void EndRepeatedErrorRuns()
{
    std::lock_guard lock(s_listMutex);
    for (RepeatedErrorReport* p = s_pFirst; p; p = p->m_pNext)
        p->EndRun();
}

} // namespace TOK
