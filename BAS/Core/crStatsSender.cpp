#include "BAS/Core/crStatsSender.h"

#include <list>

#include "BAS/Core/crCriticalSection.h"

namespace BAS {
namespace {

struct Entry {
    int32_t m_iOrder;
    StatsSender* m_pSender;
};

// Cleared when the list is destroyed at exit, so senders that outlive it
// (static ones constructed before it) leave it alone. A plain flag is never
// destroyed itself.
bool g_bListExists = false;

struct SenderList {
    SenderList() { g_bListExists = true; }
    ~SenderList() { g_bListExists = false; }

    CriticalSection m_lock;
    std::list<Entry> m_entries;
};

SenderList& List()
{
    static SenderList s_list;
    return s_list;
}

} // namespace

StatsSender::StatsSender(int32_t iOrder)
{
    SenderList& list = List();
    ScopedLock lock(&list.m_lock);
    auto it = list.m_entries.begin();
    while (it != list.m_entries.end() && it->m_iOrder <= iOrder)
        ++it;
    list.m_entries.insert(it, Entry{iOrder, this});
}

StatsSender::~StatsSender()
{
    if (!g_bListExists)
        return;
    SenderList& list = List();
    ScopedLock lock(&list.m_lock);
    for (auto it = list.m_entries.begin(); it != list.m_entries.end(); ++it) {
        if (it->m_pSender == this) {
            list.m_entries.erase(it);
            return;
        }
    }
}

void ForEachStatsSender(const std::function<void(StatsSender&)>& visit)
{
    SenderList& list = List();
    ScopedLock lock(&list.m_lock);
    for (const Entry& entry : list.m_entries)
        visit(*entry.m_pSender);
}

} // namespace BAS
