/*
 * Defines the global editor pointer, which is null at start-up.
 */
#include "TOK/edEditor.h"

EDIT::Editor* g_pEditor = nullptr;
