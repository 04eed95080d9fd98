#pragma once
// The map editor as engine code sees it: the editor sets and clears this
// pointer itself; while it is null there is no editor.
namespace EDIT {
class Editor;
class GroupTables;
}

extern EDIT::Editor* g_pEditor;
// The object-group tables, apart from the editor so that groups work while
// it is not active; null while there are none, and groups are inert.
extern EDIT::GroupTables* g_pGroupTables;

inline bool IsEditorActive() { return g_pEditor != nullptr; }

// Re-initialises the editor after its map or terrain changed (bRecreate:
// deactivate and recreate every brush). The editor installs it; it is
// called only while g_pEditor is set.
using EditorReloadFn = void (*)(bool bRecreate);
extern EditorReloadFn g_pfnEditorReload;
void ReloadEditor(bool bRecreate);
