/*
 * Shows the text in an SDL message box, and logs it when that fails.
 */
#include "TOK/App/appMessageBox.h"

#include "BAS/Core/crDebug.h"
#include "Platform/SDL/SdlMessageBox.h"

void PresentAppMessageBox(const char* szCaption, const char* szText)
{
    if (!Platform::ShowSdlMessageBox(szCaption, szText))
        BAS_LOG_ERROR(BAS::g_catDebug, "%s: %s", szCaption, szText);
}
