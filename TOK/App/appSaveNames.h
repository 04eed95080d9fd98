#pragma once
// Numbered save names "save%04d.sav": one past the number of the greatest
// "*.sav" name of the folder (its characters 5 to 8, so "autosave.sav"
// counts as 0), stepping on while that name is taken (a greatest name that
// is not numbered, or numbers past four digits).
#include <string>

// The folder ends in '/'.
std::string MakeNumberedSaveName(const std::string& strFolder);
