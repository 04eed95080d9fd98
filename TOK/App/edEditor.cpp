/*
 * Holds the pointers through which engine code reaches the editor; until they are filled,
 * ReloadEditor does nothing and CreateEditor answers null.
 */
#include "TOK/App/edEditor.h"

EDIT::IEditor* g_pEditor = nullptr;
bool g_bEditorHoldsSmallObjects = false;
EditorReloadFn g_pfnEditorReload = nullptr;

namespace {
EDIT::EditorFactory s_pfnEditorFactory = nullptr;
}

void ReloadEditor(bool bRecreate)
{
    if (g_pEditor && g_pfnEditorReload) g_pfnEditorReload(bRecreate);
}

void SetEditorFactory(EDIT::EditorFactory pfnFactory) { s_pfnEditorFactory = pfnFactory; }

EDIT::IEditor* CreateEditor() { return s_pfnEditorFactory ? s_pfnEditorFactory() : nullptr; }
