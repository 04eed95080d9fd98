/*
 * Turns a folder's index into slots that say which atlas holds a texture and where, and answers
 * size, rectangle and texture queries from them. Load drives a CAtlasReader over the XML, which
 * registers names with the owning low level store and writes the slots through SlotFor. The
 * queries go through FindSlot, so an id without an atlas falls back to the whole rectangle or a
 * null texture.
 */
#include "GFX/Textures/reTextureAtlas.h"

#include <cmath>
#include <cstdlib>

#include "BAS/Core/crDebug.h"
#include "BAS/Files/fsGlobal.h"

namespace GFX {

const TextureRemap kWholeTexture = {0.0f, 0.0f, 1.0f, 1.0f};

namespace {

// Truncated toward zero; an index's numbers may be anything, so saturated.
int32_t TruncateToInt(float f)
{
    // NaN fails both range tests below, and casting it to an integer is undefined.
    if (std::isnan(f)) return 0;
    // As a float this constant rounds to 2147483648, so >= catches the first value out of range.
    if (f >= 2147483647.0f) return INT32_MAX;
    if (f <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(f);
}

} // namespace

void ScanRemap(const char* szText, TextureRemap& remap)
{
    // "0.5,0;0.25,0.25" fills all four; "0.5,0" stops after two and leaves both scales as they
    // were.
    for (size_t i = 0; i < remap.size(); ++i) {
        char* pEnd = nullptr;
        const float f = std::strtof(szText, &pEnd);
        if (pEnd == szText) return;
        remap[i] = f;
        szText = pEnd;
        if (i + 1 == remap.size()) return;
        // i is 1 after the second number, the one place where ';' may separate.
        if (*szText != ',' && !(i == 1 && *szText == ';')) return;
        ++szText;
    }
}

void CAtlasReader::OnElementBegin(BAS::IXmlElement* pElement)
{
    static const BAS::StringKey kTexture("texture"), kNormal("normal"), kLow("low"), kName("name"),
        kAtlas("atlas"), kRemap("remap");
    const BAS::StringKey key = pElement->GetKey();
    if (key == kTexture) {
        if (const char* szName = pElement->GetAttr(kName); szName && *szName) {
            m_iCurrent = m_list.GetOwner().AddTexture(szName, m_kind);
            m_list.SlotFor(m_iCurrent);
        }
        return;
    }
    if ((key != kNormal && key != kLow) || m_iCurrent == kNoTexture) return;
    const char* szAtlas = pElement->GetAttr(kAtlas);
    if (!szAtlas) return;
    const int32_t iAtlas = m_list.GetOwner().AddTexture((m_strFolder + szAtlas).c_str(), m_kind);
    // "normal" and "low" write the same slot, so the later element's atlas wins; without a remap
    // the rectangle stays.
    TextureAtlasSlot& slot = m_list.SlotFor(m_iCurrent);
    slot.atlas = iAtlas;
    if (const char* szRemap = pElement->GetAttr(kRemap)) ScanRemap(szRemap, slot.remap);
}

void TextureAtlasList::Load(const std::string& strFolder, TextureKind kind)
{
    const std::string strPath = strFolder + "index.xml";
    if (!BAS::FSExists(strPath.c_str())) return;
    // Declared outside the try so that the handler can still ask it where parsing stopped.
    BAS::RCPtr<BAS::IXmlParser> pParser;
    try {
        BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(strPath.c_str(), BAS::FS::omRead | BAS::FS::omShareRead);
        pParser = BAS::CreateXmlParser();
        CAtlasReader reader(strFolder, *this, kind);
        pParser->Parse(pFile, &reader);
    } catch (const BAS::XML::ExXmlException&) {
        const char* szError = pParser->GetErrorString();
        BAS_LOG_ERROR(BAS::g_catDebug, "Error parsing xml file: %s (%d : %d) - %s", strPath.c_str(),
                      pParser->GetErrorLine(), pParser->GetErrorColumn(), szError ? szError : "");
    } catch (const BAS::Exception& error) {
        BAS_LOG_ERROR(BAS::g_catDebug, "Error processing xml file: %s file: %s line: %d", strPath.c_str(),
                      error.GetFile(), error.GetLine());
    }
}

TextureAtlasSlot& TextureAtlasList::SlotFor(int32_t iId)
{
    // The id must not be negative: -1 would turn into a huge index. Growth may move the slots, so
    // a reference may not outlast the next call.
    if (static_cast<size_t>(iId) >= m_slots.size()) m_slots.resize(static_cast<size_t>(iId) + 1);
    return m_slots[static_cast<size_t>(iId)];
}

const TextureAtlasSlot* TextureAtlasList::FindSlot(int32_t iId) const
{
    if (iId < 0 || static_cast<size_t>(iId) >= m_slots.size()) return nullptr;
    const TextureAtlasSlot& slot = m_slots[static_cast<size_t>(iId)];
    // A "texture" element makes a slot before its atlas is known, so a slot without one counts as
    // missing.
    return slot.atlas == kNoTexture ? nullptr : &slot;
}

const TextureRemap& TextureAtlasList::GetRemap(int32_t iId) const
{
    const TextureAtlasSlot* pSlot = FindSlot(iId);
    return pSlot ? pSlot->remap : kWholeTexture;
}

IDirect3DBaseTexture9* TextureAtlasList::GetAtlasTexture(int32_t iId)
{
    const TextureAtlasSlot* pSlot = FindSlot(iId);
    return pSlot ? m_owner.GetStandaloneTexture(pSlot->atlas) : nullptr;
}

BAS::Point TextureAtlasList::GetAtlasSize(int32_t iId)
{
    TextureEntry& entry = m_owner.GetEntry(iId);
    if (!entry.infoLoaded) m_owner.LoadTextureInfo(iId);
    if (entry.size.x != 0 || entry.size.y != 0 || entry.size.HasZ()) return entry.size;
    const TextureAtlasSlot* pSlot = FindSlot(iId);
    if (!pSlot) return BAS::Point(0, 0);
    // A scale of 0.25 by 0.5 in an atlas of 2048 x 1024 gives 512 x 512.
    const TextureEntry& atlas = m_owner.GetEntry(pSlot->atlas);
    if (!atlas.infoLoaded) m_owner.LoadTextureInfo(pSlot->atlas);
    // Drawing reads the remap as offset and scale, so the extent is the scale.
    entry.size = BAS::Point(TruncateToInt(pSlot->remap[2] * static_cast<float>(atlas.size.x)),
                            TruncateToInt(pSlot->remap[3] * static_cast<float>(atlas.size.y)), atlas.size.z);
    return entry.size;
}

} // namespace GFX
