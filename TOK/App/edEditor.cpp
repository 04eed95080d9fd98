#include "TOK/App/edEditor.h"

EDIT::Editor* g_pEditor = nullptr;
EditorReloadFn g_pfnEditorReload = nullptr;

void ReloadEditor(bool bRecreate)
{
    if (g_pEditor && g_pfnEditorReload) g_pfnEditorReload(bRecreate);
}
