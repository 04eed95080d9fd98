// The editor's prefab holder and the select-prefab brush's box as the rest
// of the editor asks about them.
#include "BAS/Core/crTerminal.h"
#include "TOK/App/appRenderEngine.h"
#include "TOK/Editor/edEditorObject.h"
#include "TOK/Editor/edPrefabFile.h"
#include "TOK/Editor/edSelectPrefabBrush.h"
#include "TOK/Script/luaState.h"

namespace EDIT {

bool Editor::IsPrefabBoxEmpty() const
{
    const EditBrushPtr pBrush = GetBrush(BrushSlot::SelectPrefab);
    return !pBrush || static_cast<const SelectPrefabBrush*>(pBrush.Get())->IsMarkedBoxEmpty();
}

bool Editor::PlacePrefabAtScreenCentre(const char* szFile)
{
    const PrefabReadResult result = ImportPrefab(g_LuaState, m_prefab, szFile);
    if (g_pRenderEngine) {
        const BAS::Point centre =
            g_pRenderEngine->PickTerrainPoint(BAS::Terminal::GetWidth() / 2, BAS::Terminal::GetHeight() / 2);
        m_prefab.m_origin = BAS::Point(centre.x, centre.y);
    }
    return result != PrefabReadResult::NotAPoint;
}

} // namespace EDIT
