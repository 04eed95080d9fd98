/*
 * Records in the registry which program ran last and from where. Only the writing of values is
 * shielded from registry errors; an exception while the keys are set up reaches the caller.
 */
#include "TOK/appLastRun.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "BAS/crReg.h"
#include "BAS/crSystem.h"
#include "BAS/fsGlobal.h"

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
    // Cuts the file name off the end: "C:\Game\config.lua" has 18 characters, less 10 for
    // "config.lua" leaves "C:\Game\". The min keeps the unsigned subtraction from wrapping when
    // the path is shorter than the name.
    strFolder.resize(strFolder.size() - std::min(strFolder.size(), std::strlen(szConfigFile)));

    BAS::RegKey company(BAS::RegKey(BAS::RegKey(), "SOFTWARE"), "Corvane Games");
    BAS::RegKey application(company, szAppName);
    SetValueIgnoringFailure(application, "Version", version.GetVersionText());
    SetValueIgnoringFailure(application, "Path", strFolder);

    std::string strExecutable = std::string(BAS::GetExecDirectory()) + BAS::GetExecFilename();
    SetValueIgnoringFailure(company, "LastRun", strExecutable);
    SetValueIgnoringFailure(company, "LastRunPath", strFolder);
}
