// Object methods run from script as rows of a table: the call, its results
// as text and the report its console lines must hold ("" for none).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/TOK/World/ObjectScriptFixture.h"
#include "TOK/Script/luaObjectPushers.h"

struct MethodRow {
    const char* szCall;
    const char* szResult;
    const char* szReport;  // "" for none
};

// A row whose call is put together at run time.
struct MethodCallRow {
    std::string call;
    std::string result;
    const char* szReport = "";
};

inline constexpr const char* kCountReport = "Invalid number of arguments";

class MethodRowFixture : public ObjectScriptFixture {
protected:
    void SetUp() override
    {
        ObjectScriptFixture::SetUp();
        Run("function show(...)\n"
            "  local t = {}\n"
            "  for i = 1, select('#', ...) do t[i] = tostring((select(i, ...))) end\n"
            "  return table.concat(t, ',')\n"
            "end\n"
            "o = g_CObjectFuncs");
    }

    void TearDown() override
    {
        DeleteObjects();
        ObjectScriptFixture::TearDown();
    }

    // The newest first, so that children made after their parents go first.
    void DeleteObjects()
    {
        for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) delete *it;
        m_objects.clear();
    }

    // An object of the class at the point in state 0, as the script global;
    // the fixture destroys it.
    TOK::GameObject& Make(const char* szName, const BAS::Point& pt, const char* szEntity, const char* szClass = "CObject")
    {
        TOK::GameObject* p = TOK::CreateGameObject(szClass);
        if (*szEntity) p->BindEntity(BAS::StringKey(szEntity), false);
        p->m_nState = 0;
        p->PlaceAt(pt);
        PushLuaGameObject(L, p);
        lua_setglobal(L, szName);
        m_objects.push_back(p);
        return *p;
    }

    void Check(const MethodRow& row)
    {
        TakeLines();
        Run(std::string("r = show(") + row.szCall + ")");
        EXPECT_EQ(Global("r"), row.szResult) << row.szCall;
        bool bReported = false;
        for (const std::string& line : TakeLines()) bReported |= *row.szReport && line.find(row.szReport) != std::string::npos;
        EXPECT_EQ(bReported, *row.szReport != 0) << row.szCall << " should report '" << row.szReport << "'";
    }

    void CheckAll(std::initializer_list<MethodRow> rows)
    {
        for (const MethodRow& row : rows) Check(row);
    }

    void CheckAll(const std::vector<MethodCallRow>& rows)
    {
        for (const MethodCallRow& r : rows) Check(MethodRow{r.call.c_str(), r.result.c_str(), r.szReport});
    }

    std::vector<TOK::GameObject*> m_objects;
};
