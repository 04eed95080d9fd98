#pragma once
// "AppData/options.ini": the player's options, the machine's facts and the
// tips' state. A missing or unreadable file is an empty store.
#include "BAS/Core/crRefCount.h"
#include "BAS/Data/dtIni.h"

namespace TOK {

inline constexpr const char* kOptionsFile = "AppData/options.ini";

// bFound tells whether there was a file to read.
BAS::RCPtr<BAS::IIni> LoadOptionsIni(bool* pbFound = nullptr);
// Plain text, replacing the file.
void WriteOptionsIniPlain(BAS::IIni& ini);
// Compressed, or plain text in developer mode.
void SaveOptionsIni(BAS::IIni& ini);
// A value the ini text cannot hold is left out and logged in "Debug", so a
// script's text cannot end start-up or a script call.
void SetOptionsValue(BAS::IIni& ini, const char* szSection, const char* szKey, const char* szValue);

} // namespace TOK
