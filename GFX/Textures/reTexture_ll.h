#pragma once
// The store behind the texture registry: the table of entries indexed by id,
// the index from kind and name to id and the map from resolved file to the
// latest id of that file. Entries are only ever appended, so ids stay valid.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "GFX/Textures/txDDSHeader.h"
#include "GFX/Textures/txDDSReader.h"
#include "GFX/Textures/txTextureNameIndex.h"
#include "Platform/D3D9/D3D9.h"

namespace GFX {

enum class TextureKind : int32_t { Standalone = 0, Dynamic = 1, Async = 2 };

inline constexpr int32_t kNoTexture = -1;

struct TextureEntry {
    std::string name;
    // Empty when no file was found: only an atlas can serve such an entry.
    std::string fileName;
    bool dtm = false;
    // One reference held; null until loaded.
    IDirect3DBaseTexture9* texture = nullptr;
    BAS::Point size;
    uint32_t format = 0;
    bool infoLoaded = false;
    bool aliasChecked = false;
    int32_t alias = kNoTexture;
    bool async = false;
    uint8_t* readBuffer = nullptr;
    uint32_t readSize = 0;
    int32_t readRequest = -1;
    // The file reader that holds readRequest: only it may be asked, since
    // the other one's ids mean other reads and its workers may still write.
    BAS::IAsyncReader* reader = nullptr;
};

class CTextureLowLevel {
public:
    CTextureLowLevel();
    virtual ~CTextureLowLevel();
    CTextureLowLevel(const CTextureLowLevel&) = delete;
    CTextureLowLevel& operator=(const CTextureLowLevel&) = delete;

    // The id of the name under the kind, appended when new.
    int32_t AddTexture(std::string_view name, TextureKind kind);
    // The name under the kinds Dynamic, Standalone and Async, in that order; -1 when none.
    int32_t FindTexture(const std::string& strName) const;
    // The id registered last for the resolved file; -1 when none.
    int32_t FindTextureByFile(const std::string& strFile) const;
    // The first existing candidate file of the name, empty when none exists.
    static std::string ResolveTextureFile(const std::string& strName);

    // Device capabilities clamp sizes and textures are made on it; null until set-up.
    void SetDevice(IDirect3DDevice9* pDevice);
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }

    // Size and format into the entry, asked of the file once; a failure logs
    // one line and leaves (0, 0) and format 0.
    void LoadTextureInfo(int32_t iId);
    // The entry's own texture, loaded on first use; null for async entries
    // still reading, for entries without a file and for files that do not load.
    IDirect3DBaseTexture9* GetStandaloneTexture(int32_t iId);
    // One synchronous load with a full mip chain, in the managed pool; a name
    // holding ".cube" makes a cube texture.
    IDirect3DBaseTexture9* LoadTextureFromFile(const std::string& strFile);
    // The size to create the image with: the file's own (both D3DX_DEFAULT)
    // unless it exceeds the device's limits.
    void ComputeLoadSize(const uint8_t* pBytes, uint32_t uCount, uint32_t& uWidth, uint32_t& uHeight) const;

    // The whole-file read of an async entry, on the selected reader; the id
    // joins the pending list.
    void StartAsyncRead(int32_t iId);
    // A finished read becomes the entry's texture; a failed one, or bytes
    // that make no texture, leave the entry to be read again.
    void PollAsyncTexture(int32_t iId);
    // Over the pending list; an id leaves it once it has a texture.
    void PollPendingTextures();
    size_t GetPendingCount() const { return m_pending.size(); }

    void ReleaseTexture(int32_t iId);
    void ReleaseAllTextures();

    // A square texture with its whole mip chain for a dynamic slot: managed
    // when DTM.UseManagedPool is set, else dynamic in the default pool.
    IDirect3DTexture9* CreateSquareTexture(uint32_t uSize, D3DFORMAT format);
    // Streams the entry's DDS levels into the target on the selected reader;
    // -1 when no read can be started.
    int32_t RequestDDSLevels(int32_t iId, IDirect3DTexture9* pTarget);
    // The asynchronous DDS reader while the manager's switch says so, else
    // the synchronous one.
    CAsyncDDSReader& GetDDSReader();

    bool IsValid(int32_t iId) const { return iId >= 0 && static_cast<size_t>(iId) < m_entries.size(); }
    TextureEntry& GetEntry(int32_t iId) { return m_entries[static_cast<size_t>(iId)]; }
    const TextureEntry& GetEntry(int32_t iId) const { return m_entries[static_cast<size_t>(iId)]; }
    size_t GetEntryCount() const { return m_entries.size(); }

private:
    // The id of the name under the kind; -1 when none.
    int32_t FindUnder(TextureKind kind, std::string_view name) const;
    // Scales the larger side down to the device's limit, width first.
    void ClampToDevice(uint32_t& uWidth, uint32_t& uHeight) const;

    // A texture made from a whole file's bytes, null when they make none.
    IDirect3DTexture9* CreateTextureFromBytes(const uint8_t* pBytes, uint32_t uCount) const;
    // The texture of the entry's read bytes becomes its own; false when they make none.
    bool PlaceReadTexture(TextureEntry& entry) const;
    // Names the entry's file in the log, once for the life of the manager.
    void TellDamaged(const TextureEntry& entry);
    void FreeReadBuffer(TextureEntry& entry);

    IDirect3DDevice9* m_pDevice = nullptr;
    CDDSHeaderManager m_headerCache;
    std::unique_ptr<CAsyncDDSReader> m_pSyncDDSReader;
    std::unique_ptr<CAsyncDDSReader> m_pAsyncDDSReader;
    // Ids with a whole-file read in flight or to be started again.
    std::vector<int32_t> m_pending;
    std::vector<TextureEntry> m_entries;
    TextureNameIndex m_names;
    std::unordered_map<std::string, int32_t> m_files;
    // Files already named in the log as unreadable.
    std::unordered_set<std::string> m_damagedFiles;
};

} // namespace GFX
