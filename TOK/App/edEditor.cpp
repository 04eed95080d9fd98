#include "TOK/App/edEditor.h"

EDIT::Editor* g_pEditor = nullptr;
