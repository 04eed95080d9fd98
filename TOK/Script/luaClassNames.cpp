/*
 * Turns class-name texts into lists of known classes and widens such lists by descendants.
 * ParseClassNameList goes through SplitKnownClassNames, which asks the class manager's cache first
 * and cuts the text only on a miss, keeping list and error text together. The expansion needs
 * g_pClassManager to be set.
 */
#include "TOK/Script/luaClassNames.h"

#include <cstring>

#include "TOK/Script/luaClassNameCache.h"
#include "TOK/Script/luaStaticClassInfo.h"

namespace TOK {

namespace {

void SplitText(const char* szText, ClassList& out, std::string& strError)
{
    out.clear();
    strError.clear();
    constexpr const char* kCuts = ", ";
    for (const char* p = szText; *p;) {
        // May reach the end of the text; the zero length then stops the loop, so "A, ,B, " gives
        // just A and B.
        p += std::strspn(p, kCuts);
        const size_t uLength = std::strcspn(p, kCuts);
        if (uLength == 0) break;
        const std::string strName(p, uLength);
        p += uLength;
        BAS::StringKey cls(strName.c_str());
        if (ClassExists(cls)) {
            out.push_back(cls);
            continue;
        }
        if (!strError.empty()) strError += ", ";
        strError += strName;
    }
}

} // namespace

void SplitKnownClassNames(const char* szText, ClassList& out, std::string& strError)
{
    if (!szText) szText = "";
    ClassNameCache* pCache = g_pClassManager ? g_pClassManager->GetClassNameCache() : nullptr;
    if (pCache && pCache->Find(szText, out, strError)) return;
    SplitText(szText, out, strError);
    if (pCache) pCache->Keep(szText, out, strError);
}

ClassList ParseClassNameList(const char* szText)
{
    ClassList classes;
    std::string strError;
    SplitKnownClassNames(szText, classes, strError);
    return classes;
}

ClassList ExpandClassListWithDescendants(const ClassList& classes)
{
    ClassList expanded;
    ClassList descendants;
    for (BAS::StringKey cls : classes) {
        g_pClassManager->GetDescendants(cls, descendants);
        expanded.insert(expanded.end(), descendants.begin(), descendants.end());
        expanded.push_back(cls);
    }
    // Runs on the finished list, so descendants pass the same test as listed classes; duplicates
    // stay.
    std::erase_if(expanded, [](BAS::StringKey cls) {
        const StaticClassInfo* pInfo = LookupStaticClassInfo(cls);
        return !g_pClassManager->HasDescendants(cls) && !(pInfo && pInfo->entity);
    });
    return expanded;
}

} // namespace TOK
