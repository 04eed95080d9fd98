// The registry of engine variables. Variables register from static
// initialisers in any order, so the map and its lock are made on first use
// and reached through pointers; after DestroyVarRegistry the destructors of
// the remaining globals find no lock and leave everything alone.
#include <map>

#include "BAS/Core/crCriticalSection.h"
#include "TOK/Script/luaVar.h"

namespace TOK {

namespace {

using VarMap = std::map<std::string, LuaVar*, std::less<>>;

BAS::CriticalSection* s_pLock = nullptr;
VarMap* s_pVars = nullptr;

} // namespace

void InitVarRegistry()
{
    if (s_pLock) return;
    s_pLock = new BAS::CriticalSection;
    s_pVars = new VarMap;
}

void DestroyVarRegistry()
{
    delete s_pLock;
    delete s_pVars;
    s_pLock = nullptr;
    s_pVars = nullptr;
}

LuaVar::LuaVar(const char* szName, ChangeCallback pfnChanged) : m_szName(szName), m_pfnChanged(pfnChanged)
{
    InitVarRegistry();
    BAS::ScopedLock lock(s_pLock);
    (*s_pVars)[szName] = this;
}

LuaVar::~LuaVar()
{
    if (!s_pLock) return;
    BAS::ScopedLock lock(s_pLock);
    auto it = s_pVars->find(std::string_view(m_szName));
    if (it != s_pVars->end() && it->second == this) s_pVars->erase(it);
}

void LuaVar::Touch()
{
    m_bTouched.store(true, std::memory_order_relaxed);
    if (m_pfnChanged) m_pfnChanged(*this);
}

LuaVar* FindVar(std::string_view strName)
{
    InitVarRegistry();
    BAS::ScopedLock lock(s_pLock);
    auto it = s_pVars->find(strName);
    return it == s_pVars->end() ? nullptr : it->second;
}

std::vector<LuaVar*> FindVarsWithPrefix(std::string_view strPrefix)
{
    InitVarRegistry();
    BAS::ScopedLock lock(s_pLock);
    std::vector<LuaVar*> vars;
    // Names with the prefix form one run in name order, starting at its bound.
    for (auto it = s_pVars->lower_bound(strPrefix); it != s_pVars->end() && it->first.starts_with(strPrefix); ++it)
        vars.push_back(it->second);
    return vars;
}

} // namespace TOK
