#pragma once
// Stands in for the Windows registry: keys and values kept in an ini file in
// the user's configuration folder, one section per key path
// ("[HKEY_LOCAL_MACHINE\Software\...]"), values as name=data lines in the
// order they were first written. Key paths match in any case, as in the
// registry; value names are compared by their callers. Thread-safe.
#include <string>
#include <utility>
#include <vector>

namespace Platform::Registry {

// The store file; by default "registry.ini" in "Corvane Games" below the
// XDG configuration folder. Setting it drops what was read before.
void SetStoreFile(const std::string& strPath);
std::string GetStoreFile();

// Makes the key exist (in memory until a value is written).
void CreateKey(const std::string& strKeyPath);
// The values of a key in their order; none for a missing key.
std::vector<std::pair<std::string, std::string>> GetValues(const std::string& strKeyPath);
// Sets a value and writes the store; false when the file cannot be written.
bool SetValue(const std::string& strKeyPath, const std::string& strName, const std::string& strData);

} // namespace Platform::Registry
