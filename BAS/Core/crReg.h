#pragma once
// Registry keys of the installation (a store in the user's configuration
// folder stands in for the registry), and the two values the engine reads
// from under "Software\Corvane Games\" and the application's key name.
#include <string>

#include "BAS/Core/crException.h"

namespace BAS {

class RegKey {
public:
    class Exception : public BAS::Exception {};

    // HKEY_LOCAL_MACHINE.
    RegKey();
    // Opens the subkey, creating it when missing.
    RegKey(const RegKey& parent, const char* szName);

    // The data of the value with exactly this name; empty when there is none,
    // or when a value whose name or data does not fit 1024 bytes comes first.
    std::string GetValue(const char* szName) const;
    // Throws Exception when the store cannot be written.
    void SetValue(const char* szName, const std::string& strData) const;

    const std::string& GetPath() const { return m_strPath; }

private:
    std::string m_strPath;
};

// Setting the name empties the cached values.
void SetAppKeyName(const char* szName);
const std::string& GetAppKeyName();
// "AppName"; when empty and bWithoutDefault is false, the key name.
std::string GetRegistryAppName(bool bWithoutDefault = false);
// "Language"; "English" when empty.
std::string GetRegistryLanguage();

} // namespace BAS
