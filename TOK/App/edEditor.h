#pragma once
// The map editor as engine code sees it: the editor sets and clears this
// pointer itself; while it is null there is no editor.
namespace EDIT {
class Editor;
}

extern EDIT::Editor* g_pEditor;

inline bool IsEditorActive() { return g_pEditor != nullptr; }

// Re-initialises the editor after its map or terrain changed (bRecreate:
// deactivate and recreate every brush). The editor installs it; it is
// called only while g_pEditor is set.
using EditorReloadFn = void (*)(bool bRecreate);
extern EditorReloadFn g_pfnEditorReload;
void ReloadEditor(bool bRecreate);
