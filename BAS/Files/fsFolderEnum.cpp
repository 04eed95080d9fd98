#include "BAS/Files/fsFolderEnum.h"

#include "BAS/Data/dtRegex.h"
#include "BAS/Files/fsException.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsRefCounted.h"

namespace BAS {
namespace {

// A stack of enumerators: the bottom one over the starting folder, each one
// above over a folder that is the current entry of the one below.
class CFolderEnum : public FS::IEnum, public CFSRefCounted {
public:
    explicit CFolderEnum(const char* szFolder)
    {
        std::string strFolder(szFolder);
        if (!strFolder.empty() && (strFolder.back() == '/' || strFolder.back() == '\\'))
            strFolder.pop_back();
        m_stack.push_back(FSFindFirst(strFolder.c_str()));
        Settle();
    }

    bool IsValid() override { return !m_stack.empty() && m_stack.back()->IsValid(); }

    void Next() override
    {
        Top().Next();
        Settle();
    }

    const char* GetName() override { return Top().GetName(); }
    const char* GetPath() override { return Top().GetPath(); }
    uint32_t GetAttributes() override { return m_stack.empty() ? 0 : m_stack.back()->GetAttributes(); }

private:
    // Descends into every folder it stands on; a used-up enumerator is popped
    // so that its folder's own entry shows next.
    void Settle()
    {
        while (m_stack.back()->IsValid() && (m_stack.back()->GetAttributes() & FS::faFolder))
            m_stack.push_back(FSFindFirst(m_stack.back()->GetPath()));
        if (!m_stack.back()->IsValid())
            m_stack.pop_back();
    }

    FS::IEnum& Top()
    {
        if (m_stack.empty())
            BAS_THROW(FS::Exception);
        return *m_stack.back();
    }

    std::vector<RCPtr<FS::IEnum>> m_stack;
};

std::string WithoutTrailingSlash(const char* szFolder)
{
    std::string strFolder(szFolder);
    if (!strFolder.empty() && strFolder.back() == '/')
        strFolder.pop_back();
    return strFolder;
}

} // namespace

RCPtr<FS::IEnum> CreateFolderEnum(const char* szFolder)
{
    return new CFolderEnum(szFolder);
}

std::vector<std::string> EnumFiles(const char* szFolder, const char* szPattern)
{
    return CollectMatches(FSFindFirst(WithoutTrailingSlash(szFolder).c_str()), szPattern);
}

std::vector<std::string> EnumFilesRecursive(const char* szFolder, const char* szPattern)
{
    return CollectMatches(CreateFolderEnum(WithoutTrailingSlash(szFolder).c_str()), szPattern);
}

std::vector<std::string> CollectMatches(RCPtr<FS::IEnum> pEnum, const char* szPattern)
{
    RCPtr<Regex> pRegex = CreateRegex(WildcardToRegex(szPattern).c_str(), rfIgnoreCase);
    std::vector<std::string> paths;
    for (; pEnum->IsValid(); pEnum->Next()) {
        if (pRegex->IsMatch(pEnum->GetName()))
            paths.emplace_back(pEnum->GetPath());
    }
    return paths;
}

} // namespace BAS
