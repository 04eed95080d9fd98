#pragma once
// A realm's "terrain.qpk": a private pack beside the realm's grids holding
// what the renderer derives from them (vertex caches, splat maps, the baked
// image). One pack is open at a time, for one load or save; members are read
// as stored, never decompressed.
#include <string>

#include "BAS/Files/fs.h"

namespace GFX {

// The folder ends with its separator; "terrain.qpk" is appended directly. A
// missing pack is created empty. A file that cannot be opened or holds no
// block pool throws BAS::Exception, with nothing kept open and the file as
// it was.
BAS::RCPtr<BAS::IFileSystem> OpenTerrainPack(const std::string& strFolder);
// Flushes and releases the pack, then its file; nothing when none is open.
void CloseTerrainPack();

// Opens the pack and closes it on every way out of the scope.
class TerrainPackScope {
public:
    explicit TerrainPackScope(const std::string& strFolder) : m_pPack(OpenTerrainPack(strFolder)) {}
    ~TerrainPackScope();
    TerrainPackScope(const TerrainPackScope&) = delete;
    TerrainPackScope& operator=(const TerrainPackScope&) = delete;

    BAS::IFileSystem& Pack() { return *m_pPack; }
    // Closes now, so that a failed flush reaches the caller.
    void Close();

private:
    BAS::RCPtr<BAS::IFileSystem> m_pPack;
};

} // namespace GFX
