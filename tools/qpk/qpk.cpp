// qpk: lists, extracts and adds the files of a pack, through the engine's
// own disk and pack file systems.
//
//   qpk list PACK
//   qpk extract PACK FOLDER     every file of the pack, below FOLDER
//   qpk add PACK SOURCE...      files and folders, at the same relative paths;
//                               the pack is created when it does not exist
#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "BAS/fsPack.h"
#include "BAS/fsWin.h"

using namespace BAS;

namespace {

struct UsageError {
    std::string text;
};

std::string Join(const std::string& folder, std::string_view name)
{
    return folder.empty() ? std::string(name) : folder + "/" + std::string(name);
}

// A pack comes from anyone: a name that could leave the target folder, or
// that the disk would read as more than one name, is refused.
bool IsSafeName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos;
}

RCPtr<IFileSystem> OpenPackForReading(IFileSystem& disk, const char* szPack)
{
    return CreatePackFS(OpenBlockPool(disk.Open(szPack, FS::omRead | FS::omShareRead)));
}

void List(IFileSystem& pack, const std::string& folder)
{
    for (RCPtr<FS::IEnum> p = pack.FindFirst(folder.c_str()); p->IsValid(); p->Next()) {
        const std::string path = p->GetPath();
        if (p->GetAttributes() & FS::faFolder) {
            std::printf("%10s  %s/\n", "", path.c_str());
            List(pack, path);
        } else {
            std::printf("%10u  %s\n", pack.GetFileSize(path.c_str()), path.c_str());
        }
    }
}

void Extract(IFileSystem& pack, IFileSystem& disk, const std::string& from, const std::string& to)
{
    disk.CreateDir(to.c_str());
    for (RCPtr<FS::IEnum> p = pack.FindFirst(from.c_str()); p->IsValid(); p->Next()) {
        const std::string name = p->GetName();
        if (!IsSafeName(name)) {
            std::fprintf(stderr, "qpk: skipped unsafe name '%s' in '%s'\n", name.c_str(), from.c_str());
            continue;
        }
        const std::string source = p->GetPath();
        const std::string target = to + "/" + name;
        if (p->GetAttributes() & FS::faFolder) {
            Extract(pack, disk, source, target);
            continue;
        }
        CopyBlock(pack.Open(source.c_str(), FS::omRead | FS::omShareRead),
                  disk.Open(target.c_str(), FS::omWrite | FS::omCreate | FS::omTruncate));
        std::printf("%s\n", target.c_str());
    }
}

// Source paths are relative to the current folder and become the same paths
// in the pack.
std::string PackPathOf(std::string_view source)
{
    while (source.starts_with("./"))
        source.remove_prefix(2);
    while (source.ends_with('/'))
        source.remove_suffix(1);
    std::string path;
    for (size_t uAt = 0; uAt <= source.size();) {
        size_t uEnd = source.find('/', uAt);
        if (uEnd == std::string_view::npos)
            uEnd = source.size();
        const std::string_view name = source.substr(uAt, uEnd - uAt);
        if (!IsSafeName(name))
            throw UsageError{"give sources as relative paths without '.' or '..': " + std::string(source)};
        path = Join(path, name);
        uAt = uEnd + 1;
    }
    return path;
}

void Add(IFileSystem& pack, IFileSystem& disk, const std::string& source, const std::string& target)
{
    if (disk.GetAttributes(source.c_str()) & FS::faFolder) {
        pack.CreateDir(target.c_str());
        for (RCPtr<FS::IEnum> p = disk.FindFirst(source.c_str()); p->IsValid(); p->Next())
            Add(pack, disk, p->GetPath(), Join(target, p->GetName()));
        return;
    }
    if (const size_t uSlash = target.rfind('/'); uSlash != std::string::npos)
        pack.CreateDir(target.substr(0, uSlash).c_str());
    CopyBlock(disk.Open(source.c_str(), FS::omRead | FS::omShareRead),
              pack.Open(target.c_str(), FS::omWrite | FS::omCreate | FS::omTruncate));
    std::printf("%s\n", target.c_str());
}

int Run(const std::vector<std::string>& args)
{
    if (args.size() < 2)
        throw UsageError{};
    RCPtr<IFileSystem> pDisk = CreateWinFS();
    const std::string& command = args[0];
    const char* szPack = args[1].c_str();
    if (command == "list" && args.size() == 2) {
        List(*OpenPackForReading(*pDisk, szPack), "");
    } else if (command == "extract" && args.size() == 3) {
        Extract(*OpenPackForReading(*pDisk, szPack), *pDisk, "", args[2]);
    } else if (command == "add" && args.size() >= 3) {
        std::vector<std::string> targets;
        for (size_t i = 2; i < args.size(); ++i)
            targets.push_back(PackPathOf(args[i]));
        const bool bExists = pDisk->Exists(szPack);
        RCPtr<IBlock> pFile = pDisk->Open(szPack, FS::omRead | FS::omWrite | (bExists ? 0 : FS::omCreate));
        RCPtr<IFileSystem> pPack = CreatePackFS(bExists ? OpenBlockPool(pFile) : CreateBlockPool(pFile, 8));
        for (size_t i = 2; i < args.size(); ++i)
            Add(*pPack, *pDisk, args[i], targets[i - 2]);
        pPack->Flush();
    } else {
        throw UsageError{};
    }
    return 0;
}

std::string ClassName(const std::type_info& type)
{
    int iStatus = 0;
    std::unique_ptr<char, void (*)(void*)> pName(abi::__cxa_demangle(type.name(), nullptr, nullptr, &iStatus),
                                                 std::free);
    return iStatus == 0 ? pName.get() : type.name();
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        if (!error.text.empty())
            std::fprintf(stderr, "qpk: %s\n", error.text.c_str());
        std::fprintf(stderr, "usage: qpk list PACK\n"
                             "       qpk extract PACK FOLDER\n"
                             "       qpk add PACK SOURCE...\n");
    } catch (const BAS::Exception& ex) {
        // Engine exceptions carry their class and throw site, no text.
        std::fprintf(stderr, "qpk: %s at %s:%d\n", ClassName(typeid(ex)).c_str(), ex.GetFile(), ex.GetLine());
    }
    return 1;
}
