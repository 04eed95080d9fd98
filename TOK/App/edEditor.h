#pragma once
// The map editor as engine code sees it: the editor sets and clears this
// pointer itself; while it is null there is no editor.
namespace EDIT {
class Editor;
}

extern EDIT::Editor* g_pEditor;

inline bool IsEditorActive() { return g_pEditor != nullptr; }
