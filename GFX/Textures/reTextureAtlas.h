#pragma once
// Texture atlases: many small textures packed into a few large ones. A
// folder's "index.xml" names each packed texture, the atlas that holds it
// and its rectangle as offset u, offset v, scale u, scale v of the texture
// coordinates. Slots are indexed by texture id; ids an index registered stay
// registered when the list is cleared, only the slots go.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Data/dtXMLParser.h"
#include "GFX/Textures/reTexture_ll.h"
#include "GFX/Textures/txDtmFallbacks.h"

namespace GFX {

using TextureRemap = std::array<float, 4>;

struct TextureAtlasSlot {
    int32_t atlas = kNoTexture;
    TextureRemap remap = {0.0f, 0.0f, 1.0f, 1.0f};
};

// The rectangle of a whole texture.
extern const TextureRemap kWholeTexture;

// The fallback list is what the dynamic texture manager draws from while no slot serves.
class TextureAtlasList : public IDtmFallbacks {
public:
    explicit TextureAtlasList(CTextureLowLevel& owner) : m_owner(owner) {}

    // Reads folder + "index.xml", adding to what the list holds; a missing
    // index is silent, a damaged one logged with the slots read before it kept.
    void Load(const std::string& strFolder, TextureKind kind);
    void Clear() { m_slots.clear(); }

    // The slot's rectangle, else the whole texture's.
    const TextureRemap& GetRemap(int32_t iId) const override;
    // The atlas's own texture, loaded on first use; null without an atlas.
    IDirect3DBaseTexture9* GetAtlasTexture(int32_t iId) override;
    // The entry's size when it has one, else its rectangle's extent in the
    // atlas's texels (scale times the atlas's size), then kept in the entry.
    BAS::Point GetAtlasSize(int32_t iId);

    // The slot of the id, grown to hold it.
    TextureAtlasSlot& SlotFor(int32_t iId);
    CTextureLowLevel& GetOwner() { return m_owner; }

private:
    const TextureAtlasSlot* FindSlot(int32_t iId) const;

    std::vector<TextureAtlasSlot> m_slots;
    CTextureLowLevel& m_owner;
};

// Fills a list from an index: "texture" registers its name and makes its
// slot current, "normal" and "low" set the current slot's atlas and remap.
class CAtlasReader : public BAS::IXmlReader {
public:
    CAtlasReader(std::string strFolder, TextureAtlasList& list, TextureKind kind)
        : m_strFolder(std::move(strFolder)), m_list(list), m_kind(kind)
    {
    }
    void OnElementBegin(BAS::IXmlElement* pElement) override;
    void OnElementEnd(BAS::IXmlElement*) override {}

private:
    int32_t m_iCurrent = kNoTexture;
    std::string m_strFolder;
    TextureAtlasList& m_list;
    TextureKind m_kind;
};

// The numbers of "%f,%f;%f,%f" (',' also taken before the third) in order;
// those the scan does not reach keep their values.
void ScanRemap(const char* szText, TextureRemap& remap);

} // namespace GFX
