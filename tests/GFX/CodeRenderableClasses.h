#pragma once
// Script classes for code renderables: each class name is a kind of the
// kinds listed for it, and the manager is the global one while it lives.
#include <map>
#include <set>
#include <string>

#include "TOK/Script/luaClassManager.h"

class CodeRenderableClasses : public TOK::CLuaClassManager {
public:
    CodeRenderableClasses() : m_pPrevious(TOK::g_pClassManager) { TOK::g_pClassManager = this; }
    ~CodeRenderableClasses() override { TOK::g_pClassManager = m_pPrevious; }
    CodeRenderableClasses(const CodeRenderableClasses&) = delete;
    CodeRenderableClasses& operator=(const CodeRenderableClasses&) = delete;

    bool IsKindOf(BAS::StringKey cls, BAS::StringKey base) override
    {
        const auto it = m_kinds.find(cls.c_str());
        return cls == base || (it != m_kinds.end() && it->second.contains(base.c_str()));
    }

    std::map<std::string, std::set<std::string>> m_kinds;

private:
    TOK::IClassManager* m_pPrevious;
};
