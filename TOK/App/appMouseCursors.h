#pragma once
// The three mouse cursors of the application: the wait cursor while it is
// on, else the UI cursor when one is set, else the application cursor. Each
// change applies the chosen file through the render engine.
#include <string>

namespace TOK {

void SetWaitMouseCursor(bool bOn);
void SetUIMouseCursor(const std::string& strFile);
void SetAppMouseCursor(const std::string& strFile);
const std::string& GetShownMouseCursor();
// Back to the start-up names (a new run, tests).
void ResetMouseCursors();

} // namespace TOK
