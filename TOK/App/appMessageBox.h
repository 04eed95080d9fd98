#pragma once
// The presenter of BAS::ErrorBox for the program: the desktop's box where a
// display exists, else the log (standard error has the text already).
void PresentAppMessageBox(const char* szCaption, const char* szText);
