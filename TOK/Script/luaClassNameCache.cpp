/*
 * Remembers how a class-name text was cut, errors included, and answers only while the intern
 * table's generation is the one it was stored under.
 */
#include "TOK/Script/luaClassNameCache.h"

namespace TOK {

bool ClassNameCache::Find(std::string_view text, ClassList& out, std::string& strError) const
{
    const auto it = m_splits.find(text);
    if (it == m_splits.end() || it->second.nTableGeneration != BAS::StringKey::TableGeneration()) return false;
    out = it->second.classes;
    strError = it->second.strError;
    return true;
}

void ClassNameCache::Keep(std::string_view text, const ClassList& classes, const std::string& strError)
{
    if (m_splits.size() >= kMaxTexts) m_splits.clear();
    // Replaces a stale entry under the same text, which Find skips but leaves in place.
    m_splits.insert_or_assign(std::string(text), Split{BAS::StringKey::TableGeneration(), classes, strError});
}

} // namespace TOK
