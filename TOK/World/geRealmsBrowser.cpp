/*
 * Reads a world's realm list from XML and answers look-ups in the current one. Load checks and
 * opens the file, then hands it to the parser, which calls CBReader for each element; the reader
 * appends every realm that passes its checks and remembers the default's name. Only after the
 * parse does Load turn that name into an index. The current list and index are shared, unlocked
 * statics handed out by reference, while LoadDefaultRealmInfo works on a list of its own and
 * leaves them alone.
 */
#include "TOK/World/geRealmsBrowser.h"

#include "BAS/Core/crString.h"
#include "BAS/Data/dtXMLParser.h"
#include "BAS/Files/fsException.h"
#include "BAS/Files/fsGlobal.h"
#include "TOK/World/geWorldNames.h"

BAS::DebugCategory g_catRealmsBrowser("realms_browser");

namespace {

RealmList s_realms;
uint32_t s_uDefaultIndex = 0;

bool FolderExists(std::string strFolder)
{
    // The path is queried without its closing slashes, so "world/north/" is looked up as
    // "world/north".
    while (!strFolder.empty() && strFolder.back() == '/')
        strFolder.pop_back();
    return BAS::FSExists(strFolder.c_str()) && (BAS::FSGetAttributes(strFolder.c_str()) & 1);
}

// Looks only at an element's name, not at its depth or order. A "default" may therefore come
// before the realm it names, and a later "default" replaces an earlier one.
class CBReader : public BAS::IXmlReader {
public:
    CBReader(RealmList& list, std::string strWorldFolder) : m_list(list), m_strWorldFolder(std::move(strWorldFolder)) {}

    void OnElementBegin(BAS::IXmlElement* pElement) override
    {
        const std::string strName = pElement->GetName();
        if (strName == "realm")
            ReadRealm(pElement);
        else if (strName == "default")
            m_default = BAS::StringKey(Attr(pElement, "realm").c_str());
    }
    void OnElementEnd(BAS::IXmlElement*) override {}

    BAS::StringKey GetDefault() const { return m_default; }

private:
    static std::string Attr(BAS::IXmlElement* pElement, const char* szName)
    {
        std::string strValue;
        return pElement->GetAttrString(strValue, BAS::StringKey(szName));
    }

    // The first check that fails logs its reason and skips this realm; the parse goes on with the
    // next. Names are not compared with those already listed, so a repeated one is appended too
    // and the look-ups return the earlier entry.
    void ReadRealm(BAS::IXmlElement* pElement)
    {
        const BAS::StringKey name(Attr(pElement, "name").c_str());
        const std::string strDir = Attr(pElement, "dir");
        const std::string strDescription = Attr(pElement, "desc");
        std::string strFolder = m_strWorldFolder + strDir;
        if (strFolder.empty() || strFolder.back() != '/')
            strFolder += '/';
        if (name.IsEmpty()) {
            BAS_LOG_ERROR(g_catRealmsBrowser, "Realm name not set");
        } else if (strDir.empty()) {
            // Tested apart from strFolder, which is never empty here: without "dir" it would be
            // the world folder itself, or "/".
            BAS_LOG_ERROR(g_catRealmsBrowser, "Realm directory not set");
        } else if (!TOK::IsPlainName(strDir.substr(0, strDir.find_last_not_of('/') + 1))) {
            // Closing slashes are cut before the name test: "north/" is tested as "north". The
            // test comes before FolderExists, so a name that fails it is not looked up on disk.
            BAS_LOG_ERROR(g_catRealmsBrowser, "%srealms.xml: realm directory \"%s\" is not a plain name",
                          m_strWorldFolder.c_str(), strDir.c_str());
        } else if (!FolderExists(strFolder)) {
            BAS_LOG_ERROR(g_catRealmsBrowser, "Realm directory does not exist: %s", strFolder.c_str());
        } else if (strDescription.empty()) {
            BAS_LOG_ERROR(g_catRealmsBrowser, "Realm description not set");
        } else {
            m_list.emplace_back(name, strFolder, strDescription);
        }
    }

    RealmList& m_list;
    std::string m_strWorldFolder;
    BAS::StringKey m_default;
};

} // namespace

namespace RealmsBrowser {

// Appends without clearing, so a caller that wants only this file's realms passes an empty list.
// On failure uDefaultIndex keeps its old value.
bool Load(const std::string& strPath, RealmList& list, uint32_t& uDefaultIndex)
{
    if (!BAS::FSExists(strPath.c_str())) {
        BAS_LOG_ERROR(g_catRealmsBrowser, "Realms xml file does not exist: %s\n", strPath.c_str());
        return false;
    }
    const size_t uSlash = strPath.rfind('/');
    // The folder keeps its slash: "worlds/a/realms.xml" gives "worlds/a/". A path without a slash
    // gives an empty prefix.
    CBReader reader(list, uSlash == std::string::npos ? std::string() : strPath.substr(0, uSlash + 1));
    BAS::RCPtr<BAS::IBlock> pFile;
    try {
        pFile = BAS::FSOpen(strPath.c_str(), 0x31);
    } catch (const BAS::FS::Exception& error) {
        BAS_LOG_ERROR(g_catRealmsBrowser, "Error opening realms xml file: %s, file: %s, line %d\n", strPath.c_str(),
                      error.GetFile(), error.GetLine());
        return false;
    }
    // Created outside the try block because the handler below asks the parser for the error's text
    // and position.
    BAS::RCPtr<BAS::IXmlParser> pParser = BAS::CreateXmlParser();
    try {
        pParser->Parse(pFile, &reader);
    } catch (const BAS::XML::ExXmlException&) {
        const char* szText = pParser->GetErrorString();
        BAS_LOG_ERROR(g_catRealmsBrowser, "Error parsing %s: (%d : %d) : %s\n", strPath.c_str(),
                      pParser->GetErrorLine(), pParser->GetErrorColumn(), szText ? szText : "");
        return false;
    } catch (const BAS::Exception& error) {
        BAS_LOG_ERROR(g_catRealmsBrowser, "Unspecified error while parsing %s file: %s, line: %d", strPath.c_str(),
                      error.GetFile(), error.GetLine());
        return false;
    }
    // Index 0 stands when no default is given or none matches, even if the list is empty; users of
    // the index must check it against the size.
    uDefaultIndex = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].m_name == reader.GetDefault()) {
            uDefaultIndex = static_cast<uint32_t>(i);
            break;
        }
    }
    return true;
}

} // namespace RealmsBrowser

RealmList& GetRealmList()
{
    return s_realms;
}

uint32_t& GetDefaultRealmIndex()
{
    return s_uDefaultIndex;
}

// The pointer leads into the current list's storage, so it holds only until that list is changed.
const RealmInfo* FindRealm(BAS::StringKey name)
{
    for (const RealmInfo& info : s_realms)
        if (info.m_name == name)
            return &info;
    return nullptr;
}

const RealmInfo* FindRealmByName(const char* szName)
{
    for (const RealmInfo& info : s_realms)
        if (BAS::StrICmp(info.m_name.c_str(), szName) == 0)
            return &info;
    return nullptr;
}

namespace TOK {

const RealmInfo* GetDefaultRealmInfo()
{
    return s_uDefaultIndex < s_realms.size() ? &s_realms[s_uDefaultIndex] : nullptr;
}

bool LoadDefaultRealmInfo(const std::string& strPath, RealmInfo& info)
{
    RealmList list;
    uint32_t uIndex = 0;
    if (!RealmsBrowser::Load(strPath, list, uIndex) || list.empty())
        return false;
    // In range: the list is not empty, and Load gives either 0 or the index of a match.
    info = list[uIndex];
    return true;
}

} // namespace TOK
