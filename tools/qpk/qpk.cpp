// qpk: lists, extracts and adds the files of a pack, through the engine's
// own disk and pack file systems; lists and extracts saved games too.
//
//   qpk list PACK
//   qpk extract PACK FOLDER     every file of the pack, below FOLDER
//   qpk add PACK SOURCE...      files and folders, at the same relative paths;
//                               the pack is created when it does not exist.
//                               Every name and the whole pack are checked
//                               first, so a refused add changes nothing
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BAS/Files/fsBlockDecompress.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsWin.h"

using namespace BAS;

namespace {

struct UsageError {
    std::string text;
};

// A refusal found before anything changed.
struct Failure {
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

// Through the decompressing layer, as the engine reads: a saved game is a
// page-compressed file holding a pack.
RCPtr<IFileSystem> OpenPackForReading(IFileSystem& disk, const char* szPack)
{
    RCPtr<IBlockDecompressFS> pDecompress = CreateBlockDecompressFS(&disk);
    RegisterPageCodecs(*pDecompress);
    return CreatePackFS(OpenBlockPool(pDecompress->Open(szPack, FS::omRead | FS::omShareRead)));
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

// One file or folder that an add puts into the pack.
struct AddItem {
    std::string source;
    std::string target;
    bool bFolder;
};

// The sources with everything below them, folders before their content;
// every file is opened once, so one that cannot be read stops the add
// before the pack changes.
void PlanAdd(IFileSystem& disk, const std::string& source, const std::string& target, std::vector<AddItem>& plan)
{
    const bool bFolder = disk.GetAttributes(source.c_str()) & FS::faFolder;
    plan.push_back({source, target, bFolder});
    if (!bFolder) {
        disk.Open(source.c_str(), FS::omRead | FS::omShareRead);
        return;
    }
    for (RCPtr<FS::IEnum> p = disk.FindFirst(source.c_str()); p->IsValid(); p->Next())
        PlanAdd(disk, p->GetPath(), Join(target, p->GetName()), plan);
}

// Pack names match without regard to the case of ASCII letters.
std::string PackKey(std::string_view path)
{
    std::string key(path);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return key;
}

enum class Kind { Missing, File, Folder };

Kind KindInPack(IFileSystem& pack, const std::string& path)
{
    if (!pack.Exists(path.c_str()))
        return Kind::Missing;
    return (pack.GetAttributes(path.c_str()) & FS::faFolder) ? Kind::Folder : Kind::File;
}

const char* KindName(Kind kind)
{
    return kind == Kind::Folder ? "a folder" : "a file";
}

// Refuses an add in which a path would have to be a file and a folder at
// once, in the pack (when given) or among the items themselves.
void CheckPlan(IFileSystem* pPack, const std::vector<AddItem>& plan)
{
    std::map<std::string, Kind> planned;
    for (const AddItem& item : plan) {
        bool bInPack = pPack != nullptr;
        for (size_t uEnd = item.target.find('/');; uEnd = item.target.find('/', uEnd + 1)) {
            const bool bLast = uEnd == std::string::npos;
            const std::string path = item.target.substr(0, uEnd);
            const Kind want = bLast && !item.bFolder ? Kind::File : Kind::Folder;
            if (planned.try_emplace(PackKey(path), want).first->second != want)
                throw Failure{"'" + path + "' would be added both as a file and as a folder"};
            // Nothing lies below a missing path, and a wrong kind stops here.
            if (bInPack) {
                const Kind have = KindInPack(*pPack, path);
                if (have != Kind::Missing && have != want)
                    throw Failure{"'" + path + "' is " + KindName(have) + " in the pack; cannot add " + item.source};
                bInPack = have != Kind::Missing;
            }
            if (bLast)
                break;
        }
    }
}

// Reads every folder of the pack: a damaged entry anywhere is refused now,
// before a write could hide it.
void CheckTree(IFileSystem& pack, const std::string& folder)
{
    for (RCPtr<FS::IEnum> p = pack.FindFirst(folder.c_str()); p->IsValid(); p->Next())
        if (p->GetAttributes() & FS::faFolder)
            CheckTree(pack, p->GetPath());
}

void ApplyItem(IFileSystem& pack, IFileSystem& disk, const AddItem& item)
{
    if (item.bFolder) {
        pack.CreateDir(item.target.c_str());
        return;
    }
    if (const size_t uSlash = item.target.rfind('/'); uSlash != std::string::npos)
        pack.CreateDir(item.target.substr(0, uSlash).c_str());
    CopyBlock(disk.Open(item.source.c_str(), FS::omRead | FS::omShareRead),
              pack.Open(item.target.c_str(), FS::omWrite | FS::omCreate | FS::omTruncate));
    std::printf("%s\n", item.target.c_str());
}

void Add(IFileSystem& disk, const char* szPack, const std::vector<std::string>& sources)
{
    std::vector<AddItem> plan;
    for (const std::string& source : sources)
        PlanAdd(disk, source, PackPathOf(source), plan);
    const bool bExists = disk.Exists(szPack);
    if (bExists) {
        // Checked through a reader, which cannot change the pack.
        RCPtr<IFileSystem> pPack = OpenPackForReading(disk, szPack);
        CheckTree(*pPack, "");
        CheckPlan(pPack.Get(), plan);
    } else {
        CheckPlan(nullptr, plan);
    }
    RCPtr<IBlock> pFile = disk.Open(szPack, FS::omRead | FS::omWrite | (bExists ? 0 : FS::omCreate));
    RCPtr<IFileSystem> pPack = CreatePackFS(bExists ? OpenBlockPool(pFile) : CreateBlockPool(pFile, 8));
    size_t uDone = 0;
    try {
        for (; uDone < plan.size(); ++uDone)
            ApplyItem(*pPack, disk, plan[uDone]);
        pPack->Flush();
    } catch (...) {
        // Whatever was written stays: say exactly what.
        for (size_t i = 0; i < uDone; ++i)
            std::fprintf(stderr, "qpk: added before the failure: %s\n", plan[i].target.c_str());
        if (uDone < plan.size())
            std::fprintf(stderr, "qpk: failed while adding: %s\n", plan[uDone].target.c_str());
        else
            std::fprintf(stderr, "qpk: failed while storing the pack\n");
        throw;
    }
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
        Add(*pDisk, szPack, std::vector<std::string>(args.begin() + 2, args.end()));
    } else {
        throw UsageError{};
    }
    return 0;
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
    } catch (const Failure& failure) {
        std::fprintf(stderr, "qpk: %s\n", failure.text.c_str());
    } catch (const BAS::Exception& ex) {
        std::fprintf(stderr, "qpk: %s\n", BAS::DescribeException(ex).c_str());
    }
    return 1;
}
