// The local high-score files: an LZIS block over a persist stream of the
// count and the entries, best first.
#include <algorithm>

#include "BAS/Core/crDebug.h"
#include "BAS/Files/blkLZIS.h"
#include "BAS/Files/fsFileUtil.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/psPersistStream.h"
#include "TOK/App/appHighScore.h"
#include "TOK/World/geSerializeString.h"

namespace TOK::HighScore {
namespace {

constexpr uint32_t kOpenMode = 0x33;
constexpr uint32_t kCreateMode = 0x0F;
constexpr uint32_t kPageSize = 32768;
constexpr uint32_t kLevel = 2;

// LoadLocal and SaveLocal both go through these three calls, so reading and writing share one
// field order; reordering or adding a field makes the files already on disk unreadable.
void PersistEntry(BAS::IPersistStream& stream, HighScoreEntry& entry)
{
    stream.Persist(entry.uScore);
    SerializeString(stream, entry.strName);
    SerializeString(stream, entry.strComment);
}

// Runs inside SaveLocal's failure path, so a second exception is swallowed here and SaveLocal can
// still return false.
void DeleteQuietly(const std::string& strPath)
{
    try {
        if (BAS::FSExists(strPath.c_str()))
            BAS::FSDelete(strPath.c_str());
    } catch (const BAS::Exception&) {
    }
}

} // namespace

std::string LocalFilePath(int32_t iMap)
{
    return "AppData/Users/highscore" + std::to_string(iMap) + ".dat";
}

std::vector<HighScoreEntry> LoadLocal(int32_t iMap)
{
    std::vector<HighScoreEntry> entries;
    const std::string strPath = LocalFilePath(iMap);
    try {
        if (!BAS::FSExists(strPath.c_str()))
            return entries;
        BAS::RCPtr<BAS::IBlock> pContent = BAS::OpenLZISBlock(BAS::FSOpen(strPath.c_str(), kOpenMode));
        BAS::RCPtr<BAS::IPersistStream> pStream = BAS::CreatePersistStream(0, pContent);
        uint32_t uCount = 0;
        pStream->Persist(uCount);
        // Grown as read: a damaged count cannot size the list.
        for (uint32_t u = 0; u < uCount; ++u) {
            HighScoreEntry entry;
            PersistEntry(*pStream, entry);
            // Appended only after all its fields were read: when reading throws inside the third
            // entry, the first two are kept and the partial one is dropped.
            entries.push_back(std::move(entry));
        }
    } catch (const BAS::Exception&) {
    }
    return entries;
}

bool SaveLocal(int32_t iMap, std::vector<HighScoreEntry>& entries)
{
    // The caller's list is sorted in place. The sort is stable, so equal scores keep their order:
    // 500, 300 and a newly appended 300 end with the older 300 above the new one.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const HighScoreEntry& a, const HighScoreEntry& b) { return a.uScore > b.uScore; });
    const std::string strPath = LocalFilePath(iMap);
    const std::string strTemp = strPath + ".tmp";
    try {
        BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(strTemp.c_str(), kCreateMode);
        BAS::RCPtr<BAS::IBlock> pContent = BAS::CreateLZISBlock(pFile, kPageSize, kLevel);
        BAS::RCPtr<BAS::IPersistStream> pStream = BAS::CreatePersistStream(1, pContent);
        uint32_t uCount = static_cast<uint32_t>(entries.size());
        pStream->Persist(uCount);
        for (HighScoreEntry& entry : entries)
            PersistEntry(*pStream, entry);
        // The layers are let go from the top down: the stream goes before its block is flushed,
        // and the block before the file. Flushing a lower layer first could miss data still held
        // above it, and this function must hold no reference to the temporary file when it is
        // renamed.
        pStream = nullptr;
        pContent->Flush();
        pContent = nullptr;
        pFile->Flush();
        pFile = nullptr;
        BAS::ReplaceFileByRename(strTemp.c_str(), strPath.c_str());
        return true;
    } catch (const BAS::Exception&) {
        BAS_LOG_ERROR(BAS::g_catDebug, "Saving the high scores %s failed", strPath.c_str());
        DeleteQuietly(strTemp);
        return false;
    }
}

} // namespace TOK::HighScore
