#pragma once
// Finds the script file and line at the start of a report ("dir/a.lua(12)"
// or "dir/a.lua:12"), so that the log can write them as a location a
// development environment jumps to.
#include <string>

// On a match the text becomes what follows the location.
bool ParseScriptErrorLocation(std::string& strText, std::string& strFile, int& iLine);
