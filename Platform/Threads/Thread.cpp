/*
 * Starts one POSIX thread with a given stack size and joins it at the latest in the destructor.
 */
#include "Platform/Threads/Thread.h"

namespace Platform {

namespace {

struct StartRecord {
    Thread::Body pfnBody;
    void* pContext;
};

void* Run(void* pStart)
{
    const StartRecord start = *static_cast<StartRecord*>(pStart);
    // The record is copied and freed before the body runs, so nothing leaks however long the body
    // takes.
    delete static_cast<StartRecord*>(pStart);
    start.pfnBody(start.pContext);
    return nullptr;
}

} // namespace

// The owner has asked the thread to end before it lets go of it.
Thread::~Thread()
{
    Join();
}

bool Thread::Start(size_t uStackBytes, Body pfnBody, void* pContext)
{
    if (m_bStarted)
        return false;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, uStackBytes);
    auto* pStart = new StartRecord{pfnBody, pContext};
    // Once the thread exists, Run owns the record; only a failed start leaves it to be freed here.
    m_bStarted = pthread_create(&m_thread, &attr, Run, pStart) == 0;
    pthread_attr_destroy(&attr);
    if (!m_bStarted)
        delete pStart;
    return m_bStarted;
}

void Thread::Join()
{
    if (!m_bStarted)
        return;
    pthread_join(m_thread, nullptr);
    // Allows Start to be used again and makes a second Join harmless.
    m_bStarted = false;
}

} // namespace Platform
