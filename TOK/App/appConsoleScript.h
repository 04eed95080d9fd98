#pragma once
// The engine side of the console's script functions in the table "UI" of
// the main script state. Each call is protected; a missing table or function
// or a failing call shows nothing, and the script stack is left as found.

void AddConsoleLog(const char* szText);
void ShowConsoleLog();
// False when UI.IsInited is missing or fails: a console that cannot answer
// cannot show what is queued for it either.
bool IsConsoleInited();
void DestroyConsole();

// Any function of "UI" the same way, without or with one boolean argument;
// answers whether its result is true.
bool CallUIFunction(const char* szFunction);
bool CallUIFunction(const char* szFunction, bool bFlag);
// Answers whether the function was there and returned without an error.
bool RunUIFunction(const char* szFunction);
