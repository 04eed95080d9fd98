/*
 * Ties the script-side EditorState variables to the mirror struct and copies values in both
 * directions. ReadVariables fills the mirror, WriteVariables pushes it back, and the three free
 * functions at the end bypass the mirror and return the live texts. The variable objects sit in an
 * unnamed namespace, so other source files cannot name them and go through these functions.
 */
#include "TOK/Editor/edEditorState.h"

#include "TOK/Script/luaVar.h"

namespace EDIT {

namespace {

// These are constructed during static initialisation, so a static initialiser in another source
// file must not call the functions below: the order between files is not fixed.
TOK::LuaInt g_varActive("EditorState.Active", nullptr, 0);
TOK::LuaInt g_varMode("EditorState.Mode", nullptr, 0);
TOK::LuaInt g_varBrushType("EditorState.BrushType", nullptr, 0);
TOK::LuaInt g_varBrushSize("EditorState.BrushSize", nullptr, 0);
TOK::LuaInt g_varBrushPattern("EditorState.BrushPattern", nullptr, 0);
TOK::LuaInt g_varHorizontalType("EditorState.BrushHorizontalTerrainType", nullptr, 0);
TOK::LuaInt g_varSecHorizontalType("EditorState.BrushSecHorizontalTerrainType", nullptr, 0);
TOK::LuaInt g_varVerticalType("EditorState.BrushVerticalTerrainType", nullptr, 0);
TOK::LuaInt g_varSecVerticalType("EditorState.BrushSecVerticalTerrainType", nullptr, 0);
TOK::LuaInt g_varStrength("EditorState.BrushStrength", nullptr, 0);
TOK::LuaInt g_varHeightChange("EditorState.BrushHeightChange", nullptr, 0);
TOK::LuaInt g_varObjectsDensity("EditorState.BrushObjectsDensity", nullptr, 0);
TOK::LuaStr g_varObjClassList("EditorState.ObjClassList", nullptr, "");
TOK::LuaStr g_varStatusText1("EditorState.StatusText1", nullptr, "");
TOK::LuaStr g_varStatusText2("EditorState.StatusText2", nullptr, "");
TOK::LuaStr g_varStatusText3("EditorState.StatusText3", nullptr, "");
TOK::LuaStr g_varStatusIcon1("EditorState.StatusIcon1", nullptr, "");
TOK::LuaStr g_varStatusIcon2("EditorState.StatusIcon2", nullptr, "");

} // namespace

// Overwrites every field, so a change made to the mirror and not yet written back is lost here.
void EditorState::ReadVariables()
{
    // Any non-zero value counts as active. The number itself is not kept: a script's 5 becomes
    // true and goes back as 1.
    bActive = g_varActive.Get() != 0;
    iMode = g_varMode.Get();
    iBrushType = g_varBrushType.Get();
    iBrushSize = g_varBrushSize.Get();
    iBrushPattern = g_varBrushPattern.Get();
    iHorizontalType = g_varHorizontalType.Get();
    iSecHorizontalType = g_varSecHorizontalType.Get();
    iVerticalType = g_varVerticalType.Get();
    iSecVerticalType = g_varSecVerticalType.Get();
    iStrength = g_varStrength.Get();
    iHeightChange = g_varHeightChange.Get();
    iObjectsDensity = g_varObjectsDensity.Get();
    strObjClassList = g_varObjClassList.Get();
    strStatusText1 = g_varStatusText1.Get();
    strStatusText2 = g_varStatusText2.Get();
    strStatusText3 = g_varStatusText3.Get();
    strStatusIcon1 = g_varStatusIcon1.Get();
    strStatusIcon2 = g_varStatusIcon2.Get();
}

// Set marks the variable and calls back only when the value differs.
void EditorState::WriteVariables() const
{
    // The variables are set one after another, so a callback that runs during an early Set still
    // sees the old values of those further down.
    g_varActive.Set(bActive ? 1 : 0);
    g_varMode.Set(iMode);
    g_varBrushType.Set(iBrushType);
    g_varBrushSize.Set(iBrushSize);
    g_varBrushPattern.Set(iBrushPattern);
    g_varHorizontalType.Set(iHorizontalType);
    g_varVerticalType.Set(iVerticalType);
    g_varStrength.Set(iStrength);
    g_varHeightChange.Set(iHeightChange);
    g_varObjectsDensity.Set(iObjectsDensity);
    g_varObjClassList.Set(strObjClassList);
    g_varStatusText1.Set(strStatusText1);
    g_varStatusText2.Set(strStatusText2);
    g_varStatusText3.Set(strStatusText3);
    g_varStatusIcon1.Set(strStatusIcon1);
    g_varStatusIcon2.Set(strStatusIcon2);
}

// Compare these with the mirror's texts to learn whether a script has changed a variable since the
// last read or write.
std::string GetStatusText1Variable() { return g_varStatusText1.Get(); }
std::string GetStatusText2Variable() { return g_varStatusText2.Get(); }
std::string GetObjClassListVariable() { return g_varObjClassList.Get(); }

} // namespace EDIT
