#pragma once
// An editor made current in a game object of its own, with the terrain
// cursor in the test's hand and the EditorState variables set by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TOK/App/appGame.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appPicking.h"
#include "TOK/Editor/edEditorObject.h"
#include "TOK/Script/luaVar.h"

inline void SetEditorVar(const char* szName, int32_t iValue)
{
    auto* pVar = dynamic_cast<TOK::LuaInt*>(TOK::FindVar(szName));
    ASSERT_NE(pVar, nullptr) << szName;
    pVar->Set(iValue);
}

inline void SetEditorVar(const char* szName, const char* szValue)
{
    auto* pVar = dynamic_cast<TOK::LuaStr*>(TOK::FindVar(szName));
    ASSERT_NE(pVar, nullptr) << szName;
    pVar->Set(szValue);
}

inline std::string EditorVarText(const char* szName)
{
    auto* pVar = dynamic_cast<TOK::LuaStr*>(TOK::FindVar(szName));
    return pVar ? pVar->Get() : "<missing>";
}

inline int32_t EditorVarInt(const char* szName)
{
    auto* pVar = dynamic_cast<TOK::LuaInt*>(TOK::FindVar(szName));
    return pVar ? pVar->Get() : -999;
}

// Every EditorState variable back to its default.
inline void ResetEditorVars()
{
    for (TOK::LuaVar* pVar : TOK::FindVarsWithPrefix("EditorState.")) {
        if (auto* pInt = dynamic_cast<TOK::LuaInt*>(pVar)) pInt->Set(0);
        if (auto* pStr = dynamic_cast<TOK::LuaStr*>(pVar)) pStr->Set("");
    }
}

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetEditorVars();
        m_pGame = std::make_unique<TOK::Game>();
        m_pGame->m_pCursorRecord = std::make_unique<TOK::CursorRecord>();
        m_pGame->m_pCursorRecord->ResetPoints();
        g_pGame = m_pGame.get();
        m_pEditor = std::make_unique<EDIT::Editor>();
        m_pEditor->MakeCurrent();
    }

    void TearDown() override
    {
        m_pEditor.reset();
        g_pGame = nullptr;
        m_pGame.reset();
        ResetEditorVars();
    }

    void SetCursor(int32_t iX, int32_t iY)
    {
        m_pGame->m_pCursorRecord->points[TOK::kCursorTerrainPoint] = BAS::Point(iX, iY, 55);
    }

    // Switches the editor on with the brush type, as scripts do.
    void Activate(int32_t iBrushType)
    {
        SetEditorVar("EditorState.Active", 1);
        SetEditorVar("EditorState.BrushType", iBrushType);
        m_pEditor->Reload(false);
    }

    std::unique_ptr<TOK::Game> m_pGame;
    std::unique_ptr<EDIT::Editor> m_pEditor;
};
