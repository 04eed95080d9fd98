#pragma once
// The select-objects brush asks the scripts' groups dialog through the
// global table "UI"; a missing table or function, or one that raises, is a
// closed dialog.
namespace EDIT {

void GroupsDlgSetDrag(bool bA, bool bB, bool bC);
bool IsGroupsDlgOpen();

} // namespace EDIT
