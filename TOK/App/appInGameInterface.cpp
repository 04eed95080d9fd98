/*
 * Forwards both calls to script functions through CallUIFunction and keeps no shown state of its
 * own.
 */
#include "TOK/App/appInGameInterface.h"

#include "TOK/App/appConsoleScript.h"

TOK::InGameInterface* g_pInGameInterface = nullptr;

namespace TOK {

void InGameInterface::Show(bool bShow)
{
    CallUIFunction("ShowInGameInterface", bShow);
}

bool InGameInterface::IsShown()
{
    return CallUIFunction("IsShownInGameInterface");
}

} // namespace TOK
