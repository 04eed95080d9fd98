/*
 * Opens one registry key for the company and one beneath it for the application, then writes each
 * value separately, so one failed write does not stop the rest.
 */
#include "TOK/App/appLastRun.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "BAS/Core/crReg.h"
#include "BAS/Core/crSystem.h"
#include "BAS/Files/fsGlobal.h"

namespace {

void SetValueIgnoringFailure(const BAS::RegKey& key, const char* szName, const std::string& strData)
{
    try {
        key.SetValue(szName, strData);
    } catch (const BAS::RegKey::Exception&) {
    }
}

} // namespace

void RecordLastRun(BAS::IVersion& version, const char* szConfigFile, const char* szAppName)
{
    std::string strFolder;
    BAS::GetOSPath(szConfigFile, strFolder);
    // Cuts the file name off the full path: "/game/config.ini" loses 10 characters and leaves
    // "/game/". The minimum keeps the size from wrapping below zero.
    strFolder.resize(strFolder.size() - std::min(strFolder.size(), std::strlen(szConfigFile)));

    BAS::RegKey company(BAS::RegKey(BAS::RegKey(), "SOFTWARE"), "Corvane Games");
    BAS::RegKey application(company, szAppName);
    SetValueIgnoringFailure(application, "Version", version.GetVersionText());
    SetValueIgnoringFailure(application, "Path", strFolder);

    std::string strExecutable = std::string(BAS::GetExecDirectory()) + BAS::GetExecFilename();
    SetValueIgnoringFailure(company, "LastRun", strExecutable);
    SetValueIgnoringFailure(company, "LastRunPath", strFolder);
}
