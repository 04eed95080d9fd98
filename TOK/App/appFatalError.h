#pragma once
// The one box a fatal error shows. A message that is a text id is shown
// translated; any other message is replaced by a general text with a code
// that names the throw site without showing it: the hash of the source
// file's lower-cased name from its last separator, and the line.
#include <cstdint>
#include <string>

#include "BAS/Core/crException.h"

// "[[2281][%08X:%04X][]]" of the site.
std::string FatalErrorCode(const char* szFile, int32_t iLine);
// The box text and caption for the exception.
std::string FatalErrorText(const BAS::ExCritical& error);
std::string FatalErrorCaption();
// Logs the exception, marks the run as failed, then shows the box.
void ShowFatalErrorBox(const BAS::ExCritical& error);
