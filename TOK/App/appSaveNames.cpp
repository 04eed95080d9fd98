/*
 * Takes the number out of the greatest "*.sav" path in a folder and counts up from it to a name
 * not in use; an empty folder starts at 0.
 */
#include "TOK/App/appSaveNames.h"

#include <algorithm>
#include <cstdlib>

#include "BAS/Core/crString.h"
#include "BAS/Files/fsFolderEnum.h"
#include "BAS/Files/fsGlobal.h"

namespace {

// The integer of the four characters after the first four, as atoi reads
// them: leading digits, 0 for none.
int32_t NumberOfName(const std::string& strName)
{
    // "save0012.sav" gives "0012" and so 12; "autosave.sav" gives "save" and so 0.
    const std::string strDigits = strName.size() > 4 ? strName.substr(4, 4) : std::string();
    return static_cast<int32_t>(std::atoi(strDigits.c_str()));
}

std::string NumberedName(const std::string& strFolder, int32_t iNumber)
{
    return strFolder + BAS::FormatString("save%04d.sav", iNumber);
}

} // namespace

std::string MakeNumberedSaveName(const std::string& strFolder)
{
    std::vector<std::string> saves = BAS::EnumFiles(strFolder.c_str(), "*.sav");
    if (saves.empty()) return NumberedName(strFolder, 0);
    const std::string& strGreatest = *std::max_element(saves.begin(), saves.end());
    const std::string strName = strGreatest.substr(strGreatest.rfind('/') + 1);
    int32_t iNumber = NumberOfName(strName);
    std::string strPath;
    // Paths compare as text, so "save9999.sav" stays greater than "save10000.sav"; with both
    // present, 10000 is found taken and 10001 is returned.
    do {
        iNumber = static_cast<int32_t>(static_cast<uint32_t>(iNumber) + 1);
        strPath = NumberedName(strFolder, iNumber);
    } while (BAS::FSExists(strPath.c_str()));
    return strPath;
}
